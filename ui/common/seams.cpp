#include "ui/common/seams.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QGuiApplication>

#include <chrono>
#include <random>

namespace {

std::mt19937& SlideRandom() {
    static std::mt19937 Engine;
    return Engine;
}

} // namespace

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

std::function<std::uint32_t(std::uint32_t)> RandomBelowSeam = [](std::uint32_t Below) {
    return std::uniform_int_distribution<std::uint32_t>(0, Below - 1)(SlideRandom());
};

void ReseedSlideRandom() {
    const auto Ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    SlideRandom().seed(static_cast<std::mt19937::result_type>(Ticks));
}
