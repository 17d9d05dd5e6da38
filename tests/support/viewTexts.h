#pragma once

#include <QImage>
#include <QLineEdit>
#include <QString>

#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "ui/main/frMain.h"

// The main window's view boxes Edit1..Edit4 (XMin, XMax, YMin, YMax) as texts.
using TTexts = std::vector<std::string>;

inline const TTexts DefaultView = {"-2", "2", "-2", "2"};

inline QLineEdit* ViewEdit(int I) {
    QLineEdit* Edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4};
    return Edits[I];
}

inline TTexts ViewTexts() {
    TTexts Texts;
    for (int I = 0; I < 4; ++I)
        Texts.push_back(ViewEdit(I)->text().toStdString());
    return Texts;
}

inline void SetView(const TTexts& Texts) {
    for (int I = 0; I < 4; ++I)
        ViewEdit(I)->setText(QString::fromStdString(Texts[I]));
}

inline TTexts EntryTexts(const TViewTexts& Entry) {
    return {Entry.XMin.toStdString(), Entry.XMax.toStdString(), Entry.YMin.toStdString(),
            Entry.YMax.toStdString()};
}

// A picture of one colour, standing in for a rendered one of that size.
inline QImage PlainPicture(int W, int H) {
    QImage Picture(W, H, QImage::Format_RGB32);
    Picture.fill(Qt::black);
    return Picture;
}

// A picture whose every pixel tells where it lies (and is never white).
inline QImage PatternImage(int W, int H) {
    QImage Image(W, H, QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Image.setPixel(X, Y, qRgb(X & 0xFF, Y & 0xFF, ((X >> 8) << 4) | (Y >> 8)));
    return Image;
}

inline QPoint PatternPlace(QRgb Pixel) {
    return {qRed(Pixel) | ((qBlue(Pixel) >> 4) << 8), qGreen(Pixel) | ((qBlue(Pixel) & 15) << 8)};
}

// Waits until no render runs and none waits for its turn.
inline bool WaitForQuiet() {
    return UiTest::WaitUntil([] { return !Form1->Rendering() && !Form1->RenderQueued(); });
}

// A render that lasts far longer than any test: beside the cusp of the main cardioid,
// where orbits neither escape nor settle into a cycle for tens of thousands of steps
// (deeper inside the set they settle early, and the render ends them there).
inline void StartSlowRender() {
    Form1->Edit9->setText(QStringLiteral("100000"));
    SetView({"0.249999999", "0.250000001", "-0.000000001", "0.000000001"});
    Form1->SpeedButton1Click(nullptr);
    ASSERT_TRUE(Form1->Rendering());
}
