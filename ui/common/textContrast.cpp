#include "ui/common/textContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double LinearLight(double Channel) {
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& Color) {
    const QColor Rgb = Color.toRgb();
    return 0.2126 * LinearLight(Rgb.redF()) + 0.7152 * LinearLight(Rgb.greenF()) +
           0.0722 * LinearLight(Rgb.blueF());
}

double ContrastRatio(const QColor& A, const QColor& B) {
    const double LA = RelativeLuminance(A);
    const double LB = RelativeLuminance(B);
    return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

QColor ReadableTextOn(const QColor& Background) {
    const QColor Black(Qt::black);
    const QColor White(Qt::white);
    return ContrastRatio(Background, Black) >= ContrastRatio(Background, White) ? Black : White;
}
