#pragma once

#include <QLabel>

#include <functional>

// A label that works like a link or a button: it reports the pointer entering and
// leaving it, presses and releases on it, and clicks, so that the window's handlers
// (connected with the label as their sender) can act on whichever label it was.
//
// A click is a left-button release over the label, wherever the press began. A label
// that acts as a button (ActsAsButton) clicks only after a left press on itself, the
// second press of a double click being none, and keeps its presses and releases from
// its parent.
class TLinkLabel : public QLabel {
  public:
    TLinkLabel(const QString& Text, QWidget* Parent);

    bool ActsAsButton = false;
    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseDown;
    std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseUp;

  protected:
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

  private:
    // The press that a release may turn into a click, when acting as a button.
    bool FPressed = false;
    void Press(QMouseEvent* Event, bool Clickable);
};
