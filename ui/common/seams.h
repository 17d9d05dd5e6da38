#pragma once

#include <QColor>
#include <QUrl>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// Seams for what blocks, leaves the process or draws at random, so that tests can observe
// or replace them. The defaults show the real box or dialog, ask the desktop, or draw.

// Every error box is shown through here; ShowErrorBox (ui/common/guarded.h) by default.
extern std::function<void(QWidget* Parent, const QString& Text)> ShowErrorBoxSeam;
extern std::function<void(const QUrl& Url)> OpenUrlSeam;
extern std::function<Qt::KeyboardModifiers()> KeyboardStateSeam;
extern std::function<std::optional<QColor>(QWidget* Parent, const QColor& Initial)> ColorDialogSeam;

// The slideshow's draws: a random integer in 0 .. Below - 1 (Below > 0), by default from a
// generator that ReseedSlideRandom seeds.
extern std::function<std::uint32_t(std::uint32_t Below)> RandomBelowSeam;
// Seeds the default generator from the high-resolution clock.
void ReseedSlideRandom();
