#include "ui/widgets/groupBoxStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionGroupBox>

#include "ui/common/controlFactory.h"

namespace {

// The caption starts this far from the box's left edge; one pixel of gap on either
// side of its text breaks the frame line.
constexpr int CaptionLeft = 8;
constexpr int CaptionGap = 1;

int CaptionHeight(const QStyleOptionComplex* Option) {
    return Option->fontMetrics.height();
}

QRect CaptionRect(const QStyleOptionGroupBox* Box) {
    if (Box->text.isEmpty()) return QRect();
    const int Width = Box->fontMetrics.horizontalAdvance(Box->text);
    return QRect(Box->rect.left() + CaptionLeft - CaptionGap, Box->rect.top(),
                 Width + 2 * CaptionGap, CaptionHeight(Box));
}

// The frame: an etched line, a dark one with a light one a pixel below and right of it.
// Its top edge runs through the caption's middle row.
QRect FrameRect(const QStyleOptionGroupBox* Box) {
    const int Top = Box->text.isEmpty() ? 0 : (CaptionHeight(Box) - 1) / 2;
    return Box->rect.adjusted(0, Top, 0, 0);
}

} // namespace

TGroupBoxStyle::TGroupBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

QRect TGroupBoxStyle::subControlRect(ComplexControl Control, const QStyleOptionComplex* Option,
                                     SubControl Part, const QWidget* Widget) const {
    const auto* Box = qstyleoption_cast<const QStyleOptionGroupBox*>(Option);
    if (Control != CC_GroupBox || !Box)
        return QProxyStyle::subControlRect(Control, Option, Part, Widget);
    switch (Part) {
    case SC_GroupBoxFrame:
        return FrameRect(Box);
    case SC_GroupBoxLabel:
        return CaptionRect(Box);
    case SC_GroupBoxContents: {
        const int Top = Box->text.isEmpty() ? 2 : CaptionHeight(Box) + 1;
        return Box->rect.adjusted(2, Top, -2, -2);
    }
    default:
        return QRect();
    }
}

void TGroupBoxStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                                        QPainter* Painter, const QWidget* Widget) const {
    const auto* Box = qstyleoption_cast<const QStyleOptionGroupBox*>(Option);
    if (Control != CC_GroupBox || !Box) {
        QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
        return;
    }
    const QRect Frame = FrameRect(Box);
    const QRect Caption = CaptionRect(Box);
    Painter->save();
    Painter->setClipRegion(QRegion(Box->rect).subtracted(QRegion(Caption)));
    Painter->setBrush(Qt::NoBrush);
    // drawRect covers one pixel more than its size in each direction.
    Painter->setPen(Box->palette.color(QPalette::Light));
    Painter->drawRect(Frame.adjusted(1, 1, -1, -1));
    Painter->setPen(Box->palette.color(QPalette::Dark));
    Painter->drawRect(Frame.adjusted(0, 0, -2, -2));
    Painter->restore();
    if (!Caption.isEmpty())
        proxy()->drawItemText(Painter, Caption.adjusted(CaptionGap, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, Box->palette,
                              Box->state & State_Enabled, Box->text, QPalette::WindowText);
}

QGroupBox* NewGroupBox(QWidget* Parent, const char* Name, QRect Place, const char* Caption) {
    auto* Box = Named(new QGroupBox(QString::fromLatin1(Caption), Parent), Name, Place);
    auto* Style = new TGroupBoxStyle;
    Style->setParent(Box);
    Box->setStyle(Style);
    return Box;
}
