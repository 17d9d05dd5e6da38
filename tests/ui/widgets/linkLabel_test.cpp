// A link label clicks at every left release over it; one that acts as a button clicks
// only after a left press on itself, once for a double click, and keeps its presses
// from its parent. Both report enter, leave, presses and releases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "ui/widgets/linkLabel.h"

namespace {

// Notes the presses that reach it from its children.
class TParent : public QWidget {
  public:
    int Presses = 0;

  protected:
    void mousePressEvent(QMouseEvent* Event) override {
        ++Presses;
        Event->ignore();
    }
};

struct TStep {
    QEvent::Type Type;
    Qt::MouseButton Button;
    QPoint At;
};

void Send(QWidget* Target, const TStep& Step) {
    const Qt::MouseButtons Held =
        Step.Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Step.Button);
    QMouseEvent Event(Step.Type, QPointF(Step.At), QPointF(Target->mapToGlobal(Step.At)),
                      Step.Button, Held, Qt::NoModifier);
    QApplication::sendEvent(Target, &Event);
}

TEST(LinkLabel, ClicksAsALinkOrAsAButton) {
    constexpr auto Press = QEvent::MouseButtonPress;
    constexpr auto Double = QEvent::MouseButtonDblClick;
    constexpr auto Release = QEvent::MouseButtonRelease;
    const QPoint In(5, 5), Out(500, 5);
    struct TCase {
        const char* Name;
        std::vector<TStep> Steps;
        int LinkClicks, ButtonClicks;
    };
    const TCase Cases[] = {
        {"a left click", {{Press, Qt::LeftButton, In}, {Release, Qt::LeftButton, In}}, 1, 1},
        {"a right click", {{Press, Qt::RightButton, In}, {Release, Qt::RightButton, In}}, 0, 0},
        {"a double click",
         {{Press, Qt::LeftButton, In},
          {Release, Qt::LeftButton, In},
          {Double, Qt::LeftButton, In},
          {Release, Qt::LeftButton, In}},
         2,
         1},
        {"a release with no press", {{Release, Qt::LeftButton, In}}, 1, 0},
        {"a press, released outside",
         {{Press, Qt::LeftButton, In}, {Release, Qt::LeftButton, Out}},
         0,
         0},
        {"a right press, then a left release",
         {{Press, Qt::RightButton, In}, {Release, Qt::LeftButton, In}},
         1,
         0},
    };
    for (const bool AsButton : {false, true}) {
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (AsButton ? " on a button" : " on a link"));
            TParent Parent;
            auto* Label = new TLinkLabel(QStringLiteral("label"), &Parent);
            Label->setGeometry(0, 0, 100, 20);
            Label->ActsAsButton = AsButton;
            int Clicks = 0, Downs = 0, Ups = 0, Presses = 0;
            std::vector<std::string> Order;
            Label->OnClick = [&] {
                ++Clicks;
                Order.push_back("click");
            };
            Label->OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
                ++Downs;
                EXPECT_EQ(QPoint(X, Y), In);
            };
            Label->OnMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                ++Ups;
                Order.push_back("up");
            };
            for (const TStep& Step : Case.Steps) {
                Send(Label, Step);
                Presses += Step.Type != Release;
            }
            EXPECT_EQ(Clicks, AsButton ? Case.ButtonClicks : Case.LinkClicks);
            EXPECT_EQ(Downs, Presses);
            EXPECT_EQ(Ups, static_cast<int>(Case.Steps.size()) - Presses);
            // The click comes before the release handler.
            if (Clicks > 0) {
                EXPECT_EQ(Order.front(), "click");
            }
            // A link passes its presses on; a button keeps them.
            EXPECT_EQ(Parent.Presses, AsButton ? 0 : Presses);
        }
    }
}

TEST(LinkLabel, ReportsThePointerEnteringAndLeaving) {
    TLinkLabel Label(QStringLiteral("label"), nullptr);
    int Enters = 0, Leaves = 0;
    Label.OnMouseEnter = [&] { ++Enters; };
    Label.OnMouseLeave = [&] { ++Leaves; };
    QEnterEvent Enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&Label, &Enter);
    EXPECT_EQ(Enters, 1);
    EXPECT_EQ(Leaves, 0);
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(&Label, &Leave);
    EXPECT_EQ(Leaves, 1);
}

} // namespace
