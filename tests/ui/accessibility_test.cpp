/*
 * Checks the program's three windows for use by keyboard and screen reader: accessible names and
 * descriptions, Tab order, visible focus, keys that work the controls, and reported states. The
 * tests drive the global forms with simulated key presses and clicks, then read back widget
 * properties, global editor state or the answers of Qt's accessibility interface. A typical test
 * activates a window, waits until no render is running and only then acts, because a render
 * changes which controls are enabled. Editor tests start from OpenEditor, which resets the
 * gradients and the selection; SelectInnerStop relies on that having been done.
 */
#include "ui/widgets/accessibleControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/messageBoxWatch.h"
#include "ui/about/frAbout.h"
#include "ui/common/guarded.h"
#include "ui/common/seams.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

// Object is the widget's objectName, used to find it. Name must equal its accessibleName and,
// except for a combo box that shows a text, also what the accessibility interface reports.
struct TExpectedName {
    const char* Object;
    const char* Name;
};

struct TWindowNames {
    const char* Window;
    // A function rather than a pointer, because the table is built once and kept: the global form
    // pointer is read at each call, not frozen at the value it had when the table was first used.
    std::function<QWidget*()> Form;
    std::vector<TExpectedName> Names;
};

// Every control a person can operate, the pictures and the progress bar, by window.
const std::vector<TWindowNames>& WindowNames() {
    // Names have to be unique within one window only, so "New gradient" and "OK" may each appear
    // under two windows.
    static const std::vector<TWindowNames> Table = {
        {"Form1",
         [] { return static_cast<QWidget*>(Form1); },
         {{"PaintBox1", "Fractal picture"},
          {"SpeedButton1", "Start"},
          {"SpeedButton2", "Stop"},
          {"ProgressBar1", "Render progress"},
          {"Edit1", "X minimum (left edge)"},
          {"Edit2", "X maximum (right edge)"},
          {"Edit3", "Y minimum (top edge)"},
          {"Edit4", "Y maximum (bottom edge)"},
          {"Edit9", "Iteration limit"},
          {"SpeedButton3", "Pan left"},
          {"SpeedButton4", "Pan right"},
          {"SpeedButton5", "Pan up"},
          {"SpeedButton6", "Pan down"},
          {"SpeedButton7", "Zoom in"},
          {"SpeedButton8", "Zoom out"},
          {"ComboBox1", "Gradient"},
          {"SpeedButton9", "Edit gradients"},
          {"SpeedButton10", "New gradient"},
          {"ComboBox2", "Formula"},
          {"Edit7", "Constant x0"},
          {"Edit8", "Constant y0"},
          {"Button2", "Help"},
          {"Button1", "About"},
          {"UpButton", "Scroll up"},
          {"DownButton", "Scroll down"}}},
        {"Form2",
         [] { return static_cast<QWidget*>(Form2); },
         {{"ListBox1", "Gradient list"},
          {"Button1", "New gradient"},
          {"Button2", "Delete gradient"},
          {"PaintBox1", "Gradient preview"},
          {"PaintBox2", "Colour stops"},
          {"Edit1", "Stop position in percent"},
          {"Label4", "Stop colour"},
          {"Button7", "Add stop"},
          {"Button8", "Delete stop"},
          {"Button5", "OK"},
          {"Button6", "Cancel"}}},
        {"Form3",
         [] { return static_cast<QWidget*>(Form3); },
         {{"Image1", "Slideshow"},
          {"Image2", "Next slideshow picture"},
          {"Label5", "spiralux@example.org"},
          {"Label7", "https://example.org/spiralux/"},
          {"Button1", "OK"}}},
    };
    return Table;
}

// The widgets of Window itself, not of the windows it owns.
std::vector<QWidget*> OwnWidgets(QWidget* Window) {
    std::vector<QWidget*> Own;
    // findChildren descends through the whole tree and so also enters dialogs and popups parented
    // to Window. Widgets in those report a different window() and are left out.
    for (QWidget* Widget : Window->findChildren<QWidget*>())
        if (Widget->window() == Window) Own.push_back(Widget);
    return Own;
}

// Returns the first match, or null when the window has no such widget. Object names repeat between
// windows (Button1 is in all three), so the search is kept to the widgets of one window.
QWidget* Control(QWidget* Window, const QString& Name) {
    for (QWidget* Widget : OwnWidgets(Window))
        if (Widget->objectName() == Name) return Widget;
    return nullptr;
}

// What a person can work with mouse or keyboard, found by kind rather than by name, so
// that a control added later without a name is caught too.
bool IsOperable(QWidget* Widget) {
    // TabFocus is a single bit that StrongFocus and WheelFocus also contain, so the mask catches
    // those policies too. The casts add controls that a person can still click although their
    // policy leaves out Tab.
    return (Widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton*>(Widget) ||
           qobject_cast<QLineEdit*>(Widget) || qobject_cast<QComboBox*>(Widget) ||
           qobject_cast<QAbstractItemView*>(Widget);
}

QString AccessibleText(QWidget* Widget, QAccessible::Text Which) {
    // A widget without an interface yields an empty string, so it shows up as a failed comparison
    // in the caller instead of a crash.
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
    return Interface ? Interface->text(Which) : QString();
}

bool Disabled(QWidget* Widget) {
    // Asks the accessibility interface rather than isEnabled(), so the tests check what a screen
    // reader is told. The widget must have an interface.
    return QAccessible::queryAccessibleInterface(Widget)->state().disabled;
}

// Key presses and focus checks depend on the window being active, so this waits up to five seconds
// for it. A timeout records a failure but returns only from this helper; the calling test carries
// on.
void Activate(QWidget* Window) {
    Window->show();
    Window->activateWindow();
    // The window handle may report itself active before the widget's window is.
    ASSERT_TRUE(
        UiTest::WaitUntil([Window] { return QApplication::activeWindow() == Window; }, 5000));
}

QImage Look(QWidget* Widget) {
    // Renders the widget as it would paint itself now, focus mark included. The conversion to
    // QImage is what allows a comparison pixel by pixel with ==.
    return Widget->grab().toImage();
}

class AccessibilityTest : public UiTest {
  protected:
    // The editor opened as the picker opens it, without a modal loop.
    static void OpenEditor() {
        // Starts from a fresh set of built-in gradients, so stops that an earlier test or loop
        // pass added or replaced do not carry over.
        EditorGradients = BuiltInGradients();
        Form2->ListBox1->clear();
        for (std::size_t I = 0; I < EditorGradients.size(); ++I)
            Form2->ListBox1->addItem(QString());
        Form2->ListBox1->setCurrentRow(0);
        // Setting the current row from code is not a click, so the click handler is called by hand
        // to make the editor take up the first gradient.
        Form2->ListBox1Click(nullptr);
        Activate(Form2);
    }

    // A press on the marker of the middle stop of the first built-in gradient.
    static void SelectInnerStop() {
        // The x comes from the form's own mapping of the stop's current position, so the press
        // lands on the marker whatever the width of the strip. The gradient needs at least two
        // stops.
        const int X = Form2->StopToX(EditorGradients[0].Positions[1]);
        QTest::mouseClick(Form2->PaintBox2, Qt::LeftButton, {}, QPoint(X, 5));
        ASSERT_EQ(SelectedStop, 1);
    }

    // Tab from First until the focus comes back to it, or gives up after Limit steps.
    static std::vector<QString> TabWalk(QWidget* First, int Limit = 64) {
        std::vector<QString> Visited;
        First->setFocus(Qt::TabFocusReason);
        for (int Step = 0; Step < Limit; ++Step) {
            // The key goes to whichever widget has the focus now, so the walk follows the real Tab
            // chain instead of a list of its own. Losing the focus ends the walk early, and the
            // shorter list then fails the caller's comparison.
            QWidget* Focus = QApplication::focusWidget();
            if (!Focus) break;
            QTest::keyClick(Focus, Qt::Key_Tab);
            Focus = QApplication::focusWidget();
            if (!Focus) break;
            // Records where each Tab arrives, so First is missing at the front and closes the list
            // instead: a walk from Label5 in the About window gives Label7, Button1, Label5.
            Visited.push_back(Focus->objectName());
            EXPECT_TRUE(Focus->isVisible()) << Focus->objectName().toStdString();
            EXPECT_TRUE(Focus->isEnabled()) << Focus->objectName().toStdString();
            // Containers have no name; every control that Tab may reach has one.
            EXPECT_FALSE(Focus->accessibleName().isEmpty()) << Focus->objectName().toStdString();
            // Tested after recording, so that the return to First is part of the result. A chain
            // that never comes back stops at Limit entries.
            if (Focus == First) break;
        }
        return Visited;
    }
};

} // namespace

TEST_F(AccessibilityTest, EveryControlHasAUniqueNameThroughTheAccessibilityInterface) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    // Prints a Markdown table, one row per control, with the name the interface gave next to the
    // expected one.
    std::cout << "| window | object | accessible name (Linux) | accessibleName |\n"
              << "|---|---|---|---|\n";
    for (const TWindowNames& Window : WindowNames()) {
        SCOPED_TRACE(Window.Window);
        QWidget* Form = Window.Form();
        // Collects the widgets the table accounts for; the second pass below uses it to find
        // operable controls that the table does not list.
        std::set<QWidget*> Named;
        // Maps each reported name to the first object that had it. It is created anew for each
        // window, since uniqueness is required only inside one.
        std::map<QString, QString> Owners;
        for (const TExpectedName& Expected : Window.Names) {
            SCOPED_TRACE(Expected.Object);
            QWidget* Widget = Control(Form, QString::fromLatin1(Expected.Object));
            // A missing control ends the whole test here, because the lines below dereference the
            // pointer.
            ASSERT_NE(Widget, nullptr);
            Named.insert(Widget);
            EXPECT_EQ(Widget->accessibleName().toStdString(), Expected.Name);
            // On Linux a combo box that shows a text answers with it, and points to its
            // label through a relation; everything else answers with its accessible name.
            const QString Name = AccessibleText(Widget, QAccessible::Name);
            EXPECT_FALSE(Name.isEmpty());
            const auto* Box = qobject_cast<QComboBox*>(Widget);
            if (!Box || Box->currentText().isEmpty()) {
                EXPECT_EQ(Name.toStdString(), Expected.Name);
            }
            // emplace leaves an existing entry alone and returns it, so on a duplicate Fresh is
            // false and Owner points to the control that had the name first.
            const auto [Owner, Fresh] = Owners.emplace(Name, Widget->objectName());
            EXPECT_TRUE(Fresh) << Name.toStdString() << " is also the name of "
                               << Owner->second.toStdString();
            std::cout << "| " << Window.Window << " | " << Expected.Object << " | "
                      << Name.toStdString() << " | " << Expected.Name << " |\n";
        }
        // Nothing operable is left without a name.
        for (QWidget* Widget : OwnWidgets(Form))
            if (IsOperable(Widget)) {
                // The reverse check: a control added to a window but not to the table fails here,
                // and the message gives its class in case it has no object name.
                EXPECT_TRUE(Named.count(Widget)) << Widget->objectName().toStdString() << " ("
                                                 << Widget->metaObject()->className() << ")";
            }
    }
}

TEST_F(AccessibilityTest, TabWalksTheMainWindowInReadingOrderBackToStart) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    // Stop is disabled while no render runs, so the walk passes it by.
    const std::vector<QString> Expected = {
        "Edit1",        "Edit2",        "Edit3",        "Edit4",         "Edit9",
        "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6",  "SpeedButton7",
        "SpeedButton8", "ComboBox1",    "SpeedButton9", "SpeedButton10", "ComboBox2",
        "Edit7",        "Edit8",        "Button2",      "Button1",       "PaintBox1",
        "SpeedButton1"};
    // The expected list ends with the button the walk started from, which proves that the chain
    // closes.
    EXPECT_EQ(TabWalk(Form1->SpeedButton1), Expected);
    // The side column's scroller is a container: it takes no focus.
    EXPECT_EQ(Control(Form1, "PageScroller1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(AccessibilityTest, TabWalksTheDialogsInReadingOrder) {
    OpenEditor();
    // No stop selected: the swatch is hidden, Delete gradient and Delete stop disabled.
    EXPECT_EQ(TabWalk(Form2->ListBox1), (std::vector<QString>{"Button1", "Edit1", "Button5",
                                                              "Button6", "Button7", "ListBox1"}));
    SelectInnerStop();
    // With an inner stop selected, Button8 is enabled and joins the walk before it returns to the
    // list. The swatch and the strip are still not Tab stops.
    EXPECT_EQ(TabWalk(Form2->ListBox1),
              (std::vector<QString>{"Button1", "Edit1", "Button5", "Button6", "Button7", "Button8",
                                    "ListBox1"}));
    Form2->hide();

    Activate(Form3);
    // The About window opens with OK focused, so that Enter still closes it.
    EXPECT_TRUE(Form3->Button1->hasFocus());
    EXPECT_EQ(TabWalk(Form3->Label5), (std::vector<QString>{"Label7", "Button1", "Label5"}));
}

// Tabs once from each control of Chain to the next and expects the next to look
// different once it has the focus.
void ExpectFocusShownAlong(const std::vector<QWidget*>& Chain) {
    // The first control only provides the starting point and is not compared. Callers therefore
    // repeat it at the end of Chain, where it is reached from another control and checked like the
    // rest.
    Chain.front()->setFocus(Qt::TabFocusReason);
    for (std::size_t I = 1; I < Chain.size(); ++I) {
        QWidget* Next = Chain[I];
        SCOPED_TRACE(Next->objectName().toStdString());
        // Taken before the Tab, while Next does not have the focus yet; the same widget is drawn
        // again afterwards, so the focus should be the only difference.
        const QImage Without = Look(Next);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Chain has to match the real Tab order. If the focus lands elsewhere the remaining steps
        // would compare the wrong widgets, so the helper stops.
        ASSERT_TRUE(Next->hasFocus());
        EXPECT_NE(Look(Next), Without);
    }
}

TEST_F(AccessibilityTest, EveryControlShowsFocusAndThePictureIsUntouchedWithout) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    std::vector<QWidget*> Chain;
    // SpeedButton2 is left out because it is disabled while no render runs, and Tab skips disabled
    // controls.
    for (const char* Name :
         {"SpeedButton1", "Edit1",        "Edit2",        "Edit3",        "Edit4",
          "Edit9",        "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6",
          "SpeedButton7", "SpeedButton8", "ComboBox1",    "SpeedButton9", "SpeedButton10",
          "ComboBox2",    "Edit7",        "Edit8",        "Button2",      "Button1",
          "PaintBox1",    "SpeedButton1"})
        Chain.push_back(Control(Form1, Name));
    // Moves the focus away from the picture first, so that the reference image holds no focus
    // mark.
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    const QImage Picture = Look(Form1->PaintBox1);
    ExpectFocusShownAlong(Chain);
    // Once the focus has left it, the picture shows its pixels untouched.
    EXPECT_EQ(Look(Form1->PaintBox1), Picture);

    OpenEditor();
    SelectInnerStop();
    ExpectFocusShownAlong({Form2->ListBox1, Form2->Button1, Form2->Edit1, Form2->Button5,
                           Form2->Button6, Form2->Button7, Form2->Button8, Form2->ListBox1});
    Form2->hide();

    Activate(Form3);
    ExpectFocusShownAlong({Form3->Button1, Form3->Label5, Form3->Label7, Form3->Button1});
}

TEST_F(AccessibilityTest, ThePictureTakesFocusByClick) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    const QImage Picture = Look(Form1->PaintBox1);
    // Puts the focus elsewhere, so that the check after the click proves the click moved it.
    Form1->Edit1->setFocus();
    // A right click is a drag that moves nothing: the same view renders again.
    QTest::mouseClick(Form1->PaintBox1, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(Form1->PaintBox1->hasFocus());
    // The click starts a new render; comparing before it ends could catch a half-drawn picture.
    ASSERT_TRUE(WaitForRenderEnd());
    // Focus taken by the mouse draws nothing over the picture; only the keyboard's does.
    EXPECT_EQ(Look(Form1->PaintBox1), Picture);
}

TEST_F(AccessibilityTest, EnterAndSpaceWorkFocusedControls) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    // The expected left edges follow from the range -2 to 2, which is 4 wide. Panning shifts it by
    // a fifth, 0.8, giving -1.2 or -2.8. Zooming in matches a width of 4 / 1.2 = 3.333 about the
    // centre 0, so the edge is -1.667; zooming out matches 4 * 1.2 = 4.8, so the edge is -2.4.
    const struct {
        QAbstractButton* Button;
        Qt::Key Key;
        const char* Edit1Text;
    } Cases[] = {
        {Form1->SpeedButton3, Qt::Key_Return, "-1.2"},
        {Form1->SpeedButton4, Qt::Key_Enter, "-2.8"},
        {Form1->SpeedButton7, Qt::Key_Space, "-1.66666666666667"},
        {Form1->SpeedButton8, Qt::Key_Return, "-2.4"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Button->objectName().toStdString());
        // Both edges are reset for each case, because the previous button has changed them and the
        // expected values hold only for -2 to 2.
        Form1->Edit1->setText("-2");
        Form1->Edit2->setText("2");
        Case.Button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Case.Button, Case.Key);
        EXPECT_EQ(Form1->Edit1->text().toStdString(), Case.Edit1Text);
    }
    Form1->Edit1->setText("-2");
    Form1->Edit2->setText("2");
    Form1->SpeedButton1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->SpeedButton1, Qt::Key_Return);
    EXPECT_TRUE(Form1->Rendering());
    ASSERT_TRUE(WaitForRenderEnd());

    OpenEditor();
    // Counted before the key press, so the check does not depend on how many stops the built-in
    // gradient has.
    const std::size_t Stops = EditorGradients[0].Positions.size();
    Form2->Button7->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form2->Button7, Qt::Key_Return);
    EXPECT_EQ(EditorGradients[0].Positions.size(), Stops + 1);
    SelectInnerStop();
    for (Qt::Key Key : {Qt::Key_Space, Qt::Key_Return}) {
        // The counter runs on across presses, so each key is judged by the increase from its own
        // starting value.
        const int Runs = ColorDialogRuns;
        Form2->Label4->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form2->Label4, Key);
        EXPECT_EQ(ColorDialogRuns, Runs + 1);
    }
    // Return on the swatch must stay with the swatch: passed on to the dialog, it could press a
    // default button and close the editor.
    EXPECT_TRUE(Form2->isVisible());
    Form2->hide();

    Activate(Form3);
    Form3->Label5->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form3->Label5, Qt::Key_Return);
    Form3->Label7->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form3->Label7, Qt::Key_Space);
    // Fatal, because the next lines index both entries. The order is that of the key presses: the
    // mail label first, then the web label.
    ASSERT_EQ(OpenedUrls.size(), 2);
    EXPECT_EQ(OpenedUrls[0].scheme(), "mailto");
    EXPECT_EQ(OpenedUrls[1].scheme(), "https");
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(AccessibilityTest, ArrowKeysSelectStopsOnTheStripAndWithAltAnywhere) {
    // Focus is a function, so the form's widget is looked up when the case runs. Without Alt the
    // arrows are tried only on the strip itself.
    const struct {
        const char* Name;
        QWidget* (*Focus)();
        Qt::KeyboardModifiers Modifiers;
    } Ways[] = {
        {"strip focused", [] { return static_cast<QWidget*>(Form2->PaintBox2); }, Qt::NoModifier},
        {"Alt on the list", [] { return static_cast<QWidget*>(Form2->ListBox1); }, Qt::AltModifier},
        {"Alt on the buttons", [] { return static_cast<QWidget*>(Form2->Button5); },
         Qt::AltModifier},
    };
    // One continuous sequence: each step starts from the stop the previous one selected. The first
    // Right goes from no selection to stop 0, and a key pressed at either end keeps the selection
    // there. Position is the stop's place in percent with two decimals, so 0.99 reads "99.00".
    // Inner is false for the first and last stop.
    const struct {
        Qt::Key Key;
        int Stop;
        const char* Position;
        bool Inner;
    } Steps[] = {
        {Qt::Key_Right, 0, "0.00", false},   {Qt::Key_Right, 1, "50.00", true},
        {Qt::Key_Right, 2, "99.00", true},   {Qt::Key_Right, 3, "100.00", false},
        {Qt::Key_Right, 3, "100.00", false}, {Qt::Key_Left, 2, "99.00", true},
        {Qt::Key_Home, 0, "0.00", false},    {Qt::Key_Left, 0, "0.00", false},
        {Qt::Key_End, 3, "100.00", false},
    };
    for (const auto& Way : Ways) {
        SCOPED_TRACE(Way.Name);
        OpenEditor(); // the first built-in gradient: stops at 0, 0.5, 0.99 and 1
        QWidget* Focus = Way.Focus();
        Focus->setFocus(Qt::OtherFocusReason);
        for (const auto& Step : Steps) {
            SCOPED_TRACE(Step.Stop);
            QTest::keyClick(Focus, Step.Key, Way.Modifiers);
            EXPECT_EQ(SelectedStop, Step.Stop);
            // Selecting by key must not leave a drag in progress, or later mouse movement could
            // shift the stop.
            EXPECT_FALSE(StopDragging);
            EXPECT_EQ(Form2->Edit1->text().toStdString(), Step.Position);
            // The end stops are fixed: their position cannot be edited and they cannot be deleted.
            EXPECT_EQ(Form2->Edit1->isReadOnly(), !Step.Inner);
            EXPECT_EQ(Form2->Button8->isEnabled(), Step.Inner);
        }
        // Keys never move a stop.
        EXPECT_EQ(EditorGradients[0].Positions, BuiltInGradients()[0].Positions);
    }
    Form2->hide();
}

// Thousands of stops, most markers under others: the keys walk exactly the stops that a
// click on their marker reaches, in order, passing over the covered ones.
TEST_F(AccessibilityTest, ArrowKeysPassOverCoveredMarkersAmongThousandsOfStops) {
    OpenEditor();
    // A reference into the editor's gradients, so changes reach the editor directly. OpenEditor
    // must not run again while it is in use, because it replaces them.
    TGrad& Many = EditorGradients[0];
    Many.Positions.clear();
    Many.Colors.clear();
    // 100 heaps of 30 stops, each heap within a pixel, the heaps 4 or 5 pixels apart.
    for (int Heap = 0; Heap < 100; ++Heap)
        for (int Stop = 0; Stop < 30; ++Stop) {
            // Heap 7, stop 12 lands at 0.07 + 0.00012 = 0.07012. A heap spans only 0.00029, far
            // less than the 0.01 to the next one, so the positions come out in ascending order.
            Many.Positions.push_back(Heap / 100.0L + Stop * 1E-5L);
            Many.Colors.push_back(0x808080);
        }
    // The closing stop at 1 brings the total to 100 * 30 + 1 = 3001.
    Many.Positions.push_back(1);
    Many.Colors.push_back(0x808080);
    // The gradient was changed behind the editor's back, so the click handler runs again to take
    // it up.
    Form2->ListBox1Click(nullptr);
    const int Count = static_cast<int>(Many.Positions.size());
    // The stop a key should select, by the definition: the first from From in Direction
    // that a click on its marker selects; none keeps the selection.
    auto Next = [&](int From, int Direction) {
        // A stop counts as reachable when converting its position to a pixel and looking up that
        // pixel gives the same stop back. A covered marker gives the index of another stop and is
        // passed over.
        for (int Stop = From; Stop >= 0 && Stop < Count; Stop += Direction)
            if (Form2->StopAtX(Form2->StopToX(Many.Positions[static_cast<std::size_t>(Stop)])) ==
                Stop)
                return Stop;
        return SelectedStop;
    };
    Form2->PaintBox2->setFocus(Qt::OtherFocusReason);
    int Reached = 0;
    // The 100 heaps and the closing stop make 101 groups, so 110 presses leave some to spare, for
    // a heap with more than one reachable marker or for pressing on at the end.
    for (int Step = 0; Step < 110; ++Step) {
        SCOPED_TRACE(Step);
        // Worked out before the key press, since Next falls back on the current selection. The max
        // turns any negative "none selected" value into a start at stop 0.
        const int Expected = Next(std::max(SelectedStop + 1, 0), +1);
        QTest::keyClick(Form2->PaintBox2, Qt::Key_Right);
        ASSERT_EQ(SelectedStop, Expected);
        Reached = std::max(Reached, SelectedStop);
    }
    EXPECT_EQ(Reached, Count - 1);
    for (int Step = 0; Step < 30; ++Step) {
        SCOPED_TRACE(Step);
        const int Expected = Next(std::max(SelectedStop - 1, 0), -1);
        QTest::keyClick(Form2->PaintBox2, Qt::Key_Left);
        ASSERT_EQ(SelectedStop, Expected);
    }
    // Here the bound is 3001 - 750 = 2251. Stepping one stop at a time, 30 presses from 3000 would
    // get only to 2970, so passing the bound shows that whole heaps of covered markers are
    // skipped.
    EXPECT_LT(SelectedStop, Count - 30 * 25);
    QTest::keyClick(Form2->PaintBox2, Qt::Key_End);
    EXPECT_EQ(SelectedStop, Count - 1);
    QTest::keyClick(Form2->PaintBox2, Qt::Key_Home);
    EXPECT_EQ(SelectedStop, 0);
    Form2->hide();
}

TEST_F(AccessibilityTest, AltCRecoloursTheSelectedStopFromAnywhereInTheEditor) {
    OpenEditor();
    Form2->ListBox1->setFocus(Qt::OtherFocusReason);
    // The baseline for both checks below: unchanged while no stop is selected, one higher after
    // the stop is recoloured.
    int Runs = ColorDialogRuns;
    QTest::keyClick(Form2->ListBox1, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(ColorDialogRuns, Runs) << "no stop selected, nothing to recolour";
    SelectInnerStop();
    // Moves the focus to a button, away from the strip and the swatch, to show that the shortcut
    // works from there as well.
    Form2->Button7->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Form2->Button7, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(ColorDialogRuns, Runs + 1);
    EXPECT_FALSE(Form2->PaintBox2->accessibleDescription().isEmpty());
    EXPECT_FALSE(Form2->Label4->accessibleDescription().isEmpty());
    Form2->hide();
}

TEST_F(AccessibilityTest, AltDownOpensTheComboBoxes) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    for (QComboBox* Box : {Form1->ComboBox1, Form1->ComboBox2}) {
        SCOPED_TRACE(Box->objectName().toStdString());
        Box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Box, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([Box] { return Box->view()->isVisible(); }, 5000));
        // An open popup takes the keyboard, so it is closed before the next box gets its key.
        Box->hidePopup();
    }
}

TEST_F(AccessibilityTest, StartAndStopReportTheirStateAndKeepTheKeyboard) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_FALSE(Disabled(Form1->SpeedButton1));
    EXPECT_TRUE(Disabled(Form1->SpeedButton2));

    Form1->SpeedButton1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->SpeedButton1, Qt::Key_Space);
    // Has to hold before the checks below, which describe the state during a render: Start
    // disabled, Stop enabled and focused.
    ASSERT_TRUE(Form1->Rendering());
    EXPECT_TRUE(Disabled(Form1->SpeedButton1));
    EXPECT_FALSE(Disabled(Form1->SpeedButton2));
    // The keyboard moves on to Stop, not to whatever follows the disabled Start.
    EXPECT_TRUE(Form1->SpeedButton2->hasFocus());

    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_FALSE(Disabled(Form1->SpeedButton1));
    EXPECT_TRUE(Disabled(Form1->SpeedButton2));
    // When the render ends Stop is disabled again, and the focus goes back to Start, so a keyboard
    // user can start the next one at once.
    EXPECT_TRUE(Form1->SpeedButton1->hasFocus());

    // A render started from elsewhere leaves the focus where it is.
    Form1->Edit9->setFocus(Qt::TabFocusReason);
    // Calls the handler directly while Edit9 has the focus, so the render starts without Start
    // ever being focused.
    Form1->SpeedButton1Click(nullptr);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_TRUE(Form1->Edit9->hasFocus());
}

TEST_F(AccessibilityTest, ProgressBarValueFollowsARender) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    QAccessibleInterface* Bar = QAccessible::queryAccessibleInterface(Form1->ProgressBar1);
    ASSERT_NE(Bar, nullptr);
    QAccessibleValueInterface* Value = Bar->valueInterface();
    ASSERT_NE(Value, nullptr);
    EXPECT_EQ(Value->currentValue().toInt(), 0);

    std::vector<std::pair<int, int>> Seen; // bar position, accessible value
    // The accessible value is read inside the signal, so both numbers of a pair belong to the same
    // moment.
    QObject::connect(
        Form1->ProgressBar1, &QProgressBar::valueChanged, Form1->ProgressBar1,
        [&](int Position) { Seen.emplace_back(Position, Value->currentValue().toInt()); });
    Form1->SpeedButton1->click();
    EXPECT_EQ(Value->maximumValue().toInt(), Form1->PaintBox1->height());
    ASSERT_TRUE(WaitForRenderEnd());
    // A render has to produce at least two changes: up to the full height and back to 0.
    ASSERT_GE(Seen.size(), 2u);
    int Highest = 0;
    for (const auto& [Position, Accessible] : Seen) {
        EXPECT_EQ(Accessible, Position);
        Highest = std::max(Highest, Position);
    }
    // The bar must have reached the picture's height at some point, although by now it stands at 0
    // again.
    EXPECT_EQ(Highest, Form1->PaintBox1->height());
    EXPECT_EQ(Value->currentValue().toInt(), 0);
}

TEST_F(AccessibilityTest, ErrorBoxIsAnAlertOwnedByItsWindow) {
    Activate(Form1);
    ASSERT_TRUE(WaitForRenderEnd());
    // Puts the real message box function into the seam, since this test needs an actual
    // QMessageBox to inspect.
    ShowErrorBoxSeam = ShowErrorBox;
    Form1->Edit1->setText("abc");
    // The properties are copied while the box is shown, because it may no longer exist when they
    // are compared.
    struct {
        bool Seen = false;
        QWidget* Parent = nullptr;
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QAccessible::Role Role = QAccessible::NoRole;
    } Box;
    // Must be in place before the click below, whose result is checked as soon as it returns.
    // Pressing OK from here closes the box without a person.
    TMessageBoxWatch Watch([&](QMessageBox* Shown) {
        Box.Seen = true;
        Box.Parent = Shown->parentWidget();
        Box.Title = Shown->windowTitle();
        Box.Text = Shown->text();
        Box.Icon = Shown->icon();
        Box.Role = QAccessible::queryAccessibleInterface(Shown)->role();
        Shown->button(QMessageBox::Ok)->click();
    });
    Form1->SpeedButton1->click();
    ASSERT_TRUE(Box.Seen);
    EXPECT_EQ(Box.Parent, Form1);
    EXPECT_EQ(Box.Title, "Spiralux Tessen");
    EXPECT_EQ(Box.Text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(Box.Icon, QMessageBox::Critical);
    EXPECT_EQ(Box.Role, QAccessible::AlertMessage);

    // An error from outside any window's handler still gets a parent: the active window.
    QWidget* Parent = nullptr;
    // Replaces the box with a recorder of the owner it is given, so nothing is shown this time.
    ShowErrorBoxSeam = [&Parent](QWidget* Owner, const QString&) { Parent = Owner; };
    ShowErrorMessage(nullptr, "Out of memory");
    EXPECT_EQ(Parent, Form1);
}

TEST_F(AccessibilityTest, GradientStripsAreNamedByTheirNumber) {
    // The picker and the editor's list rebuild their items; the numbers follow.
    for (int Count : {3, 2}) {
        SCOPED_TRACE(Count);
        Form1->ComboBox1->clear();
        Form2->ListBox1->clear();
        for (int I = 0; I < Count; ++I) {
            Form1->ComboBox1->addItem(QString());
            Form2->ListBox1->addItem(QString());
        }
        for (int I = 0; I < Count; ++I) {
            const QString Name = QStringLiteral("Gradient %1").arg(I + 1);
            EXPECT_EQ(Form1->ComboBox1->itemData(I, Qt::AccessibleTextRole).toString(), Name);
            EXPECT_EQ(Form2->ListBox1->item(I)->data(Qt::AccessibleTextRole).toString(), Name);
            // The visible text has to stay empty: the number is offered under the accessible role
            // only.
            EXPECT_TRUE(Form1->ComboBox1->itemText(I).isEmpty());
            EXPECT_TRUE(Form2->ListBox1->item(I)->text().isEmpty());
        }
    }
    // takeItem hands ownership to the caller, hence the delete. The item that was "Gradient 2"
    // moves up to row 0 and must now answer "Gradient 1".
    delete Form2->ListBox1->takeItem(0);
    EXPECT_EQ(Form2->ListBox1->item(0)->data(Qt::AccessibleTextRole).toString(), "Gradient 1");
}

TEST(ArrowButtonNames, AButtonShowingOnlyAnArrowIsNamedAfterIt) {
    QWidget Window;
    // Text is the button's own text, Given an accessible name set beforehand, Name the expected
    // result. A given name is kept, and a button with a text or without an arrow is left unnamed.
    const struct {
        Qt::ArrowType Arrow;
        const char* Text;
        const char* Given;
        const char* Name;
    } Cases[] = {
        {Qt::UpArrow, "", "", "Scroll up"},
        {Qt::DownArrow, "", "", "Scroll down"},
        {Qt::LeftArrow, "", "", "Scroll left"},
        {Qt::RightArrow, "", "", "Scroll right"},
        {Qt::UpArrow, "", "Earlier", "Earlier"},
        {Qt::DownArrow, "More", "", ""},
        {Qt::NoArrow, "", "", ""},
    };
    // Filled in the order of Cases, so one index serves both in the checks. The buttons belong to
    // Window and are deleted with it.
    std::vector<QToolButton*> Buttons;
    for (const auto& Case : Cases) {
        auto* Button = new QToolButton(&Window);
        Button->setArrowType(Case.Arrow);
        Button->setText(QString::fromLatin1(Case.Text));
        Button->setAccessibleName(QString::fromLatin1(Case.Given));
        Buttons.push_back(Button);
    }
    NameArrowButtons(&Window);
    for (std::size_t I = 0; I < Buttons.size(); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Buttons[I]->accessibleName().toStdString(), Cases[I].Name);
    }
}

TEST_F(AccessibilityTest, TooltipsAreTheAccessibleDescriptions) {
    for (const TWindowNames& Window : WindowNames()) {
        SCOPED_TRACE(Window.Window);
        for (QWidget* Widget : OwnWidgets(Window.Form())) {
            // Only widgets with a tooltip are compared; a description without a tooltip is
            // allowed.
            if (!Widget->toolTip().isEmpty()) {
                EXPECT_EQ(Widget->accessibleDescription(), Widget->toolTip())
                    << Widget->objectName().toStdString();
            }
        }
    }
    // A tooltip set or changed later is followed.
    for (QWidget* Widget :
         std::vector<QWidget*>{Form1->SpeedButton3, Form2->PaintBox2, Form3->Label7}) {
        SCOPED_TRACE(Widget->objectName().toStdString());
        // Two tips in a row, so that both setting a tooltip and replacing one are covered. The
        // result is read through the interface, right after the change.
        for (const QString& Tip : {QStringLiteral("First tip"), QStringLiteral("Second tip")}) {
            Widget->setToolTip(Tip);
            EXPECT_EQ(AccessibleText(Widget, QAccessible::Description), Tip);
        }
    }
}
