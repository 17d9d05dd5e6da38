#pragma once

#include <cstdint>

#include "engine/formulas/formulas.h"
#include "engine/render/gradient.h"
#include "engine/render/pixelbuffer.h"
#include "engine/render/progress.h"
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
    // Shows rows up to RowsDone on the progress bar; returns how many rows are shown.
    std::int32_t PublishRows(std::int32_t RowsDone);
    std::uint32_t* BufferRow(std::int32_t I) const;

    TFormulaFunc FFormula;
    std::int32_t FIterations;
    long double FXMin, FXMax;
    long double FYMin, FYMax;
    long double FX0, FY0;
    std::int32_t FRowsDone = 0;
    std::int32_t FRowsShown = 0; // rows whose progress has been shown
    TProgressBar* FProgressBar;
    TGrad FGrad;
    std::uint32_t* FBits;
    TBitmapInfo FBitmapInfo;
};
