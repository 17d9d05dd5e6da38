#pragma once

#include <QWidget>

#include "ui/common/wheelNotches.h"

class QToolButton;
class QWheelEvent;

// A vertical page scroller: shows its control at the control's full width and its own
// height. When the control is taller than the scroller, an arrow button at the top edge
// and one at the bottom edge scroll it by Increment pixels per step, repeating while
// held; each shows only while there is more to see in its direction. The wheel scrolls
// as well, and a control that gets the keyboard focus (by Tab, say) is scrolled into
// view. No scroll bar takes width from the control, and nothing here takes keyboard
// focus.
class TPageScroller : public QWidget {
  public:
    explicit TPageScroller(QWidget* Parent);

    // Takes Control as the scrolled child; it keeps its height and gets the scroller's
    // width.
    void SetControl(QWidget* Control);

    // How far the control is scrolled up, 0 .. MaxPosition().
    int Position() const { return FPosition; }
    int MaxPosition() const;
    void SetPosition(int Position);

    static constexpr int ButtonSize = 12;
    static constexpr int Increment = 10;
    static constexpr int WheelStep = 30;

    QToolButton* UpButton;
    QToolButton* DownButton;

  protected:
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void Arrange();
    // Scrolls just far enough that Focused, a control inside the column, is in view.
    void ShowFocused(QWidget* Focused);

    QWidget* FControl = nullptr;
    int FPosition = 0;
    TWheelNotches FWheel;
};
