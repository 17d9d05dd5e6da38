/*
 * Checks how ConnectGuarded joins a button's signal or a paint box's callback to a handler. Member
 * handlers of the window get the sender first and then the arguments, while a lambda gets the
 * arguments alone. An exception from a handler ends up as a text in ErrorBoxes instead of leaving
 * the click.
 */
#include "ui/common/guarded.h"

#include <QPushButton>
#include <QWidget>

#include <stdexcept>
#include <vector>

#include "tests/support/fixture.h"
#include "ui/widgets/paintBox.h"

namespace {

// A window with handlers that note their sender and arguments, or fail.
class TWindow : public QWidget {
  public:
    // A click has no position, so 0 stands in for X.
    void Clicked(QObject* Sender) { Calls.push_back({Sender, 0}); }
    void Pressed(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int) {
        Calls.push_back({Sender, X});
    }
    void Fails(QObject*) { throw std::runtime_error("Cannot click"); }
    void RunsOutOfMemory(QObject*) { throw std::bad_alloc(); }

    struct TCall {
        QObject* Sender;
        int X;
        // Lets the tests compare whole vectors of calls, and so their number and order too.
        bool operator==(const TCall&) const = default;
    };
    std::vector<TCall> Calls;
};

using ConnectGuardedTest = UiTest;

TEST_F(ConnectGuardedTest, AMemberHandlerOfASignalGetsTheSender) {
    TWindow Window;
    auto* Button = new QPushButton(&Window);
    ConnectGuarded(Button, &QPushButton::clicked, &Window, &TWindow::Clicked);
    Button->click();
    EXPECT_EQ(Window.Calls, (std::vector<TWindow::TCall>{{Button, 0}}));
}

TEST_F(ConnectGuardedTest, AMemberHandlerOfACallbackGetsTheSenderAndTheArguments) {
    TWindow Window;
    auto* Box = new TPaintBox(&Window);
    ConnectGuarded(Box, &TPaintBox::OnMouseDown, &Window, &TWindow::Pressed);
    // Calls the field as the paint box would. Pressed notes only X, so 7 is recorded and 9 is not.
    Box->OnMouseDown(Qt::LeftButton, {}, 7, 9);
    EXPECT_EQ(Window.Calls, (std::vector<TWindow::TCall>{{Box, 7}}));
}

TEST_F(ConnectGuardedTest, AnyCallableGetsTheCallbacksArgumentsAlone) {
    TWindow Window;
    auto* Box = new TPaintBox(&Window);
    std::vector<int> Ys;
    ConnectGuarded(Box, &TPaintBox::OnMouseMove, &Window,
                   [&](Qt::KeyboardModifiers, int, int Y) { Ys.push_back(Y); });
    Box->OnMouseMove({}, 3, 4);
    EXPECT_EQ(Ys, std::vector<int>{4});
}

TEST_F(ConnectGuardedTest, ErrorsOfTheHandlersBecomeErrorBoxes) {
    TWindow Window;
    auto* Fails = new QPushButton(&Window);
    auto* Full = new QPushButton(&Window);
    ConnectGuarded(Fails, &QPushButton::clicked, &Window, &TWindow::Fails);
    ConnectGuarded(Full, &QPushButton::clicked, &Window, &TWindow::RunsOutOfMemory);
    Fails->click();
    Full->click();
    // The exception's own text gets a full stop, while bad_alloc is reported with a fixed message.
    // The order is that of the clicks.
    EXPECT_EQ(ErrorBoxes,
              (QStringList{QStringLiteral("Cannot click."), QStringLiteral("Out of memory.")}));
}

} // namespace
