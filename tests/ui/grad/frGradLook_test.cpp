// What the gradient editor shows: swatch text readable on every stop colour, and list
// strips drawn whole, up to their last column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/rows/gradient.h"
#include "tests/support/fixture.h"
#include "tests/support/strips.h"
#include "ui/common/textContrast.h"
#include "ui/grad/frGrad.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"

namespace {

using EditorLookTest = UiTest;

// Opens the editor on Grads as the picker does, showing entry 0.
void ShowEditor(std::vector<TGrad> Grads) {
    EditorGradients = std::move(Grads);
    Form2->ListBox1->clear();
    for (std::size_t I = 0; I < EditorGradients.size(); ++I)
        Form2->ListBox1->addItem(QString());
    Form2->ListBox1->setCurrentRow(0);
    Form2->ListBox1Click(nullptr);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
}

struct TSwatchCase {
    const char* Name;
    TColor Color; // red in the low byte
    QColor Text;
};

TEST_F(EditorLookTest, SwatchTextIsBlackOrWhiteWhicheverContrastsEnough) {
    const TSwatchCase Cases[] = {
        {"black", 0x000000, Qt::white},    {"white", 0xFFFFFF, Qt::black},
        {"grey 128", 0x808080, Qt::black}, {"grey 119", 0x777777, Qt::black},
        {"grey 118", 0x767676, Qt::black}, {"grey 117", 0x757575, Qt::white},
        {"grey 64", 0x404040, Qt::white},  {"red", 0x0000FF, Qt::black},
        {"green", 0x00FF00, Qt::black},    {"blue", 0xFF0000, Qt::white},
        {"navy", 0x800000, Qt::white},     {"yellow", 0x00FFFF, Qt::black},
        {"dark red", 0x000080, Qt::white}, {"sky blue", 0xF0CAA6, Qt::black},
    };
    const int N = static_cast<int>(std::size(Cases));
    TGrad Grad;
    for (int I = 0; I < N; ++I) {
        Grad.Positions.push_back(static_cast<long double>(I) / (N - 1));
        Grad.Colors.push_back(Cases[I].Color);
    }
    ShowEditor({Grad});
    for (int I = 0; I < N; ++I) {
        const TSwatchCase& Case = Cases[I];
        SCOPED_TRACE(Case.Name);
        // A click on the stop's marker.
        const int X = Form2->StopToX(Grad.Positions[static_cast<std::size_t>(I)]);
        QTest::mouseClick(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(X, 5));
        ASSERT_EQ(SelectedStop, I);
        ASSERT_TRUE(Form2->Label4->isVisible());
        const QColor Background = QColorOf(Case.Color);
        EXPECT_EQ(Form2->Label4->palette().color(QPalette::WindowText), Case.Text);
        EXPECT_GE(ContrastRatio(Case.Text, Background), 4.5);
        // On screen: the swatch's colour behind, the text's ink in the chosen colour.
        const QImage Swatch = Form2->Panel2->grab().toImage();
        const QRect Text = Form2->Label4->geometry();
        double Best = 1;
        for (int Y = Text.top(); Y <= Text.bottom(); ++Y)
            for (int Px = Text.left(); Px <= Text.right(); ++Px)
                Best = std::max(Best, ContrastRatio(Swatch.pixelColor(Px, Y), Background));
        EXPECT_EQ(Swatch.pixelColor(Text.left() + 1, Text.top() + 1), Background);
        EXPECT_GE(Best, 4.5);
    }
    Form2->hide();
}

TEST_F(EditorLookTest, ListStripsAreDrawnWholeUpToTheirLastColumn) {
    std::vector<TGrad> Grads = BuiltInGradients();
    // A third strip whose last column differs from its last but one.
    TGrad Ramp;
    Ramp.Positions = {0, 0.99L, 1};
    Ramp.Colors = {0x000000, 0x000000, 0xFFFFFF};
    Grads.push_back(Ramp);
    ShowEditor(std::move(Grads));
    QListWidget* List = Form2->ListBox1;
    for (int Index = 0; Index < List->count(); ++Index)
        ExpectWholeStrip(List, Index, EditorGradients[static_cast<std::size_t>(Index)], 7);
    Form2->hide();
}

// The strip as its definition draws it: every stop's triangle in ascending order, each
// row black from X - Half to X + Half and filled inside, the bottom row all black.
QImage LiteralMarkerStrip(const TGrad& Grad, int Selected) {
    QImage Strip(Form2->PaintBox2->size(), QImage::Format_ARGB32_Premultiplied);
    Strip.fill(Qt::transparent);
    QPainter Canvas(&Strip);
    const int H = Strip.height();
    for (std::size_t I = 0; I < Grad.Positions.size(); ++I) {
        const int X = Form2->StopToX(Grad.Positions[I]);
        const QColor Fill = static_cast<int>(I) == Selected ? Qt::black : Qt::white;
        for (int Row = 0; Row < H; ++Row) {
            const int Half = static_cast<int>(std::floor(4.0 * Row / (H - 1) + 0.5));
            Canvas.fillRect(X - Half, Row, 2 * Half + 1, 1, Qt::black);
            if (Row < H - 1 && Half > 0) Canvas.fillRect(X - Half + 1, Row, 2 * Half - 1, 1, Fill);
        }
    }
    return Strip;
}

// Thousands of stops on a strip a few hundred pixels wide: the markers lie on top of
// each other, the later over the earlier, exactly as drawing every one of them in turn
// leaves them, the selected one among them.
TEST_F(EditorLookTest, StackedMarkersShowAsEveryMarkerDrawnInTurn) {
    TGrad Many;
    for (int I = 0; I <= 3000; ++I) {
        // Uneven steps: runs of markers on one column, and single ones between them.
        const long double T = static_cast<long double>(I) / 3000;
        Many.Positions.push_back(I == 3000 ? 1.0L : T * T);
        Many.Colors.push_back(0x808080);
    }
    std::vector<TGrad> Grads = {Many};
    ShowEditor(std::move(Grads));
    for (int Selected : {-1, 0, 1500, 2999}) {
        SCOPED_TRACE(Selected);
        SelectedStop = Selected;
        Form2->PaintBox2->update();
        Form2->ListBox1Click(nullptr);
        SelectedStop = Selected;
        QImage Shown(Form2->PaintBox2->size(), QImage::Format_ARGB32_Premultiplied);
        Shown.fill(Qt::transparent);
        Form2->PaintBox2->render(&Shown, QPoint(), QRegion(), QWidget::RenderFlags());
        const QImage Literal = LiteralMarkerStrip(Many, Selected);
        for (int Y = 0; Y < Shown.height(); ++Y)
            for (int X = 0; X < Shown.width(); ++X)
                ASSERT_EQ(Shown.pixel(X, Y), Literal.pixel(X, Y)) << X << ", " << Y;
    }
    SelectedStop = -1;
    Form2->hide();
}

} // namespace
