#include "engine/render/frBuilder.h"

#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/parallel/parallelRows.h"
#include "engine/parallel/threadCount.h"
#include "engine/render/rowJob.h"
#include "engine/render/rowTables.h"
#include "platform/fpu.h"

TFrBuilder::TFrBuilder(bool CreateSuspended, std::uint32_t* Bits, TBitmapInfo Info, TGrad Grad,
                       TFormulaFunc Formula, TProgressBar* ProgressBar, std::int32_t Iterations,
                       long double XMin, long double XMax, long double YMin, long double YMax,
                       long double X0, long double Y0)
    : TThread(CreateSuspended), FFormula(Formula), FIterations(Iterations), FXMin(XMin),
      FXMax(XMax), FYMin(YMin), FYMax(YMax), FX0(X0), FY0(Y0), FProgressBar(ProgressBar),
      FGrad(std::move(Grad)), FBits(Bits), FBitmapInfo(Info) {}

TFrBuilder::~TFrBuilder() {
    EndBeforeDestruction();
}

void TFrBuilder::Execute() {
    // The render's floating-point mode is the worker's to set, like the helpers'.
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
    // Work that is the same for many pixels, done once: the columns' plane x (up to the
    // first that faults, which every row then maps itself) and the colours of the steps.
    std::vector<long double> ColumnX;
    Job.ColumnsMapped = MapColumns(Job, ColumnX);
    Job.ColumnX = ColumnX.data();
    std::feclearexcept(FpuFaultFlags);
    const TColourTable Colours(FGrad, Job.Iterations,
                               static_cast<std::size_t>(std::max(W, 0)) *
                                   static_cast<std::size_t>(std::max(H, 0)));
    Job.Colours = &Colours;
    RenderRows(Job, H, RenderThreadsFor(W, H));
}

std::uint32_t* TFrBuilder::BufferRow(std::int32_t I) const {
    const std::int32_t W = FBitmapInfo.biWidth;
    const std::int32_t H = FBitmapInfo.biHeight;
    return FBits + static_cast<std::size_t>(H - 1 - I) * static_cast<std::size_t>(W);
}

// Rows are computed ahead by the helper pool (by none when the render keeps to one
// thread: the worker then computes each row itself) but reach the client's buffer only
// here, in order, once complete (or, for the faulting row, up to the fault) and shown on
// the progress bar, so a stop or a fault leaves the buffer as a render row after row
// would. Every row ready by the time the worker gets to it is shown in one hand-off.
void TFrBuilder::RenderRows(const TRowJob& Job, std::int32_t Height, int Threads) {
    TParallelRows Rows(Job, Height, Threads > 1 ? Threads : 0, TerminatedFlag());
    std::int32_t Done = 0;
    while (Done < Height && !Terminated()) {
        const TParallelRows::TRow First = Rows.WaitRow(Done);
        if (First.Stored == RowAbandoned) return;
        if (First.Stored < Job.Width) {
            std::copy_n(First.Pixels, First.Stored, BufferRow(Done));
            return;
        }
        std::int32_t Ready = Done + 1;
        TParallelRows::TRow Next;
        while (Ready < Height && Rows.RowReady(Ready, Next) && Next.Stored == Job.Width)
            ++Ready;
        const std::int32_t Shown = PublishRows(Ready);
        for (std::int32_t I = Done; I < Shown; ++I) {
            TParallelRows::TRow Row;
            Rows.RowReady(I, Row);
            std::copy_n(Row.Pixels, Job.Width, BufferRow(I));
        }
        // Once for the lot: a release takes the pool's lock and may wake a helper.
        if (Shown > Done) Rows.Release(Shown - 1);
        Done = Shown;
    }
}

std::int32_t TFrBuilder::PublishRows(std::int32_t RowsDone) {
    FRowsDone = RowsDone;
    if (FProgressBar == nullptr) {
        FRowsShown = RowsDone;
    } else {
        Synchronize([this] { UpdateProgress(); });
    }
    return FRowsShown;
}

// The bar takes every value in order, one per row; a stop asked for in between (from
// the bar itself) leaves the later rows unshown and uncommitted.
void TFrBuilder::UpdateProgress() {
    while (FRowsShown < FRowsDone && !Terminated()) {
        ++FRowsShown;
        FProgressBar->SetPosition(FRowsShown);
    }
}
