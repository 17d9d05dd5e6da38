#pragma once

#include <QColor>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Seams for what blocks or leaves the process (the error box has its own, beside it), so that tests
// can observe or replace them. The defaults show the real box or dialog, or ask the desktop.
extern std::function<void(const QUrl& Url)> OpenUrlSeam;
extern std::function<Qt::KeyboardModifiers()> KeyboardStateSeam;
extern std::function<std::optional<QColor>(QWidget* Parent, const QColor& Initial)> ColorDialogSeam;
