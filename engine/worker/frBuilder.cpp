#include "engine/worker/frBuilder.h"

#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/parallel/parallelRows.h"
#include "engine/parallel/rowPool.h"
#include "engine/rows/renderTables.h"
#include "engine/rows/rowJob.h"
#include "platform/fpu.h"
#include "platform/threadCounts.h"

TFrBuilder::TFrBuilder(bool CreateSuspended, std::uint32_t* Bits, TBitmapInfo Info, TGrad Grad,
                       TFormulaFunc Formula, TProgressBar* ProgressBar, std::int32_t Iterations,
                       long double XMin, long double XMax, long double YMin, long double YMax,
                       long double X0, long double Y0)
    : TThread(CreateSuspended), FFormula(Formula), FIterations(Iterations), FXMin(XMin),
      FXMax(XMax), FYMin(YMin), FYMax(YMax), FX0(X0), FY0(Y0), FProgressBar(ProgressBar),
      FGrad(std::move(Grad)), FBits(Bits), FBitmapInfo(Info),
      FThreads(RenderThreadsFor(Info.biWidth, Info.biHeight)) {
    // The helpers wake while the worker's thread starts.
    if (FThreads > 1) TRowPool::Instance().Rouse();
}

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
    RenderRows(Job, H, FThreads);
}

// Rows are computed by the helper pool (by none when the render keeps to one thread:
// the worker then computes each row itself) straight into the client's buffer, and
// shown on the progress bar in order. The worker does not wait for the bar: it goes on
// while the user-interface thread shows the rows done. Once the render ends, every row
// beyond those shown (computed ahead of a stop or a fault, or given up half done) gets
// back what it held, so a stop or a fault leaves the buffer as a render row after row
// would; the faulting row keeps its pixels before the fault. Nobody reads the buffer
// before the render's end.
void TFrBuilder::RenderRows(const TRowJob& Job, std::int32_t Height, int Threads) {
    TParallelRows Rows(Job, Height, Threads > 1 ? Threads : 0, TerminatedFlag(), FBits);
    std::int32_t Done = 0;        // rows complete, from the top
    std::int32_t Released = 0;    // rows shown and out of the ring
    std::int32_t BeforeFault = 0; // pixels of row Done computed before its fault
    while (Done < Height && !Terminated()) {
        // The ring holds every row done but not shown: when it is full, the bar has to
        // catch up first.
        if (Done - Released == Rows.RingLength()) {
            ShowRows(Done, TShow::AndWait);
            Released = ReleaseShown(Rows, Released);
            continue;
        }
        const std::int32_t Stored = Rows.WaitRow(Done);
        if (Stored != Job.Width) {
            BeforeFault = std::max(Stored, 0); // none for a row given up
            break;
        }
        ++Done;
        std::int32_t Next = 0;
        while (Done < Height && Rows.RowReady(Done, Next) && Next == Job.Width)
            ++Done;
        // Once half the ring waits for the bar, the bar is brought up to date without
        // delay, lest the helpers be held back.
        ShowRows(Done, Done - Released >= Rows.RingLength() / 2 ? TShow::Now : TShow::Soon);
        Released = ReleaseShown(Rows, Released);
    }
    // Whatever the bar is still to show (unless a stop came first), and the calls
    // queued for it, are done before the render ends.
    ShowRows(Done, TShow::AndWait);
    const std::int32_t Shown = FRowsShown.load();
    Rows.End(Shown, Shown == Done ? BeforeFault : 0);
}

std::int32_t TFrBuilder::ReleaseShown(TParallelRows& Rows, std::int32_t Released) {
    const std::int32_t Shown = FRowsShown.load(std::memory_order_acquire);
    // Once for the lot: a release takes the pool's lock and may wake a helper.
    if (Shown > Released) Rows.Release(Shown - 1);
    return Shown;
}

// Each queued call wakes the user-interface thread, which on a single processor then
// takes it from the worker at once: two thread switches a row cost a tenth of a small
// render. While rows come quickly, the bar is therefore brought up to date about once
// a millisecond; rows that come slowly are shown at once. The bar may thus stay up to a
// millisecond's worth of quick rows behind the rows done, until the next row is done.
void TFrBuilder::ShowRows(std::int32_t RowsDone, TShow How) {
    using namespace std::chrono_literals;
    FRowsDone.store(RowsDone);
    if (FProgressBar == nullptr) {
        FRowsShown.store(RowsDone);
        return;
    }
    if (How == TShow::AndWait) {
        Synchronize([this] { UpdateProgress(); });
        return;
    }
    const auto Now = std::chrono::steady_clock::now();
    const bool Quick = Now - FLastRowsDone < 250us;
    FLastRowsDone = Now;
    if (How == TShow::Soon && Quick && Now - FLastQueued < 1ms) return;
    if (FShowQueued.exchange(true)) return;
    FLastQueued = Now;
    Queue([this] { UpdateProgress(); });
}

// The bar takes every value in order, one per row; a stop asked for in between (from
// the bar itself) leaves the later rows unshown, and as they were in the buffer. The flag is
// cleared before the count is read, so rows done after that read queue a call of their own.
void TFrBuilder::UpdateProgress() {
    FShowQueued.store(false);
    const std::int32_t RowsDone = FRowsDone.load();
    std::int32_t Shown = FRowsShown.load(std::memory_order_relaxed);
    while (Shown < RowsDone && !Terminated()) {
        FRowsShown.store(++Shown, std::memory_order_release);
        FProgressBar->SetPosition(Shown);
    }
}
