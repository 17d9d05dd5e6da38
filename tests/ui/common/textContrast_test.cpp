#include "ui/common/textContrast.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

struct TLuminanceCase {
    QColor Color;
    double Luminance;
};

TEST(TextContrastTest, RelativeLuminanceOfKnownColours) {
    const TLuminanceCase Cases[] = {
        {Qt::black, 0.0},
        {Qt::white, 1.0},
        {QColor(255, 0, 0), 0.2126},
        {QColor(0, 255, 0), 0.7152},
        {QColor(0, 0, 255), 0.0722},
        // 128 is linear light 0.2158605 (the curve, not the value halved); 10 lies on
        // the straight part near black: 10 / 255 / 12.92.
        {QColor(128, 128, 128), 0.2158605},
        {QColor(10, 10, 10), 0.0030353},
    };
    for (const TLuminanceCase& Case : Cases) {
        SCOPED_TRACE(Case.Color.name().toStdString());
        EXPECT_NEAR(RelativeLuminance(Case.Color), Case.Luminance, 5e-7);
    }
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(1, 2, 3), QColor(1, 2, 3)), 1.0);
}

struct TTextCase {
    QColor Background;
    QColor Text;
};

TEST(TextContrastTest, TextIsBlackOnLightAndWhiteOnDarkColours) {
    const TTextCase Cases[] = {
        {Qt::black, Qt::white},
        {Qt::white, Qt::black},
        {QColor(128, 128, 128), Qt::black},
        {QColor(118, 118, 118), Qt::black},
        {QColor(117, 117, 117), Qt::white},
        {QColor(255, 0, 0), Qt::black},
        {QColor(0, 255, 0), Qt::black},
        {QColor(0, 0, 255), Qt::white},
        {QColor(0, 0, 128), Qt::white},
        {QColor(255, 255, 0), Qt::black},
        {QColor(166, 202, 240), Qt::black},
    };
    for (const TTextCase& Case : Cases) {
        SCOPED_TRACE(Case.Background.name().toStdString());
        EXPECT_EQ(ReadableTextOn(Case.Background), Case.Text);
        EXPECT_GE(ContrastRatio(ReadableTextOn(Case.Background), Case.Background), 4.5);
    }
}

TEST(TextContrastTest, EveryColourGetsAContrastOfAtLeastFourAndAHalf) {
    // Every grey, and a cube of 33 steps per channel (0, 8, ..., 248, 255).
    double Worst = 21;
    auto Check = [&](const QColor& Background) {
        Worst = std::min(Worst, ContrastRatio(ReadableTextOn(Background), Background));
    };
    for (int V = 0; V < 256; ++V)
        Check(QColor(V, V, V));
    for (int R = 0; R <= 256; R += 8)
        for (int G = 0; G <= 256; G += 8)
            for (int B = 0; B <= 256; B += 8)
                Check(QColor(std::min(R, 255), std::min(G, 255), std::min(B, 255)));
    EXPECT_GE(Worst, 4.5);
    // Where black and white contrast equally, both reach 4.58.
    EXPECT_LT(Worst, 4.7);
}

} // namespace
