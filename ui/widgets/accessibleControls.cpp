#include "ui/widgets/accessibleControls.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QToolButton>

#include <algorithm>
#include <utility>

#include "ui/common/eventHook.h"
#include "ui/widgets/paintBox.h"

namespace {

void MirrorToolTip(QWidget* Widget) {
    Widget->setAccessibleDescription(Widget->toolTip());
}

// Whether Control shows its focus: it has the focus, and the keyboard has been moving the
// focus in its window. That is the rule by which the style shows focus on its own
// controls, so a click alone draws nothing over the picture.
bool ShowsFocus(const QWidget* Control) {
    return Control->hasFocus() && Control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace

void NameControls(std::initializer_list<TNamedControl> Controls) {
    for (const TNamedControl& Named : Controls)
        Named.Control->setAccessibleName(Named.Name);
}

void NameArrowButtons(QWidget* Window) {
    for (QToolButton* Button : Window->findChildren<QToolButton*>()) {
        if (Button->window() != Window || !Button->accessibleName().isEmpty() ||
            !Button->text().isEmpty())
            continue;
        switch (Button->arrowType()) {
        case Qt::UpArrow:
            Button->setAccessibleName(QStringLiteral("Scroll up"));
            break;
        case Qt::DownArrow:
            Button->setAccessibleName(QStringLiteral("Scroll down"));
            break;
        case Qt::LeftArrow:
            Button->setAccessibleName(QStringLiteral("Scroll left"));
            break;
        case Qt::RightArrow:
            Button->setAccessibleName(QStringLiteral("Scroll right"));
            break;
        case Qt::NoArrow:
            break;
        }
    }
}

// Also when a tooltip is set or changed after the window was built.
void MirrorToolTips(QWidget* Window) {
    auto* Mirror = new TEventHook(Window, [](QObject* Watched, QEvent* Event) {
        if (Event->type() == QEvent::ToolTipChange) MirrorToolTip(static_cast<QWidget*>(Watched));
        return false;
    });
    auto Watch = [Mirror](QWidget* Widget) {
        if (!Widget->toolTip().isEmpty()) MirrorToolTip(Widget);
        Widget->installEventFilter(Mirror);
    };
    Watch(Window);
    for (QWidget* Widget : Window->findChildren<QWidget*>())
        if (Widget->window() == Window) Watch(Widget);
}

void SetTabChain(QWidget* Window, const std::vector<QWidget*>& Chain) {
    for (QWidget* Widget : Window->findChildren<QWidget*>()) {
        if (Widget->window() != Window) continue;
        const bool InChain = std::find(Chain.begin(), Chain.end(), Widget) != Chain.end();
        if (!InChain && (Widget->focusPolicy() & Qt::TabFocus)) Widget->setFocusPolicy(Qt::NoFocus);
    }
    for (QWidget* Widget : Chain) {
        if (!(Widget->focusPolicy() & Qt::TabFocus)) Widget->setFocusPolicy(Qt::StrongFocus);
        if (auto* Button = qobject_cast<QAbstractButton*>(Widget))
            ActivateByKeys(
                Button, [Button] { Button->click(); }, false);
    }
    for (std::size_t I = 1; I < Chain.size(); ++I)
        QWidget::setTabOrder(Chain[I - 1], Chain[I]);
}

void OutlineFocus(QWidget* Control) {
    // A paint box draws the outline last, over its window's drawing and any band on it.
    if (auto* Box = dynamic_cast<TPaintBox*>(Control)) {
        Box->OnPaintOverlay = [Box, Overlay = std::move(Box->OnPaintOverlay)](QPainter& Canvas) {
            if (Overlay) Overlay(Canvas);
            if (ShowsFocus(Box)) DrawFocusOutline(Canvas, Box->rect());
        };
        return;
    }
    // Drawn after the control has painted itself; while it shows no focus it paints
    // untouched. Qt repaints a widget as it gains or loses focus.
    HookEvents(Control, [Control](QObject* Watched, QEvent* Event) {
        if (Event->type() != QEvent::Paint || !ShowsFocus(Control)) return false;
        Watched->event(Event);
        QPainter Canvas(Control);
        DrawFocusOutline(Canvas, Control->rect());
        return true;
    });
}

void ActivateByKeys(QWidget* Control, std::function<void()> Activate, bool WithSpace) {
    HookEvents(Control, [Activate = std::move(Activate), WithSpace](QObject*, QEvent* Event) {
        if (Event->type() != QEvent::KeyPress) return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->modifiers() & ~Qt::KeypadModifier) return false;
        const bool Activates = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter ||
                               (WithSpace && Key->key() == Qt::Key_Space);
        if (!Activates) return false;
        Activate();
        return true;
    });
}

void FocusOnShow(QWidget* Window, QWidget* First) {
    HookEvents(Window, [First](QObject*, QEvent* Event) {
        if (Event->type() == QEvent::Show) First->setFocus(Qt::OtherFocusReason);
        return false;
    });
}

void NameItemsByNumber(QAbstractItemModel* Model, const QString& Pattern) {
    auto Renumber = [Model, Pattern] {
        for (int Row = 0; Row < Model->rowCount(); ++Row) {
            const QModelIndex Item = Model->index(Row, 0);
            const QString Text = Pattern.arg(Row + 1);
            if (Item.data(Qt::AccessibleTextRole).toString() != Text)
                Model->setData(Item, Text, Qt::AccessibleTextRole);
        }
    };
    Renumber();
    QObject::connect(Model, &QAbstractItemModel::rowsInserted, Model, Renumber);
    QObject::connect(Model, &QAbstractItemModel::rowsRemoved, Model, Renumber);
    QObject::connect(Model, &QAbstractItemModel::modelReset, Model, Renumber);
}

void DrawFocusOutline(QPainter& Canvas, const QRect& Rect) {
    const QRect Outline = Rect.adjusted(0, 0, -1, -1);
    Canvas.save();
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(Qt::white, 1));
    Canvas.drawRect(Outline);
    QPen Dashes(Qt::black, 1, Qt::CustomDashLine);
    Dashes.setDashPattern({2, 2});
    Canvas.setPen(Dashes);
    Canvas.drawRect(Outline);
    Canvas.restore();
}
