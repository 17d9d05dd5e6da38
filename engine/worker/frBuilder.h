#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "engine/worker/progress.h"
#include "platform/thread.h"

// The render worker: renders one picture into the client's pixel buffer, row by row
// from the top, reporting each finished row to the progress bar when one is given.
class TFrBuilder : public TThread {
  public:
    TFrBuilder(bool CreateSuspended, std::uint32_t* Bits, TBitmapInfo Info, TGrad Grad,
               TFormulaFunc Formula, TProgressBar* ProgressBar, std::int32_t Iterations,
               long double XMin, long double XMax, long double YMin, long double YMax,
               long double X0, long double Y0);
    ~TFrBuilder() override;

  protected:
    void Execute() override;

  private:
    void UpdateProgress();
    void RenderRows(const struct TRowJob& Job, std::int32_t Height, int Threads);
    // How ShowRows has the rows shown: by a call queued for the user-interface thread,
    // soon (see the definition) or without delay, or by a call it waits for.
    enum class TShow { Soon, Now, AndWait };
    // Has the rows up to RowsDone shown on the progress bar.
    void ShowRows(std::int32_t RowsDone, TShow How);
    // Lets the rows shown since row Released leave Rows's ring; returns the rows shown.
    std::int32_t ReleaseShown(class TParallelRows& Rows, std::int32_t Released);

    TFormulaFunc FFormula;
    std::int32_t FIterations;
    long double FXMin, FXMax;
    long double FYMin, FYMax;
    long double FX0, FY0;
    std::atomic<std::int32_t> FRowsDone{0};  // rows complete, from the top
    std::atomic<std::int32_t> FRowsShown{0}; // rows whose progress has been shown
    std::atomic<bool> FShowQueued{false};    // a call of UpdateProgress is queued
    // The worker's: when it last queued that call, and when it last had rows done.
    std::chrono::steady_clock::time_point FLastQueued, FLastRowsDone;
    TProgressBar* FProgressBar;
    TGrad FGrad;
    std::uint32_t* FBits;
    TBitmapInfo FBitmapInfo;
    const int FThreads; // the threads of this render, fixed when it is created
};
