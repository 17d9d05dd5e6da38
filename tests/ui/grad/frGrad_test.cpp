#include "ui/grad/frGrad.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "tests/support/fixture.h"
#include "tests/support/paintBoxMouse.h"
#include "tests/support/sameBits.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/shape.h"

namespace {

constexpr TColor Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Yellow = 0x00FFFF;
constexpr TColor SkyBlue = 0xF0CAA6, Navy = 0x800000;

const TGrad Three = {{0.0L, 0.5L, 1.0L}, {Black, Red, White}};

std::vector<TGrad> BuiltInsAnd(std::vector<TGrad> More = {}) {
    std::vector<TGrad> List = BuiltInGradients();
    for (TGrad& Grad : More)
        List.push_back(Grad);
    return List;
}

bool SameGrad(const TGrad& A, const TGrad& B) {
    if (A.Positions.size() != B.Positions.size() || A.Colors != B.Colors) return false;
    for (std::size_t I = 0; I < A.Positions.size(); ++I)
        if (!SameBits(A.Positions[I], B.Positions[I])) return false;
    return true;
}

long double Percent(const char* Text) {
    return StrToFloat(Text) / 100;
}

class GradEditorTest : public UiTest {
  protected:
    // Opens the editor as the picker does, but without a modal loop, so that the test
    // can drive it step by step.
    void Open(std::vector<TGrad> List, int First) {
        EditorGradients = std::move(List);
        {
            QSignalBlocker Quiet(Form2->ListBox1);
            Form2->ListBox1->clear();
            for (std::size_t I = 0; I < EditorGradients.size(); ++I)
                Form2->ListBox1->addItem(QString());
            Form2->ListBox1->setCurrentRow(First);
        }
        Form2->ListBox1Click(nullptr);
        Form2->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    }

    TGrad& Current() {
        return EditorGradients.at(static_cast<std::size_t>(Form2->ListBox1->currentRow()));
    }

    static void Click(int X) {
        QTest::mousePress(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(X, 5));
        QTest::mouseRelease(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(X, 5));
    }
    static void Press(int X) {
        QTest::mousePress(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(X, 5));
    }
    static void Move(int X) { ::Move({X, 5}, {}, Form2->PaintBox2); }
    static void Release(int X) { ::Release(Qt::LeftButton, {X, 5}, {}, Form2->PaintBox2); }

    // The fill of the marker centred at X, as the strip shows it now.
    static TColor MarkerFill(int X) {
        return TColorOf(Form2->PaintBox2->grab().toImage().pixelColor(X, 8));
    }
};

TEST_F(GradEditorTest, OpensWithLayoutAndNoStopSelected) {
    Open(BuiltInsAnd({Three}), 0);
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Gradient Nimbrel"));
    EXPECT_EQ(Form2->size(), QSize(478, 250));
    EXPECT_EQ(Form2->minimumSize(), Form2->maximumSize());
    EXPECT_EQ(Form2->PaintBox1->size(), QSize(464, 39));
    EXPECT_EQ(Form2->ListBox1->visualItemRect(Form2->ListBox1->item(1)).height(), 24);
    EXPECT_TRUE(Form2->Button5->isDefault());
    EXPECT_EQ(SelectedStop, -1);
    EXPECT_EQ(HoverStop, -1);
    EXPECT_TRUE(Form2->Edit1->text().isEmpty());
    EXPECT_TRUE(Form2->Edit1->isReadOnly());
    EXPECT_TRUE(Form2->Label4->isHidden());
    EXPECT_FALSE(Form2->Button8->isEnabled());
    EXPECT_EQ(Form2->Shape1->BrushColor, QColor(Qt::white));

    std::vector<QString> Chain;
    QWidget* W = Form2->ListBox1;
    do {
        if (W->focusPolicy() & Qt::TabFocus) Chain.push_back(W->objectName());
        W = W->nextInFocusChain();
    } while (W != Form2->ListBox1);
    const std::vector<QString> Expected = {"ListBox1", "Button1", "Button2", "Edit1",
                                           "Button5",  "Button6", "Button7", "Button8"};
    EXPECT_EQ(Chain, Expected);

    // Only entries from 2 on can be deleted.
    for (int Entry : {0, 1, 2}) {
        SCOPED_TRACE(Entry);
        Form2->ListBox1->setCurrentRow(Entry);
        EXPECT_EQ(Form2->Button2->isEnabled(), Entry > 1);
    }
}

TEST_F(GradEditorTest, StopToXRoundsHalvesToEven) {
    Open(BuiltInsAnd(), 0);
    const struct {
        long double Position;
        int X;
    } Cases[] = {{0.0L, 4}, {1.0L, 468}, {0.5L, 236}, {1.0L / 32, 18}, {3.0L / 32, 48}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(static_cast<double>(Case.Position));
        EXPECT_EQ(Form2->StopToX(Case.Position), Case.X);
    }
}

struct THitCase {
    std::vector<long double> Positions;
    int X;
    int Selected;
};

void PrintTo(const THitCase& Case, std::ostream* Out) {
    *Out << "x " << Case.X << " of " << Case.Positions.size() << " stops";
}

class MarkerHitTest : public GradEditorTest, public ::testing::WithParamInterface<THitCase> {};

TEST_P(MarkerHitTest, PressSelectsTheFirstMarkerWithinThreePixels) {
    const THitCase& Case = GetParam();
    TGrad Grad{Case.Positions, std::vector<TColor>(Case.Positions.size(), White)};
    Open(BuiltInsAnd({Grad}), 2);
    Press(Case.X);
    EXPECT_EQ(SelectedStop, Case.Selected);
    EXPECT_EQ(StopDragging, Case.Selected >= 0);
    EXPECT_EQ(Form2->Label4->isHidden(), Case.Selected < 0);
}

// The inner stop of 0, 0.5, 1 sits at x = 236; a stop at 0.01 sits at 9, 5 from the first.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerHitTest,
    ::testing::Values(THitCase{{0, 0.5L, 1}, 236, 1}, THitCase{{0, 0.5L, 1}, 239, 1},
                      THitCase{{0, 0.5L, 1}, 233, 1}, THitCase{{0, 0.5L, 1}, 240, -1},
                      THitCase{{0, 0.5L, 1}, 232, -1}, THitCase{{0, 0.01L, 1}, 7, 0},
                      THitCase{{0, 0.01L, 1}, 6, 0}, THitCase{{0, 0.01L, 1}, 8, 1},
                      THitCase{{0, 0.01L, 1}, 12, 1}, THitCase{{0, 0.01L, 1}, 13, -1}));

TEST_F(GradEditorTest, PressBesideTheMarkersKeepsTheSelection) {
    Open(BuiltInsAnd({Three}), 2);
    Click(236);
    Click(300);
    EXPECT_EQ(SelectedStop, 1);
    EXPECT_TRUE(Form2->Button8->isEnabled());
}

struct TStopCase {
    TGrad Grad;
    int X;
    const char* Text;
    bool ReadOnly;
    const char* Swatch;
};

void PrintTo(const TStopCase& Case, std::ostream* Out) {
    *Out << "x " << Case.X << " " << Case.Swatch;
}

class SelectStopTest : public GradEditorTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(SelectStopTest, ShowsPositionSwatchAndDeletability) {
    const TStopCase& Case = GetParam();
    Open(BuiltInsAnd({Case.Grad}), 2);
    Click(Case.X);
    EXPECT_EQ(Form2->Edit1->text().toStdString(), Case.Text);
    EXPECT_EQ(Form2->Edit1->isReadOnly(), Case.ReadOnly);
    EXPECT_EQ(Form2->Button8->isEnabled(), !Case.ReadOnly);
    EXPECT_FALSE(Form2->Label4->isHidden());
    EXPECT_EQ(Form2->Label4->text().toStdString(), Case.Swatch);
    const TColor Color = Current().Colors.at(static_cast<std::size_t>(SelectedStop));
    EXPECT_EQ(Form2->Shape1->BrushColor, QColorOf(Color));
    EXPECT_EQ(Form2->Shape1->PenColor, QColorOf(Color));
    EXPECT_EQ(MarkerFill(Case.X), Black);

    // End stops stay whatever the buttons say.
    const TGrad Before = CopyGrad(Current());
    Form2->Button8Click(nullptr);
    EXPECT_EQ(Current().Positions.size(), Before.Positions.size() - (Case.ReadOnly ? 0 : 1));
}

const TGrad BuiltIn0 = BuiltInGradients()[0];
const TGrad SkyBlueStop = {{0.0L, 0.5L, 1.0L}, {Black, SkyBlue, White}};

INSTANTIATE_TEST_SUITE_P(Stops, SelectStopTest,
                         ::testing::Values(TStopCase{BuiltIn0, 4, "0.00", true, "#000000"},
                                           TStopCase{BuiltIn0, 236, "50.00", false, "#FF0000"},
                                           TStopCase{BuiltIn0, 463, "99.00", false, "#FFFF00"},
                                           TStopCase{BuiltIn0, 468, "100.00", true, "#000000"},
                                           TStopCase{SkyBlueStop, 236, "50.00", false, "#A6CAF0"}));

TEST_F(GradEditorTest, DraggingAnEndStopNeverMovesIt) {
    Open(BuiltInsAnd(), 0);
    const TGrad Before = CopyGrad(Current());
    for (int Stop : {4, 468}) {
        SCOPED_TRACE(Stop);
        Press(Stop);
        for (int X : {Stop + 20, 200, -30, 600})
            Move(X);
        Release(600);
        EXPECT_TRUE(SameGrad(Current(), Before));
        EXPECT_EQ(Form2->Edit1->text(),
                  Stop == 4 ? QStringLiteral("0.00") : QStringLiteral("100.00"));
    }
}

struct TDragCase {
    std::vector<int> Moves;
    const char* Last; // the last accepted position, as the field wrote it
};

void PrintTo(const TDragCase& Case, std::ostream* Out) {
    *Out << "ends at " << Case.Last;
}

class DragPastNeighbourTest : public GradEditorTest,
                              public ::testing::WithParamInterface<TDragCase> {};

TEST_P(DragPastNeighbourTest, StopsShortOfTheNeighbour) {
    const TDragCase& Case = GetParam();
    const TGrad Grad = {{0.0L, 0.25L, 0.5L, 1.0L}, {Black, Red, Yellow, White}};
    Open(BuiltInsAnd({Grad}), 2);
    Press(120);
    ASSERT_EQ(SelectedStop, 1);
    for (int X : Case.Moves) {
        SCOPED_TRACE(X);
        Move(X);
        const auto& P = Current().Positions;
        EXPECT_TRUE(P[0] < P[1] && P[1] < P[2]);
        EXPECT_TRUE(SameBits(P[0], 0.0L) && SameBits(P[2], 0.5L));
    }
    Release(Case.Moves.back());
    EXPECT_FALSE(StopDragging);
    EXPECT_TRUE(SameBits(Current().Positions[1], Percent(Case.Last)));
    // A move after the release hovers and moves nothing.
    Move(300);
    EXPECT_TRUE(SameBits(Current().Positions[1], Percent(Case.Last)));
}

// x / 464: 231 is 49.78 %, 232 is exactly the neighbour at 0.5; 1 is 0.22 %, 0 is the
// first stop itself.
INSTANTIATE_TEST_SUITE_P(Drags, DragPastNeighbourTest,
                         ::testing::Values(TDragCase{{150, 200, 231, 232, 240, 400, 2000}, "49.78"},
                                           TDragCase{{100, 50, 1, 0, -5, -300}, "0.22"}));

struct TTypedCase {
    const char* Separator;
    const char* Text;
    std::optional<const char*> Taken; // the position in percent, when taken
};

void PrintTo(const TTypedCase& Case, std::ostream* Out) {
    *Out << "'" << Case.Text << "' with '" << Case.Separator << "'";
}

class TypedPositionTest : public GradEditorTest,
                          public ::testing::WithParamInterface<TTypedCase> {};

TEST_P(TypedPositionTest, TakesOnlyNumbersStrictlyBetweenTheNeighbours) {
    const TTypedCase& Case = GetParam();
    SetDecimalSeparator(Case.Separator);
    Open(BuiltInsAnd({Three}), 2);
    Click(236);
    Form2->Edit1->setText(QString::fromUtf8(Case.Text));
    const long double Expected = Case.Taken ? Percent(*Case.Taken) : 0.5L;
    EXPECT_TRUE(SameBits(Current().Positions[1], Expected));
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedPositionTest,
                         ::testing::Values(TTypedCase{".", "25", "25"}, TTypedCase{".", "abc", {}},
                                           TTypedCase{".", "", {}}, TTypedCase{".", "150", {}},
                                           TTypedCase{".", "0", {}}, TTypedCase{".", "100", {}},
                                           TTypedCase{".", "99.99", "99.99"},
                                           TTypedCase{",", "25,5", "25,5"},
                                           TTypedCase{",", "25.5", {}}));

TEST_F(GradEditorTest, TypingKeyByKeyAppliesEveryIntermediateText) {
    Open(BuiltInsAnd({Three}), 2);
    Click(236);
    Form2->Edit1->selectAll();
    QTest::keyClicks(Form2->Edit1, "150");
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("150"));
    // 1 and 15 were taken in turn; 150 was not.
    EXPECT_TRUE(SameBits(Current().Positions[1], Percent("15")));
}

TEST_F(GradEditorTest, SettingTheSameTextAgainIsNoChange) {
    Open(BuiltInsAnd({Three}), 2);
    Click(236);
    Current().Positions[1] = 0.3L;
    Form2->Edit1->setText(QStringLiteral("50.00"));
    EXPECT_TRUE(SameBits(Current().Positions[1], 0.3L));
    Form2->Edit1->setText(QStringLiteral("50.0"));
    EXPECT_TRUE(SameBits(Current().Positions[1], 0.5L));
}

TEST_F(GradEditorTest, ReadOnlyFieldMovesNothing) {
    Open(BuiltInsAnd({Three}), 2);
    Click(4);
    Form2->Edit1->setText(QStringLiteral("25"));
    EXPECT_TRUE(SameGrad(Current(), Three));
}

struct TAddCase {
    int Entry;
    std::optional<int> PressX;
    std::size_t K;
    long double Position;
    TColor Color;
    int Selected;
    const char* Text;
    bool ReadOnly;
};

void PrintTo(const TAddCase& Case, std::ostream* Out) {
    *Out << "entry " << Case.Entry << " stop " << Case.K;
}

class AddStopTest : public GradEditorTest, public ::testing::WithParamInterface<TAddCase> {};

TEST_P(AddStopTest, InsertsMidwayAndKeepsTheSelectionConsistent) {
    const TAddCase& Case = GetParam();
    Open(BuiltInsAnd(), Case.Entry);
    if (Case.PressX) Click(*Case.PressX);
    const TGrad Before = CopyGrad(Current());
    Form2->Button7->click();
    const TGrad& After = Current();
    ASSERT_EQ(After.Positions.size(), Before.Positions.size() + 1);
    ASSERT_EQ(After.Colors.size(), Before.Colors.size() + 1);
    EXPECT_TRUE(SameBits(After.Positions[Case.K], Case.Position));
    EXPECT_EQ(After.Colors[Case.K], Case.Color);
    EXPECT_EQ(SelectedStop, Case.Selected);
    EXPECT_EQ(Form2->Edit1->text().toStdString(), Case.Text);
    EXPECT_EQ(Form2->Edit1->isReadOnly(), Case.ReadOnly);
    EXPECT_EQ(Form2->Button8->isEnabled(), Case.Selected > 0 && !Case.ReadOnly);
    EXPECT_EQ(Form2->Label4->isHidden(), Case.Selected < 0);
}

INSTANTIATE_TEST_SUITE_P(
    Adds, AddStopTest,
    ::testing::Values(
        // Nothing selected: between the first two; (0 + 255) div 2 truncates to 127.
        TAddCase{1, {}, 1, 0.5L, 0x7F7F7F, -1, "", true},
        // The red stop selected: between red and yellow, at 0.745.
        TAddCase{0, 236, 2, (0.5L + 0.99L) / 2, 0x007FFF, 1, "50.00", false},
        // The first stop selected: after it.
        TAddCase{0, 4, 1, 0.25L, 0x00007F, 0, "0.00", true},
        // The last stop selected: between the last two; the index then names the new,
        // inner stop, which is shown as such.
        TAddCase{1, 468, 1, 0.5L, 0x7F7F7F, 1, "50.00", false}));

struct TDeleteCase {
    int PressX;
    std::vector<long double> Positions;
    const char* Text;
    bool ReadOnly;
    const char* Swatch;
};

void PrintTo(const TDeleteCase& Case, std::ostream* Out) {
    *Out << "x " << Case.PressX;
}

class DeleteStopTest : public GradEditorTest, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(DeleteStopTest, TheSelectionMovesToTheNextStop) {
    const TDeleteCase& Case = GetParam();
    Open(BuiltInsAnd(), 0);
    Move(468);
    ASSERT_EQ(HoverStop, 3);
    Click(Case.PressX);
    Form2->Button8->click();
    ASSERT_EQ(Current().Positions.size(), Case.Positions.size());
    for (std::size_t I = 0; I < Case.Positions.size(); ++I)
        EXPECT_TRUE(SameBits(Current().Positions[I], Case.Positions[I])) << I;
    EXPECT_EQ(Current().Colors.size(), Case.Positions.size());
    EXPECT_EQ(HoverStop, -1);
    EXPECT_EQ(Form2->Edit1->text().toStdString(), Case.Text);
    EXPECT_EQ(Form2->Edit1->isReadOnly(), Case.ReadOnly);
    EXPECT_EQ(Form2->Button8->isEnabled(), !Case.ReadOnly);
    EXPECT_EQ(Form2->Label4->text().toStdString(), Case.Swatch);
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, DeleteStopTest,
    ::testing::Values(TDeleteCase{236, {0, 0.99L, 1}, "99.00", false, "#FFFF00"},
                      // The last inner stop deleted: the selection is the last stop.
                      TDeleteCase{463, {0, 0.5L, 1}, "100.00", true, "#000000"}));

struct TColourCase {
    std::optional<QColor> Answer;
    TColor Stored;
    const char* Swatch;
};

void PrintTo(const TColourCase& Case, std::ostream* Out) {
    *Out << Case.Swatch;
}

class ColourDialogTest : public GradEditorTest,
                         public ::testing::WithParamInterface<TColourCase> {};

TEST_P(ColourDialogTest, SwatchRunsTheDialogPresetWithTheStopsColour) {
    const TColourCase& Case = GetParam();
    Open(BuiltInsAnd(), 0);
    Click(236);
    ColorDialogAnswer = Case.Answer;
    QEvent Enter(QEvent::Enter);
    QCoreApplication::sendEvent(Form2->Label4, &Enter);
    EXPECT_EQ(Form2->Panel2->frameShadow(), QFrame::Raised);
    QTest::mousePress(Form2->Label4, Qt::LeftButton);
    EXPECT_EQ(Form2->Panel2->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(ColorDialogRuns, 0);
    QTest::mouseRelease(Form2->Label4, Qt::LeftButton);
    EXPECT_EQ(Form2->Panel2->frameShadow(), QFrame::Raised);
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Form2->Label4, &Leave);
    EXPECT_EQ(Form2->Panel2->frameShadow(), QFrame::Plain);

    EXPECT_EQ(ColorDialogRuns, 1);
    EXPECT_EQ(ColorDialogInitial, QColor(255, 0, 0));
    EXPECT_EQ(Current().Colors[1], Case.Stored);
    EXPECT_EQ(Form2->Label4->text().toStdString(), Case.Swatch);
    EXPECT_EQ(Form2->Shape1->BrushColor, QColorOf(Case.Stored));
    EXPECT_EQ(TColorOf(Form2->PaintBox1->grab().toImage().pixelColor(232, 20)), Case.Stored);
}

INSTANTIATE_TEST_SUITE_P(Answers, ColourDialogTest,
                         ::testing::Values(TColourCase{QColor(0x12, 0x34, 0x56), 0x563412,
                                                       "#123456"},
                                           TColourCase{std::nullopt, Red, "#FF0000"}));

TEST_F(GradEditorTest, NewCopiesTheGradientIndependently) {
    Open(BuiltInsAnd(), 0);
    Form2->Button1->click();
    ASSERT_EQ(EditorGradients.size(), 3u);
    EXPECT_EQ(Form2->ListBox1->count(), 3);
    EXPECT_EQ(Form2->ListBox1->currentRow(), 2);
    EXPECT_FALSE(Form2->Button2->isEnabled());
    EXPECT_TRUE(SameGrad(EditorGradients[2], EditorGradients[0]));
    const QImage List = Form2->ListBox1->viewport()->grab().toImage();
    for (int X = 0; X < List.width(); X += 7)
        EXPECT_EQ(List.pixel(X, 12), List.pixel(X, 2 * 24 + 12)) << X;

    Click(236);
    ColorDialogAnswer = QColor(0, 255, 0);
    Form2->Label4Click(Form2->Label4);
    EXPECT_EQ(EditorGradients[2].Colors[1], 0x00FF00u);
    EXPECT_TRUE(SameGrad(EditorGradients[0], BuiltIn0));
}

TEST_F(GradEditorTest, DeletingEntryTwoOfThreeSelectsEntryOne) {
    Open(BuiltInsAnd({Three}), 2);
    Click(236);
    ASSERT_TRUE(Form2->Button2->isEnabled());
    Form2->Button2->click();
    ASSERT_EQ(EditorGradients.size(), 2u);
    EXPECT_TRUE(SameGrad(EditorGradients[1], BuiltInGradients()[1]));
    EXPECT_EQ(Form2->ListBox1->count(), 2);
    EXPECT_EQ(Form2->ListBox1->currentRow(), 1);
    EXPECT_EQ(SelectedStop, -1);
    EXPECT_FALSE(Form2->Button2->isEnabled());
    EXPECT_FALSE(Form2->Button8->isEnabled());
    EXPECT_TRUE(Form2->Edit1->text().isEmpty());
    EXPECT_TRUE(Form2->Label4->isHidden());
}

TEST_F(GradEditorTest, HoverColoursStayUntilTheStripIsRepainted) {
    Open(BuiltInsAnd({Three}), 2);
    const struct {
        const char* Step;
        std::function<void()> Act;
        std::vector<std::pair<int, TColor>> Markers;
        int Hover;
    } Steps[] = {
        {"hover the inner stop",
         [] { QTest::mouseMove(Form2->PaintBox2, QPoint(236, 5)); },
         {{4, White}, {236, SkyBlue}},
         1},
        {"leave it", [] { Move(100); }, {{236, White}}, -1},
        {"select it", [] { Click(236); }, {{236, Black}}, -1},
        {"hover the selection", [] { Move(237); }, {{236, Navy}}, 1},
        {"hover the first stop", [] { Move(5); }, {{236, Black}, {4, SkyBlue}}, 0},
        // The position field repaints the strip: plain colours, though HoverStop stays.
        {"type a position",
         [] { Form2->Edit1->setText(QStringLiteral("40")); },
         {{4, White}, {190, Black}},
         0},
    };
    for (const auto& Step : Steps) {
        SCOPED_TRACE(Step.Step);
        Step.Act();
        for (const auto& [X, Fill] : Step.Markers)
            EXPECT_EQ(MarkerFill(X), Fill) << X;
        EXPECT_EQ(HoverStop, Step.Hover);
    }
}

struct TStripCase {
    const char* Name;
    TGrad Grad;
};

void PrintTo(const TStripCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class StripTest : public GradEditorTest, public ::testing::WithParamInterface<TStripCase> {};

TEST_P(StripTest, ListItemAndPreviewSampleOneColumnPerPixel) {
    const TGrad& Grad = GetParam().Grad;
    Open(BuiltInsAnd({Grad}), 2);
    QImage Item(130, 30, QImage::Format_RGB32);
    Item.fill(Qt::magenta);
    {
        QPainter Canvas(&Item);
        Form2->ListBox1DrawItem(Canvas, 2, QRect(10, 3, 100, 24));
    }
    const long double S = 1.0L / 100;
    for (int X = 10; X <= 110; ++X) {
        const TColor Expected = GradColor(Grad, (X - 10) * S);
        EXPECT_EQ(TColorOf(Item.pixelColor(X, 3)), Expected) << X;
        EXPECT_EQ(TColorOf(Item.pixelColor(X, 26)), Expected) << X;
        EXPECT_EQ(Item.pixelColor(X, 27), QColor(Qt::magenta)) << X;
    }
    EXPECT_EQ(Item.pixelColor(111, 10), QColor(Qt::magenta));

    const QImage Preview = Form2->PaintBox1->grab().toImage();
    for (int A = 0; A < Preview.width(); ++A)
        EXPECT_EQ(TColorOf(Preview.pixelColor(A, 38)), GradColor(Grad, A * (1.0L / 464))) << A;
}

// The last one has a first segment of zero width, as many halvings can leave it.
INSTANTIATE_TEST_SUITE_P(
    Gradients, StripTest,
    ::testing::Values(TStripCase{"BuiltIn0", BuiltInGradients()[0]},
                      TStripCase{"BuiltIn1", BuiltInGradients()[1]},
                      TStripCase{"ZeroWidthFirstSegment",
                                 TGrad{{0.0L, 0.0L, 1.0L}, {Red, Yellow, White}}}),
    [](const ::testing::TestParamInfo<TStripCase>& Info) { return Info.param.Name; });

TEST_F(GradEditorTest, DeleteNeverRemovesABuiltInGradient) {
    for (int Row : {0, 1}) {
        SCOPED_TRACE(Row);
        Open(BuiltInsAnd({TGrad{{0.0L, 1.0L}, {Red, White}}}), Row);
        Form2->ListBox1->setCurrentRow(Row);
        Form2->Button2Click(Form2->Button2);
        EXPECT_EQ(EditorGradients.size(), 3u);
        EXPECT_EQ(Form2->ListBox1->count(), 3);
        EXPECT_EQ(EditorGradients[static_cast<std::size_t>(Row)].Positions,
                  BuiltInGradients()[static_cast<std::size_t>(Row)].Positions);
    }
}

} // namespace
