#include "ui/main/frMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/numbers.h"
#include "platform/thread.h"
#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/app/application.h"
#include "ui/grad/frGrad.h"
#include "ui/widgets/paintBox.h"

namespace {

// The timers of the About window never fire on their own: the monkey ticks them.
constexpr int NeverMs = 3600000;
// A render of more pixel iterations than this is stopped before the monkey waits for
// its end, so that no step waits for a long render.
constexpr std::int64_t WaitBudget = 6000000;

const std::array<QRegularExpression, 7>& DocumentedMessages() {
    const auto Whole = QRegularExpression::DotMatchesEverythingOption;
    static const std::array<QRegularExpression, 7> Messages = {
        QRegularExpression(R"(\A'.*' is not a valid floating point value\.\z)", Whole),
        QRegularExpression(R"(\A'.*' is not a valid integer value\.\z)", Whole),
        QRegularExpression(R"(\A'.*' is not a valid iteration count\.\z)", Whole),
        QRegularExpression(R"(\AFloating point division by zero\.\z)"),
        QRegularExpression(R"(\AFloating point overflow\.\z)"),
        QRegularExpression(R"(\AInvalid floating point operation\.\z)"),
        QRegularExpression(R"(\AOut of memory\.\z)"),
    };
    return Messages;
}

bool IsDocumented(const QString& Text) {
    for (const QRegularExpression& Message : DocumentedMessages())
        if (Message.match(Text).hasMatch()) return true;
    return false;
}

// First 0, last 1, ascending (equal neighbours only where halving ran out of bits), at
// least two stops, one colour per stop.
testing::AssertionResult ValidGradient(const TGrad& Grad) {
    const auto& P = Grad.Positions;
    if (P.size() != Grad.Colors.size())
        return testing::AssertionFailure()
               << P.size() << " positions but " << Grad.Colors.size() << " colours";
    if (P.size() < 2) return testing::AssertionFailure() << "only " << P.size() << " stops";
    if (P.front() != 0.0L) return testing::AssertionFailure() << "first stop at " << P.front();
    if (P.back() != 1.0L) return testing::AssertionFailure() << "last stop at " << P.back();
    for (std::size_t I = 1; I < P.size(); ++I)
        if (!(P[I] >= P[I - 1]))
            return testing::AssertionFailure() << "stop " << I << " at " << P[I] << " below stop "
                                               << I - 1 << " at " << P[I - 1];
    return testing::AssertionSuccess();
}

testing::AssertionResult ValidGradients(const std::vector<TGrad>& List, const char* Name) {
    for (std::size_t I = 0; I < List.size(); ++I)
        if (testing::AssertionResult Valid = ValidGradient(List[I]); !Valid)
            return testing::AssertionFailure() << Name << "[" << I << "]: " << Valid.message();
    return testing::AssertionSuccess();
}

// A move with buttons and modifiers of our choosing (QTest's moves carry no modifiers).
void SendMove(QWidget* Target, QPoint At, Qt::MouseButtons Buttons,
              Qt::KeyboardModifiers Modifiers) {
    QMouseEvent Move(QEvent::MouseMove, QPointF(At), Target->mapToGlobal(QPointF(At)), Qt::NoButton,
                     Buttons, Modifiers);
    QApplication::sendEvent(Target, &Move);
}

// Waits for workers whose end has been handled but which have not yet freed themselves.
// A worker that is still noted as running cannot go away meanwhile: its end handler
// runs on this thread.
bool WorkersSettled(int Expected) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (LiveThreadCount() > Expected) {
        if (std::chrono::steady_clock::now() > Deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// A window that has closed (a dialog, a list's popup) has lost its platform window with
// it. Until the compositor has moved the focus on (mutter does so a moment later), such
// a window can still be the focus window, and Qt 6.4's Wayland client crashes when a
// widget takes the focus then (QWaylandXdgSurface::requestActivate asks the focus
// window's platform window). A person's next click comes after that news; the monkey's
// would come before it. (Elsewhere nothing moves the focus, and nothing needs to.)
void WaitForFocusOffClosedWindows() {
    if (!UiTest::CompositorActivates()) return;
    UiTest::WaitUntil([] {
        const QWindow* Focus = QGuiApplication::focusWindow();
        return Focus == nullptr || Focus->handle() != nullptr;
    });
}

// Clicks Opener and runs Session inside the modal loop that the click opens. Started from
// a timer rather than a posted call: a loop nested in a posted call's delivery does not
// always deliver the workers' later wake-up posts, and the session waits for renders.
bool RunInsideModalLoop(QPushButton* Opener, QDialog* Dialog,
                        const std::function<void()>& Session) {
    bool Ran = false;
    QTimer::singleShot(1, Dialog, [&] {
        Ran = true;
        Session();
    });
    QTest::mouseClick(Opener, Qt::LeftButton);
    WaitForFocusOffClosedWindows();
    return Ran;
}

int NotedWorkers() {
    return (Form1->Rendering() ? 1 : 0) + (SlideshowRendering() ? 1 : 0);
}

} // namespace

// Random, bounded abuse of all three windows, with the invariants checked after each
// event. Any failure names the seed and the step, and the event that preceded it.
class MonkeyTestBase : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Form3->Timer1->setInterval(NeverMs);
        Form3->Timer2->setInterval(NeverMs);
    }
    void TearDown() override {
        UiTest::TearDown();
        SetDecimalSeparator(".");
        EXPECT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }))
            << LiveThreadCount() << " workers alive after the program was shut down";
    }

    int Uniform(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }
    bool Chance(double P) { return std::bernoulli_distribution(P)(Random); }
    template <class T> T Pick(std::initializer_list<T> Choices) {
        return Choices.begin()[Uniform(0, static_cast<int>(Choices.size()) - 1)];
    }
    Qt::KeyboardModifiers AnyModifiers() {
        return Pick<Qt::KeyboardModifiers>({Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                            Qt::ShiftModifier | Qt::ControlModifier});
    }

    // Invariants of the main window and of the program-wide state.
    void CheckInvariants() {
        NoteRenderStart();
        ASSERT_EQ(Form1->SpeedButton1->isEnabled(), !Form1->Rendering())
            << "Start must be enabled exactly when no render runs";
        ASSERT_EQ(Form1->SpeedButton2->isEnabled(), Form1->Rendering())
            << "Stop must be enabled exactly while a render runs";
        ASSERT_TRUE(WorkersSettled(NotedWorkers()))
            << LiveThreadCount() << " workers alive, " << NotedWorkers() << " noted";
        ASSERT_EQ(LiveThreadCount(), NotedWorkers()) << "a noted render has no worker";
        ASSERT_LE(LiveThreadCount(), 2);
        ASSERT_GE(Gradients.size(), 2u);
        ASSERT_EQ(Form1->ComboBox1->count(), static_cast<int>(Gradients.size()));
        ASSERT_GE(Form1->ComboBox1->currentIndex(), 0);
        ASSERT_GE(Form1->ComboBox2->currentIndex(), 0);
        ASSERT_TRUE(ValidGradients(Gradients, "Gradients"));
        ASSERT_TRUE(ValidGradients(EditorGradients, "EditorGradients"));
        for (; CheckedBoxes < ErrorBoxes.size(); ++CheckedBoxes)
            ASSERT_TRUE(IsDocumented(ErrorBoxes[CheckedBoxes]))
                << "undocumented error box: " << ErrorBoxes[CheckedBoxes].toStdString();
    }

    // Invariants of the open gradient editor.
    static void CheckEditorInvariants() {
        ASSERT_EQ(Form2->ListBox1->count(), static_cast<int>(EditorGradients.size()));
        const int Row = Form2->ListBox1->currentRow();
        ASSERT_GE(Row, 0);
        ASSERT_LT(Row, static_cast<int>(EditorGradients.size()));
        const int N =
            static_cast<int>(EditorGradients[static_cast<std::size_t>(Row)].Positions.size());
        ASSERT_TRUE(SelectedStop == -1 || (0 <= SelectedStop && SelectedStop < N))
            << "SelectedStop " << SelectedStop << " of " << N << " stops";
        ASSERT_TRUE(HoverStop == -1 || (0 <= HoverStop && HoverStop < N))
            << "HoverStop " << HoverStop << " of " << N << " stops";
        // The end stops stay immovable and undeletable whatever the selection designates.
        const bool Inner = 0 < SelectedStop && SelectedStop < N - 1;
        ASSERT_EQ(Form2->Button8->isEnabled(), Inner) << "SelectedStop " << SelectedStop;
        ASSERT_EQ(Form2->Edit1->isReadOnly(), !Inner) << "SelectedStop " << SelectedStop;
    }

    // Remembers what a render costs when one has started since the last check.
    void NoteRenderStart() {
        if (Form1->Rendering() && !WasRendering) {
            ++RenderStarts;
            std::int64_t Iterations = -1;
            try {
                Iterations = StrToInt(Form1->Edit9->text().toStdString());
            } catch (const EConvertError&) {
            }
            RenderCost =
                Iterations < 0 ? -1 : Iterations * BitmapInfo.biWidth * BitmapInfo.biHeight;
        }
        WasRendering = Form1->Rendering();
    }

    // Stops what would take long, then waits for the main render's end.
    void Settle(bool Always) {
        NoteRenderStart();
        if (Always || RenderCost < 0 || RenderCost > WaitBudget) Form1->SpeedButton2Click(nullptr);
        ASSERT_TRUE(WaitForRenderEnd()) << "the render did not end";
    }

    std::mt19937 Random;
    qsizetype CheckedBoxes = 0;
    bool WasRendering = false;
    int RenderStarts = 0;
    std::int64_t RenderCost = -1;
};

struct TMonkeyRun {
    std::uint32_t Seed;
    const char* Separator;
    int Events;
};

void PrintTo(const TMonkeyRun& Run, std::ostream* Out) {
    *Out << "seed " << Run.Seed << ", separator '" << Run.Separator << "'";
}

class MonkeyTest : public MonkeyTestBase, public testing::WithParamInterface<TMonkeyRun> {
  protected:
    void SetUp() override {
        MonkeyTestBase::SetUp();
        SetDecimalSeparator(GetParam().Separator);
        Random.seed(GetParam().Seed);
    }

    struct TEvent {
        const char* Name;
        int Weight;
        void (MonkeyTest::*Run)();
    };

    static const std::vector<TEvent>& Events() {
        static const std::vector<TEvent> List = {
            {"click Start", 8, &MonkeyTest::ClickStart},
            {"click Stop", 6, &MonkeyTest::ClickStop},
            {"Start/Stop storm", 2, &MonkeyTest::StartStopStorm},
            {"click a speed button", 10, &MonkeyTest::ClickSpeedButton},
            {"click Help", 1, &MonkeyTest::ClickHelp},
            {"type into a box", 16, &MonkeyTest::TypeIntoBox},
            {"reset the boxes", 3, &MonkeyTest::ResetBoxes},
            {"gesture on the picture", 14, &MonkeyTest::Gesture},
            {"pick a formula", 3, &MonkeyTest::PickFormula},
            {"pick a gradient", 3, &MonkeyTest::PickGradient},
            {"open the editor", 4, &MonkeyTest::OpenEditor},
            {"open About", 2, &MonkeyTest::OpenAbout},
            {"resize the main window", 3, &MonkeyTest::Resize},
            {"serve events", 6, &MonkeyTest::ServeEvents},
            {"wait for the render", 2, &MonkeyTest::WaitForRender},
        };
        return List;
    }

    const TEvent& NextEvent() {
        static const std::discrete_distribution<int> Choose = [] {
            std::vector<int> Weights;
            for (const TEvent& Event : Events())
                Weights.push_back(Event.Weight);
            return std::discrete_distribution<int>(Weights.begin(), Weights.end());
        }();
        std::discrete_distribution<int> Draw = Choose;
        return Events()[static_cast<std::size_t>(Draw(Random))];
    }

    std::string FloatText() {
        switch (Uniform(0, 11)) {
        case 0:
            return Pick<const char*>({"abc", "x", "--1", "1e", "0x10", "1 2", "+", "nan", "inf"});
        case 1:
            return Pick<const char*>({"1e4000", "-1e4000", "1e308", "-9e4931", "1.18e4932"});
        case 2:
            return Pick<const char*>({"1e-4000", "-1e-4950", "1e-300", "3.6e-4951"});
        case 3:
            return Pick<const char*>({"1e5000", "-1e5000"});
        case 4:
            return Pick<const char*>({"", " ", "   "});
        case 5:
            return Pick<const char*>({"0,5", "-1,25", "0.5", "-1.25", "1.5e1", "1,5e1"});
        case 6:
            return Pick<const char*>({"0", "-0", "1e-18", "2e-19"});
        default: {
            const double Value = std::uniform_real_distribution<double>(-3, 3)(Random);
            return FormatCoordinate(Value);
        }
        }
    }

    // Mostly cheap iteration limits, now and then a huge one that a Stop or a Settle ends.
    std::string IterationText() {
        switch (Uniform(0, 19)) {
        case 0:
            return Pick<const char*>({"-5", "-1", "-2147483648"});
        case 1:
            return Pick<const char*>({"2147483648", "99999999999", "1e3", "1.5", "12,5"});
        case 2:
            return Pick<const char*>({"", " ", "abc"});
        case 3:
            return Pick<const char*>({"100000", "100000", "1000000"});
        case 4:
        case 5:
            return std::to_string(Uniform(300, 2000));
        default:
            return std::to_string(Uniform(0, 300));
        }
    }

    void ClickStart() { QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton); }
    void ClickStop() { QTest::mouseClick(Form1->SpeedButton2, Qt::LeftButton); }

    void StartStopStorm() {
        for (int Click = Uniform(2, 12); Click > 0; --Click) {
            QTest::mouseClick(Chance(0.5) ? Form1->SpeedButton1 : Form1->SpeedButton2,
                              Qt::LeftButton);
            if (Chance(0.3)) QCoreApplication::processEvents();
            ASSERT_NO_FATAL_FAILURE(CheckInvariants());
        }
    }

    void ClickSpeedButton() {
        QToolButton* const Buttons[] = {Form1->SpeedButton3, Form1->SpeedButton4,
                                        Form1->SpeedButton5, Form1->SpeedButton6,
                                        Form1->SpeedButton7, Form1->SpeedButton8};
        KeyboardState = Chance(0.4) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::mouseClick(Buttons[Uniform(0, 5)], Qt::LeftButton, KeyboardState);
        KeyboardState = Qt::NoModifier;
    }

    void ClickHelp() { QTest::mouseClick(Form1->Button2, Qt::LeftButton); }

    void TypeIntoBox() {
        QLineEdit* const Boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4,
                                    Form1->Edit7, Form1->Edit8, Form1->Edit9};
        QLineEdit* Box = Boxes[Uniform(0, 6)];
        const std::string Text = Box == Form1->Edit9 ? IterationText() : FloatText();
        if (Chance(0.3)) {
            Box->selectAll();
            QTest::keyClicks(Box, QString::fromStdString(Text));
            if (Text.empty()) QTest::keyClick(Box, Qt::Key_Delete);
        } else {
            Box->setText(QString::fromStdString(Text));
        }
    }

    // A readable view again, so that gestures and renders have something to work on.
    void ResetBoxes() {
        const char* Texts[] = {"-2", "2", "-2", "2", "0", "0"};
        QLineEdit* const Boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3,
                                    Form1->Edit4, Form1->Edit7, Form1->Edit8};
        for (int I = 0; I < 6; ++I)
            Boxes[I]->setText(QString::fromLatin1(Texts[I]));
        Form1->Edit9->setText(QString::number(Uniform(1, 200)));
    }

    QPoint PointOn(const QWidget* Box, QPoint Near) {
        if (Chance(0.3)) return Near + QPoint(Uniform(-3, 3), Uniform(-3, 3));
        return {Uniform(-60, Box->width() + 60), Uniform(-60, Box->height() + 60)};
    }

    // A drag, a rubber band or a click, with any button and modifiers, sometimes with a
    // render running or ending in the middle.
    void Gesture() {
        QWidget* Box = Form1->PaintBox1;
        const Qt::MouseButton Button =
            Pick<Qt::MouseButton>({Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
        QPoint At = PointOn(Box, Box->rect().center());
        const QPoint Anchor = At;
        QTest::mousePress(Box, Button, AnyModifiers(), At);
        for (int Move = Uniform(0, 6); Move > 0; --Move) {
            At = PointOn(Box, Anchor);
            SendMove(Box, At, Button, AnyModifiers());
            if (Chance(0.1)) QCoreApplication::processEvents();
        }
        QTest::mouseRelease(Box, Button, AnyModifiers(), Chance(0.8) ? At : PointOn(Box, At));
    }

    void PickFormula() {
        Form1->ComboBox2->setCurrentIndex(Uniform(0, Form1->ComboBox2->count() - 1));
    }
    void PickGradient() {
        Form1->ComboBox1->setCurrentIndex(Uniform(0, Form1->ComboBox1->count() - 1));
    }

    void Resize() {
        if (Chance(0.3))
            Form1->resize(667, 447);
        else
            Form1->resize(Uniform(0, 900), Uniform(0, 900));
        if (Chance(0.5)) QCoreApplication::processEvents();
    }

    void ServeEvents() {
        for (int Round = Uniform(1, 5); Round > 0; --Round)
            QCoreApplication::processEvents();
    }

    void WaitForRender() { ASSERT_NO_FATAL_FAILURE(Settle(Chance(0.3))); }

    // --- the gradient editor, driven from inside its modal loop ---

    struct TEditorAction {
        const char* Name;
        int Weight;
        void (MonkeyTest::*Run)();
    };

    static const std::vector<TEditorAction>& EditorActions() {
        static const std::vector<TEditorAction> List = {
            {"press on the marker strip", 8, &MonkeyTest::MarkerPress},
            {"move over the marker strip", 8, &MonkeyTest::MarkerMove},
            {"release on the marker strip", 6, &MonkeyTest::MarkerRelease},
            {"drag a marker", 6, &MonkeyTest::MarkerDrag},
            {"type a position", 6, &MonkeyTest::TypePosition},
            {"add a stop", 5, &MonkeyTest::AddStop},
            {"delete the stop", 4, &MonkeyTest::DeleteStop},
            {"new gradient", 2, &MonkeyTest::NewGradient},
            {"delete the gradient", 2, &MonkeyTest::DeleteGradient},
            {"pick a gradient in the list", 3, &MonkeyTest::PickListEntry},
            {"recolour the stop", 3, &MonkeyTest::Recolour},
        };
        return List;
    }

    int MarkerX() {
        const int Row = Form2->ListBox1->currentRow();
        if (Row >= 0 && Row < static_cast<int>(EditorGradients.size()) && Chance(0.7)) {
            const auto& P = EditorGradients[static_cast<std::size_t>(Row)].Positions;
            const long double Stop = P[static_cast<std::size_t>(Uniform(0, int(P.size()) - 1))];
            return Form2->StopToX(Stop) + Uniform(-4, 4);
        }
        return Uniform(-40, Form2->PaintBox2->width() + 40);
    }

    void MarkerPress() {
        if (MarkerButton != Qt::NoButton) MarkerRelease();
        MarkerButton = Pick<Qt::MouseButton>({Qt::LeftButton, Qt::LeftButton, Qt::RightButton});
        QTest::mousePress(Form2->PaintBox2, MarkerButton, AnyModifiers(),
                          QPoint(MarkerX(), Uniform(0, 10)));
    }
    void MarkerMove() {
        SendMove(Form2->PaintBox2, QPoint(MarkerX(), Uniform(-5, 15)), MarkerButton,
                 AnyModifiers());
    }
    void MarkerRelease() {
        const Qt::MouseButton Button = MarkerButton == Qt::NoButton ? Qt::LeftButton : MarkerButton;
        MarkerButton = Qt::NoButton;
        QTest::mouseRelease(Form2->PaintBox2, Button, AnyModifiers(),
                            QPoint(MarkerX(), Uniform(0, 10)));
    }
    void MarkerDrag() {
        MarkerPress();
        for (int Move = Uniform(1, 8); Move > 0; --Move) {
            SendMove(Form2->PaintBox2, QPoint(Uniform(-60, 540), 5), MarkerButton, {});
            ASSERT_NO_FATAL_FAILURE(CheckEditorInvariants());
        }
        MarkerRelease();
    }

    void TypePosition() {
        const std::string Text = Chance(0.5) ? std::to_string(Uniform(-10, 110)) : FloatText();
        if (Chance(0.5)) {
            Form2->Edit1->selectAll();
            QTest::keyClicks(Form2->Edit1, QString::fromStdString(Text));
        } else {
            Form2->Edit1->setText(QString::fromStdString(Text));
        }
    }

    void AddStop() {
        // Now and then many at once, down to where halving runs out of bits.
        for (int Add = Chance(0.1) ? Uniform(10, 80) : 1; Add > 0; --Add)
            QTest::mouseClick(Form2->Button7, Qt::LeftButton);
    }
    void DeleteStop() { QTest::mouseClick(Form2->Button8, Qt::LeftButton); }
    void NewGradient() { QTest::mouseClick(Form2->Button1, Qt::LeftButton); }
    void DeleteGradient() { QTest::mouseClick(Form2->Button2, Qt::LeftButton); }
    void PickListEntry() {
        Form2->ListBox1->setCurrentRow(Uniform(0, Form2->ListBox1->count() - 1));
    }

    void Recolour() {
        ColorDialogAnswer =
            Chance(0.3)
                ? std::nullopt
                : std::optional<QColor>(QColor(Uniform(0, 255), Uniform(0, 255), Uniform(0, 255)));
        QTest::mouseClick(Form2->Label4, Qt::LeftButton);
    }

    void RunEditorActions() {
        static const std::discrete_distribution<int> Choose = [] {
            std::vector<int> Weights;
            for (const TEditorAction& Action : EditorActions())
                Weights.push_back(Action.Weight);
            return std::discrete_distribution<int>(Weights.begin(), Weights.end());
        }();
        ASSERT_EQ(QApplication::activeModalWidget(), Form2);
        ASSERT_NO_FATAL_FAILURE(CheckEditorInvariants());
        for (int Action = 0, Count = Uniform(1, 30); Action < Count; ++Action) {
            std::discrete_distribution<int> Draw = Choose;
            const TEditorAction& Next = EditorActions()[static_cast<std::size_t>(Draw(Random))];
            SCOPED_TRACE(testing::Message() << "editor action " << Action << ": " << Next.Name);
            WaitForFocusOffClosedWindows();
            (this->*Next.Run)();
            ++EditorActionCount;
            ASSERT_NO_FATAL_FAILURE(CheckEditorInvariants());
            ASSERT_NO_FATAL_FAILURE(CheckInvariants());
        }
    }

    // Runs the editor's session and always closes it, whatever failed inside.
    void OpenEditor() {
        QPushButton* Opener = Chance(0.5) ? Form1->SpeedButton9 : Form1->SpeedButton10;
        const bool Keep = Chance(0.5);
        const bool Ran = RunInsideModalLoop(Opener, Form2, [&] {
            RunEditorActions();
            if (MarkerButton != Qt::NoButton) MarkerRelease();
            if (QApplication::activeModalWidget() != Form2) return;
            if (Keep)
                QTest::mouseClick(Form2->Button5, Qt::LeftButton);
            else if (Chance(0.5))
                QTest::mouseClick(Form2->Button6, Qt::LeftButton);
            else
                QTest::keyClick(Form2, Qt::Key_Escape);
        });
        ASSERT_TRUE(Ran) << "the editor did not open";
        ASSERT_FALSE(Form2->isVisible());
    }

    // --- the About window, driven from inside its modal loop ---

    void RunAboutActions() {
        ASSERT_EQ(QApplication::activeModalWidget(), Form3);
        for (int Action = Uniform(1, 8); Action > 0; --Action) {
            WaitForFocusOffClosedWindows();
            switch (Uniform(0, 6)) {
            case 0:
            case 1:
                Form3->Timer1Timer(Form3->Timer1);
                break;
            case 2:
                for (int Tick = Uniform(1, 8); Tick > 0; --Tick)
                    Form3->Timer2Timer(Form3->Timer2);
                break;
            case 3:
                ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }))
                    << "the slideshow render did not end";
                break;
            case 4:
                QCoreApplication::processEvents();
                break;
            case 5: {
                TLinkLabel* Link = Chance(0.5) ? Form3->Label5 : Form3->Label7;
                QEnterEvent Enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                QApplication::sendEvent(Link, &Enter);
                QEvent Leave(QEvent::Leave);
                if (Chance(0.7)) QApplication::sendEvent(Link, &Leave);
                break;
            }
            default:
                QTest::mouseClick(Chance(0.5) ? Form3->Label5 : Form3->Label7,
                                  Pick<Qt::MouseButton>({Qt::LeftButton, Qt::RightButton}));
                break;
            }
            ASSERT_NO_FATAL_FAILURE(CheckInvariants());
        }
    }

    void OpenAbout() {
        const bool Ran = RunInsideModalLoop(Form1->Button1, Form3, [&] {
            RunAboutActions();
            if (QApplication::activeModalWidget() != Form3) return;
            switch (Uniform(0, 2)) {
            case 0:
                QTest::mouseClick(Form3->Button1, Qt::LeftButton);
                break;
            case 1:
                QTest::keyClick(Form3, Qt::Key_Escape);
                break;
            default:
                Form3->reject();
                break;
            }
        });
        ASSERT_TRUE(Ran) << "the About window did not open";
        ASSERT_FALSE(Form3->isVisible());
        ASSERT_FALSE(Form3->Timer1->isActive());
        ASSERT_FALSE(Form3->Timer2->isActive());
    }

    Qt::MouseButton MarkerButton = Qt::NoButton;
    int EditorActionCount = 0;
};

TEST_P(MonkeyTest, KeepsItsInvariantsUnderRandomEvents) {
    const TMonkeyRun& Run = GetParam();
    ShowMainWindowAndWait();
    for (int Step = 0; Step < Run.Events; ++Step) {
        const TEvent& Event = NextEvent();
        SCOPED_TRACE(testing::Message()
                     << "seed " << Run.Seed << ", step " << Step << ": " << Event.Name);
        WaitForFocusOffClosedWindows();
        (this->*Event.Run)();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(CheckInvariants());
    }
    ASSERT_NO_FATAL_FAILURE(Settle(true));
    ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
    ASSERT_TRUE(WorkersSettled(0)) << LiveThreadCount() << " workers still alive";
    std::cout << "[ monkey   ] seed " << Run.Seed << ": " << Run.Events << " events, "
              << EditorActionCount << " editor actions, " << RenderStarts << " renders, "
              << ErrorBoxes.size() << " error boxes\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         testing::Values(TMonkeyRun{20240601, ".", 3000},
                                         TMonkeyRun{31337, ".", 3000}, TMonkeyRun{4242, ",", 3000}),
                         [](const testing::TestParamInfo<TMonkeyRun>& Info) {
                             return "Seed" + std::to_string(Info.param.Seed);
                         });

// Closing windows while their renders run, round after round.
class ShutdownUnderLoadTest : public MonkeyTestBase {
  protected:
    // A main render that runs until stopped, and a slideshow render in the shown About
    // window, both under way.
    void StartBothRenders(int Round) {
        Form1->Edit9->setText(QStringLiteral("1000000"));
        Form1->show();
        ASSERT_TRUE(Form1->Rendering());
        Form3->show();
        SlideFrame = Round % 2 == 0 ? 16 : 3;
        SlideIterations = Round % 3 == 0 ? 1000000 : 100;
        Form3->Timer1->start();
        Form3->Timer1Timer(Form3->Timer1);
        ASSERT_TRUE(SlideshowRendering());
        ASSERT_EQ(LiveThreadCount(), 2);
        // Some rounds let the renders get some rows done first.
        for (int Serve = Round % 4; Serve > 0; --Serve)
            QCoreApplication::processEvents();
    }
};

TEST_F(ShutdownUnderLoadTest, ClosingTheMainWindowDuringBothRenders) {
    for (int Round = 0; Round < 16; ++Round) {
        SCOPED_TRACE(testing::Message() << "round " << Round);
        ASSERT_NO_FATAL_FAILURE(StartBothRenders(Round));
        ShutdownProgram();
        EXPECT_FALSE(SlideshowRendering());
        EXPECT_EQ(Builder, nullptr);
        ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }))
            << LiveThreadCount() << " workers alive after the shutdown";
        StartProgram();
        Form3->Timer1->setInterval(NeverMs);
        Form3->Timer2->setInterval(NeverMs);
    }
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(ShutdownUnderLoadTest, ClosingAboutDuringARender) {
    const std::function<void()> Closers[] = {
        [] { QTest::mouseClick(Form3->Button1, Qt::LeftButton); },
        [] { QTest::keyClick(Form3, Qt::Key_Escape); },
        [] { Form3->reject(); },
    };
    for (int Round = 0; Round < 16; ++Round) {
        SCOPED_TRACE(testing::Message() << "round " << Round);
        // Long renders in some rounds, so that the close finds one under way; the main
        // window renders meanwhile in some rounds.
        if (Round % 2 == 0) Form1->SpeedButton1Click(nullptr);
        SlideFrame = 3;
        SlideIterations = Round % 3 == 0 ? 20000 : 100 + 20 * Round;
        const bool Ran = RunInsideModalLoop(Form1->Button1, Form3, [&] {
            // The first tick waits for a render left over from the last opening.
            EXPECT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
            Form3->Timer1Timer(Form3->Timer1);
            EXPECT_TRUE(SlideshowRendering());
            for (int Serve = Round % 3; Serve > 0; --Serve)
                QCoreApplication::processEvents();
            Closers[Round % 3]();
        });
        ASSERT_TRUE(Ran);
        ASSERT_FALSE(Form3->isVisible());
        EXPECT_FALSE(Form3->Timer1->isActive());
        EXPECT_FALSE(Form3->Timer2->isActive());
        // Nothing starts after the close; a render still under way ends unseen, or with
        // the program in the last rounds.
        if (Round < 12) {
            Form1->SpeedButton2Click(nullptr);
            ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering() && !Form1->Rendering(); }));
            EXPECT_FALSE(Form3->Timer2->isActive());
            EXPECT_TRUE(WorkersSettled(0)) << LiveThreadCount() << " workers alive";
        } else {
            ShutdownProgram();
            ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
            StartProgram();
            Form3->Timer1->setInterval(NeverMs);
            Form3->Timer2->setInterval(NeverMs);
        }
    }
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}
