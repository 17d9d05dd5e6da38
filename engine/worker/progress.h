#pragma once

// The one thing a render worker needs of a progress display.
class TProgressBar {
  public:
    virtual ~TProgressBar() = default;
    virtual void SetPosition(int Position) = 0;
};
