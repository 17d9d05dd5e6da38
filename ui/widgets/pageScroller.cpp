#include "ui/widgets/pageScroller.h"

#include <QApplication>
#include <QEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

QToolButton* NewArrow(QWidget* Parent, const char* Name, Qt::ArrowType Arrow) {
    auto* Button = new QToolButton(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setArrowType(Arrow);
    Button->setAutoRepeat(true);
    Button->setAutoRepeatDelay(300);
    Button->setAutoRepeatInterval(50);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->hide();
    return Button;
}

} // namespace

TPageScroller::TPageScroller(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::NoFocus);
    UpButton = NewArrow(this, "UpButton", Qt::UpArrow);
    DownButton = NewArrow(this, "DownButton", Qt::DownArrow);
    connect(UpButton, &QToolButton::clicked, this, [this] { SetPosition(FPosition - Increment); });
    connect(DownButton, &QToolButton::clicked, this,
            [this] { SetPosition(FPosition + Increment); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* Now) { ShowFocused(Now); });
}

void TPageScroller::ShowFocused(QWidget* Focused) {
    if (!Focused || !FControl || !FControl->isAncestorOf(Focused)) return;
    const QRect Place(Focused->mapTo(FControl, QPoint(0, 0)), Focused->size());
    if (Place.top() < FPosition)
        SetPosition(Place.top());
    else if (Place.bottom() >= FPosition + height())
        SetPosition(Place.bottom() + 1 - height());
}

void TPageScroller::SetControl(QWidget* Control) {
    if (FControl) FControl->removeEventFilter(this);
    FControl = Control;
    FPosition = 0;
    if (FControl) {
        FControl->setParent(this);
        FControl->installEventFilter(this);
        FControl->show();
    }
    Arrange();
}

int TPageScroller::MaxPosition() const {
    return FControl ? std::max(0, FControl->height() - height()) : 0;
}

void TPageScroller::SetPosition(int Position) {
    FPosition = std::clamp(Position, 0, MaxPosition());
    Arrange();
}

void TPageScroller::Arrange() {
    FPosition = std::clamp(FPosition, 0, MaxPosition());
    if (FControl) FControl->setGeometry(0, -FPosition, width(), FControl->height());
    UpButton->setGeometry(0, 0, width(), ButtonSize);
    DownButton->setGeometry(0, height() - ButtonSize, width(), ButtonSize);
    UpButton->setVisible(FPosition > 0);
    DownButton->setVisible(FPosition < MaxPosition());
    UpButton->raise();
    DownButton->raise();
}

void TPageScroller::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Arrange();
}

// The wheel scrolls the column when it can; otherwise the event goes on to the parent.
void TPageScroller::wheelEvent(QWheelEvent* Event) {
    if (MaxPosition() == 0) {
        Event->ignore();
        return;
    }
    const int Steps = FWheel.Add(Event->angleDelta().y());
    SetPosition(FPosition - Steps * WheelStep);
    Event->accept();
}

// The control changing its height changes how far it can scroll.
bool TPageScroller::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FControl && Event->type() == QEvent::Resize && FControl->width() == width())
        Arrange();
    return QWidget::eventFilter(Watched, Event);
}
