#include "ui/widgets/linkLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) {}

void TLinkLabel::enterEvent(QEnterEvent* Event) {
    QLabel::enterEvent(Event);
    if (OnMouseEnter) OnMouseEnter();
}

void TLinkLabel::leaveEvent(QEvent* Event) {
    QLabel::leaveEvent(Event);
    if (OnMouseLeave) OnMouseLeave();
}

void TLinkLabel::Press(QMouseEvent* Event, bool Clickable) {
    if (Event->button() == Qt::LeftButton) FPressed = Clickable;
    Event->accept();
    const QPoint P = Event->position().toPoint();
    if (OnMouseDown) OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TLinkLabel::mousePressEvent(QMouseEvent* Event) {
    if (!ActsAsButton) {
        QLabel::mousePressEvent(Event);
        const QPoint P = Event->position().toPoint();
        if (OnMouseDown) OnMouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
        return;
    }
    Press(Event, true);
}

void TLinkLabel::mouseDoubleClickEvent(QMouseEvent* Event) {
    // As a link, the second press of a double click is a press like the first.
    if (!ActsAsButton) return QLabel::mouseDoubleClickEvent(Event);
    Press(Event, false);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    const Qt::MouseButton Button = Event->button();
    const Qt::KeyboardModifiers Shift = Event->modifiers();
    bool Click = Button == Qt::LeftButton && rect().contains(P);
    if (ActsAsButton) {
        Event->accept();
        Click = Click && FPressed;
        if (Button == Qt::LeftButton) FPressed = false;
    } else {
        QLabel::mouseReleaseEvent(Event);
    }
    // As with any control, the click comes before the release handler.
    if (Click && OnClick) OnClick();
    if (OnMouseUp) OnMouseUp(Button, Shift, P.x(), P.y());
}
