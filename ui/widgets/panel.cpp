#include "ui/widgets/panel.h"

#include <QPaintEvent>
#include <QPainter>

TPanel::TPanel(QWidget* Parent, const QString& Text) : QFrame(Parent), Caption(Text) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void TPanel::paintEvent(QPaintEvent* Event) {
    QFrame::paintEvent(Event);
    if (Caption.isEmpty()) return;
    QPainter Canvas(this);
    Canvas.drawText(contentsRect(), Qt::AlignCenter, Caption);
}
