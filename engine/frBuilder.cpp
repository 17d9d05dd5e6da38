#include "engine/frBuilder.h"

#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <utility>

#include "engine/parallelRows.h"
#include "engine/renderRow.h"
#include "engine/renderThreads.h"
#include "platform/fpu.h"

TFrBuilder::TFrBuilder(bool CreateSuspended, std::uint32_t* Bits, TBitmapInfo Info, TGrad Grad,
                       TFormulaFunc Formula, TProgressBar* ProgressBar, std::int32_t Iterations,
                       long double XMin, long double XMax, long double YMin, long double YMax,
                       long double X0, long double Y0)
    : TThread(CreateSuspended), FFormula(Formula), FIterations(Iterations), FXMin(XMin),
      FXMax(XMax), FYMin(YMin), FYMax(YMax), FX0(X0), FY0(Y0), FProgressBar(ProgressBar),
      FGrad(std::move(Grad)), FBits(Bits), FBitmapInfo(Info) {}

void TFrBuilder::Execute() {
    // A new thread inherits its creator's flags and control word.
    SetRenderFpuMode();
    const std::int32_t W = FBitmapInfo.biWidth;
    const std::int32_t H = FBitmapInfo.biHeight;
    TRowJob Job{
        FFormula, static_cast<std::uint32_t>(FIterations), FXMin, FYMin, 0, 0, FX0, FY0, &FGrad, W};
    Job.SX = W / (FXMax - FXMin);
    Job.SY = H / (FYMax - FYMin);
    // Keeps both divisions ahead of the test (an empty range divides by zero).
    asm volatile("" : "+m"(Job.SX), "+m"(Job.SY) : : "memory");
    if (std::fetestexcept(FpuFaultFlags)) return;
    const int Threads = RenderThreadsFor(W, H);
    if (Threads > 1) {
        RenderParallel(Job, H, Threads);
    } else {
        RenderSerial(Job, H);
    }
}

void TFrBuilder::RenderSerial(const TRowJob& Job, std::int32_t Height) {
    for (std::uint32_t i = 0; static_cast<std::int64_t>(i) < Height && !Terminated(); ++i) {
        std::uint32_t* Row = nullptr;
        if (Job.Width > 0)
            Row = FBits + static_cast<std::size_t>(Height - 1 - static_cast<std::int64_t>(i)) *
                              static_cast<std::size_t>(Job.Width);
        if (RenderRow(Job, i, Row) < Job.Width) return;
        FinishRow(i);
    }
}

// Rows are computed ahead on helper threads but reach the client's buffer only here, in
// order, so a stop or a fault leaves the buffer exactly as the serial render would.
void TFrBuilder::RenderParallel(const TRowJob& Job, std::int32_t Height, int Threads) {
    // A stop gives up the rows in progress, the one waited for included, so that the
    // render ends within a pixel's time rather than a row's.
    TParallelRows Rows(Job, Height, Threads, TerminatedFlag());
    for (std::int32_t i = 0; i < Height && !Terminated(); ++i) {
        const TParallelRows::TRow Row = Rows.WaitRow(i);
        if (Row.Stored == RowAbandoned) return;
        std::copy_n(Row.Pixels, Row.Stored,
                    FBits + static_cast<std::size_t>(Height - 1 - i) *
                                static_cast<std::size_t>(Job.Width));
        if (Row.Stored < Job.Width) return;
        Rows.Release(i);
        FinishRow(static_cast<std::uint32_t>(i));
    }
}

void TFrBuilder::FinishRow(std::uint32_t Row) {
    FRowsDone = static_cast<std::int32_t>(Row + 1);
    if (FProgressBar != nullptr) Synchronize([this] { UpdateProgress(); });
}

void TFrBuilder::UpdateProgress() {
    FProgressBar->SetPosition(FRowsDone);
}
