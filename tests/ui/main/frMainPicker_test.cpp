#include "ui/main/frMain.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <ostream>

#include "tests/support/fixture.h"
#include "tests/support/placedOver.h"
#include "tests/support/sameBits.h"
#include "ui/grad/frGrad.h"
#include "ui/widgets/paintBox.h"

namespace {

bool SameGradients(const std::vector<TGrad>& A, const std::vector<TGrad>& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t G = 0; G < A.size(); ++G) {
        if (A[G].Colors != B[G].Colors || A[G].Positions.size() != B[G].Positions.size())
            return false;
        for (std::size_t I = 0; I < A[G].Positions.size(); ++I)
            if (!SameBits(A[G].Positions[I], B[G].Positions[I])) return false;
    }
    return true;
}

bool AnyPixel(const QImage& Image, const std::function<bool(QRgb)>& Test) {
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Test(Image.pixel(X, Y))) return true;
    return false;
}

bool Yellowish(QRgb P) {
    return qRed(P) > 200 && qGreen(P) > 200 && qBlue(P) < 60;
}

class PickerTest : public UiTest {
  protected:
    static int ComboBox1Count() { return Form1->ComboBox1->count(); }

    // Clicks Button (Edit... or New...) and runs Actions inside the editor's modal loop;
    // Actions must close the editor.
    bool RunEditor(QPushButton* Button, const std::function<void()>& Actions) {
        bool Ran = false;
        QTimer::singleShot(0, [&] {
            Ran = QApplication::activeModalWidget() == Form2;
            Actions();
        });
        Button->click();
        return Ran;
    }

    // A press and release on the marker of the stop at X, as the user selects it.
    static void SelectStopAt(int X) {
        Form2->PaintBox2MouseDown(Form2->PaintBox2, Qt::LeftButton, {}, X, 5);
        Form2->PaintBox2MouseUp(Form2->PaintBox2, Qt::LeftButton, {}, X, 5);
    }

    // Changes the editor's list in every way it can: stops moved, added and recoloured,
    // a gradient copied.
    void ChangeEverything() {
        SelectStopAt(236);
        Form2->Edit1->setText(QStringLiteral("30"));
        Form2->Button7->click();
        ColorDialogAnswer = QColor(1, 2, 3);
        Form2->Label4Click(Form2->Label4);
        Form2->Button1->click();
        SelectStopAt(4);
        Form2->Label4Click(Form2->Label4);
    }
};

TEST_F(PickerTest, StartsWithTwoStripsAndTheFirstSelected) {
    ASSERT_EQ(ComboBox1Count(), 2);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    for (int I = 0; I < 2; ++I)
        EXPECT_TRUE(Form1->ComboBox1->itemText(I).isEmpty());

    QAbstractItemDelegate* Delegate = Form1->ComboBox1->itemDelegate();
    QStyleOptionViewItem Option;
    Option.rect = QRect(0, 0, 146, 16);
    EXPECT_EQ(Delegate->sizeHint(Option, Form1->ComboBox1->model()->index(0, 0)).height(), 16);
    for (int Index = 0; Index < 2; ++Index) {
        SCOPED_TRACE(Index);
        QImage Item(160, 20, QImage::Format_RGB32);
        Item.fill(Qt::magenta);
        Option.rect = QRect(2, 1, 146, 16);
        Option.state = Index == 0 ? QStyle::State_Selected : QStyle::State_None;
        {
            QPainter Canvas(&Item);
            Delegate->paint(&Canvas, Option, Form1->ComboBox1->model()->index(Index, 0));
        }
        const TGrad& Grad = Gradients[static_cast<std::size_t>(Index)];
        for (int X = 2; X <= 148; ++X) {
            const TColor Expected = GradColor(Grad, (X - 2) * (1.0L / 146));
            EXPECT_EQ(TColorOf(Item.pixelColor(X, 1)), Expected) << X;
            EXPECT_EQ(TColorOf(Item.pixelColor(X, 16)), Expected) << X;
        }
        EXPECT_EQ(Item.pixelColor(10, 17), QColor(Qt::magenta));
    }
}

TEST_F(PickerTest, TheClosedBoxShowsTheSelectedStrip) {
    ShowMainWindowAndWait();
    // Only the first gradient has yellow in it.
    EXPECT_TRUE(AnyPixel(Form1->ComboBox1->grab().toImage(), Yellowish));
    Form1->ComboBox1->setCurrentIndex(1);
    EXPECT_FALSE(AnyPixel(Form1->ComboBox1->grab().toImage(), Yellowish));
}

TEST_F(PickerTest, SelectingAStripStartsNothingTheNextStartUsesIt) {
    ShowMainWindowAndWait();
    Form1->ComboBox1->setCurrentIndex(1);
    EXPECT_FALSE(Form1->Rendering());
    Form1->SpeedButton1->click();
    ASSERT_TRUE(WaitForRenderEnd());
    // Black to white: every pixel is grey.
    EXPECT_FALSE(AnyPixel(ImageBitmap,
                          [](QRgb P) { return qRed(P) != qGreen(P) || qGreen(P) != qBlue(P); }));
}

struct TLeaveCase {
    const char* Button;
    const char* Way;
};

void PrintTo(const TLeaveCase& Case, std::ostream* Out) {
    *Out << Case.Button << ", " << Case.Way;
}

class LeaveWithoutOkTest : public PickerTest, public ::testing::WithParamInterface<TLeaveCase> {};

TEST_P(LeaveWithoutOkTest, ChangesNothing) {
    const TLeaveCase& Case = GetParam();
    Form1->ComboBox1->setCurrentIndex(1);
    const std::vector<TGrad> Before = Gradients;
    QPushButton* Button =
        std::string(Case.Button) == "Edit" ? Form1->SpeedButton9 : Form1->SpeedButton10;
    const std::string Way = Case.Way;
    ASSERT_TRUE(RunEditor(Button, [&] {
        ChangeEverything();
        if (Way == "Cancel") Form2->Button6->click();
        if (Way == "Esc") QTest::keyClick(Form2, Qt::Key_Escape);
        if (Way == "Close") Form2->close();
    }));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(SameGradients(Gradients, Before));
    EXPECT_GE(EditorGradients.size(), 3u); // the editor did change its own list
    EXPECT_EQ(ComboBox1Count(), 2);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 1);
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveWithoutOkTest,
                         ::testing::Values(TLeaveCase{"Edit", "Cancel"}, TLeaveCase{"Edit", "Esc"},
                                           TLeaveCase{"Edit", "Close"}, TLeaveCase{"New", "Cancel"},
                                           TLeaveCase{"New", "Esc"}));

TEST_F(PickerTest, EditOpensOnTheSelectionCentredOverTheMainWindow) {
    ShowMainWindowAndWait();
    Form1->ComboBox1->setCurrentIndex(1);
    ASSERT_TRUE(RunEditor(Form1->SpeedButton9, [&] {
        ExpectPlacedOver(Form2, Form1, 2);
        EXPECT_EQ(Form2->ListBox1->count(), 2);
        EXPECT_EQ(Form2->ListBox1->currentRow(), 1);
        EXPECT_EQ(SelectedStop, -1);
        EXPECT_TRUE(Form2->Edit1->text().isEmpty());
        Form2->Button6->click();
    }));
}

TEST_F(PickerTest, OkSelectsTheGradientCurrentInTheEditor) {
    ASSERT_TRUE(RunEditor(Form1->SpeedButton9, [] {
        Form2->ListBox1->setCurrentRow(1);
        Form2->Button5->click();
    }));
    EXPECT_EQ(ComboBox1Count(), 2);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 1);
    EXPECT_TRUE(SameGradients(Gradients, BuiltInGradients()));
}

TEST_F(PickerTest, NewThenOkAppendsACopyOfTheSelection) {
    ASSERT_TRUE(RunEditor(Form1->SpeedButton10, [] {
        EXPECT_EQ(Form2->ListBox1->count(), 3);
        EXPECT_EQ(Form2->ListBox1->currentRow(), 2);
        // Enter presses the default button.
        QTest::keyClick(Form2, Qt::Key_Return);
    }));
    ASSERT_EQ(Gradients.size(), 3u);
    EXPECT_EQ(ComboBox1Count(), 3);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 2);
    EXPECT_TRUE(SameGradients({Gradients[2]}, {Gradients[0]}));
    // No link back to the editor's list.
    EditorGradients[2].Colors[1] = 0x123456;
    EXPECT_TRUE(SameGradients({Gradients[2]}, {Gradients[0]}));
}

TEST_F(PickerTest, OkAfterChangesTakesTheEditorsListOnNextOpeningTheEditorSeesIt) {
    ASSERT_TRUE(RunEditor(Form1->SpeedButton9, [&] {
        ChangeEverything();
        Form2->Button5->click();
    }));
    const std::vector<TGrad> Taken = Gradients;
    EXPECT_TRUE(SameGradients(Taken, EditorGradients));
    EXPECT_EQ(ComboBox1Count(), 3);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 2);
    ASSERT_TRUE(RunEditor(Form1->SpeedButton9, [&] {
        EXPECT_TRUE(SameGradients(EditorGradients, Taken));
        EXPECT_EQ(Form2->ListBox1->currentRow(), 2);
        Form2->Button6->click();
    }));
}

TEST_F(PickerTest, ARunningRenderKeepsItsColoursAfterOk) {
    ShowMainWindowAndWait();
    Form1->SpeedButton1->click();
    ASSERT_TRUE(Form1->Rendering());
    bool RenderingAtOk = false;
    // Entry 0 has no blue anywhere; a blue first stop shows in every escaping point.
    ASSERT_TRUE(RunEditor(Form1->SpeedButton9, [&] {
        SelectStopAt(4);
        ColorDialogAnswer = QColor(0, 0, 255);
        Form2->Label4Click(Form2->Label4);
        Form2->Button7->click();
        RenderingAtOk = Form1->Rendering();
        Form2->Button5->click();
    }));
    ASSERT_TRUE(RenderingAtOk);
    EXPECT_EQ(Gradients[0].Colors[0], 0xFF0000u);
    EXPECT_EQ(Gradients[0].Positions.size(), 5u);
    ASSERT_TRUE(WaitForRenderEnd());
    const auto Blue = [](QRgb P) { return qBlue(P) > 0; };
    EXPECT_FALSE(AnyPixel(ImageBitmap, Blue));
    Form1->SpeedButton1->click();
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_TRUE(AnyPixel(ImageBitmap, Blue));
}

} // namespace
