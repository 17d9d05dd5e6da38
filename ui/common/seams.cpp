#include "ui/common/seams.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QGuiApplication>

std::function<void(const QUrl&)> OpenUrlSeam = [](const QUrl& Url) {
    QDesktopServices::openUrl(Url);
};

std::function<Qt::KeyboardModifiers()> KeyboardStateSeam = [] {
    return QGuiApplication::queryKeyboardModifiers();
};

std::function<std::optional<QColor>(QWidget*, const QColor&)> ColorDialogSeam =
    [](QWidget* Parent, const QColor& Initial) -> std::optional<QColor> {
    QColor Chosen = QColorDialog::getColor(Initial, Parent);
    if (!Chosen.isValid()) return std::nullopt;
    return Chosen;
};
