// What the gradient editor shows: swatch text readable on every stop colour, and list
// strips drawn whole, up to their last column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <iterator>

#include "engine/render/gradient.h"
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

} // namespace
