#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractItemModel;
class QPainter;
class QRect;
class QWidget;

// Building blocks with which a window is made usable by screen reader and keyboard,
// all on Qt's own accessibility and focus properties.

struct TNamedControl {
    QWidget* Control;
    QString Name;
};

// Gives each control its accessible name.
void NameControls(std::initializer_list<TNamedControl> Controls);

// Names every tool button of Window that shows nothing but an arrow and has no name yet
// after its arrow: "Scroll up", "Scroll down", "Scroll left", "Scroll right".
void NameArrowButtons(QWidget* Window);

// Keeps the accessible description of every widget of Window equal to its tooltip, also
// when a tooltip is set or changed later.
void MirrorToolTips(QWidget* Window);

// Tab visits Chain in this order and no other widget of Window: a widget outside the
// chain (a container, a scroller's own buttons) takes no focus at all. Every control of
// the chain takes focus by Tab and click, and the buttons among them click on Enter.
void SetTabChain(QWidget* Window, const std::vector<QWidget*>& Chain);

// Draws the focus outline over Control, after its own painting, while it has the focus
// and the keyboard has been moving the focus in its window (the rule by which the style
// shows focus on its own controls). Otherwise the control paints untouched.
void OutlineFocus(QWidget* Control);

// Enter and Return work the focused Control by Activate; with WithSpace, Space too, for
// controls that have no key handling of their own.
void ActivateByKeys(QWidget* Control, std::function<void()> Activate, bool WithSpace);

// Every showing of Window begins with the focus on First, whatever had it when Window
// last closed.
void FocusOnShow(QWidget* Window, QWidget* First);

// Gives each item of Model the accessible text Pattern with its number (from 1), kept up
// as items come and go: for items drawn as colour strips, which have no text.
void NameItemsByNumber(QAbstractItemModel* Model, const QString& Pattern);

// The focus outline: a dashed black-and-white rectangle along the inside of Rect,
// visible on any picture.
void DrawFocusOutline(QPainter& Canvas, const QRect& Rect);
