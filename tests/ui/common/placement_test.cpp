#include "ui/common/placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <ostream>

namespace {

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Sizes below zero are that much smaller than the area, sizes from Beyond on that much
// larger, whatever the screen; Far places a window's far edge on the area's far edge.
constexpr int Far = 1 << 20;
constexpr int Beyond = 1 << 19;

// A window of Size (its minimum too, so that it cannot shrink below it) at Offset from
// the available area's top-left corner, fitted in; where it must land, as an offset.
struct TPlacement {
    const char* Name;
    QSize Size;
    QPoint Offset;
    bool MayShrink;
    QPoint Expected;
};

void PrintTo(const TPlacement& P, std::ostream* Out) {
    *Out << P.Name;
}

class PlacementCase : public testing::TestWithParam<TPlacement> {};

TEST_P(PlacementCase, LandsWhereItsTitleBarShows) {
    const TPlacement& P = GetParam();
    const QRect Room = Area();
    const auto Side = [](int S, int Length) {
        return S < 0 ? Length + S : S >= Beyond ? Length + S - Beyond : S;
    };
    const auto Resolve = [&](QSize S) {
        return QSize(Side(S.width(), Room.width()), Side(S.height(), Room.height()));
    };
    const auto Place = [&](QPoint Q, QSize S) {
        return QPoint(Q.x() == Far ? Room.width() - S.width() : Q.x(),
                      Q.y() == Far ? Room.height() - S.height() : Q.y());
    };
    QWidget Window;
    Window.winId(); // the frame is known from here on, and move places it
    const QSize Size = Resolve(P.Size);
    Window.setMinimumSize(Size);
    Window.resize(Size);
    Window.move(Room.topLeft() + P.Offset);
    FitIntoAvailableArea(&Window, P.MayShrink);
    // Where the compositor places windows (Wayland), only the size is the program's.
    if (PlatformPlacesWindows()) {
        EXPECT_EQ(Window.frameGeometry().topLeft(),
                  Room.topLeft() + Place(P.Expected, Window.frameGeometry().size()));
    }
    EXPECT_EQ(Window.size(), Size);
}

const TPlacement Placements[] = {
    {"LargerBothWaysGoesToTheTopLeft", {Beyond + 800, Beyond + 500}, {300, 200}, false, {0, 0}},
    {"LargerBothWaysAndUnshrinkable", {Beyond + 800, Beyond + 500}, {300, 200}, true, {0, 0}},
    {"LargerBothWaysFromAboveTheArea", {Beyond + 800, Beyond + 500}, {-500, -400}, false, {0, 0}},
    {"WiderKeepsItsHeightPlace", {Beyond + 300, 100}, {250, 120}, false, {0, 120}},
    {"TallerKeepsItsWidthPlace", {100, Beyond + 200}, {70, 300}, false, {70, 0}},
    {"InsideStaysPut", {-300, -200}, {40, 30}, false, {40, 30}},
    {"PastTheFarEdgesComesBack", {-300, -200}, {900, 800}, false, {Far, Far}},
    {"AboveAndLeftComesBack", {-300, -200}, {-60, -90}, false, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, PlacementCase, testing::ValuesIn(Placements),
                         [](const testing::TestParamInfo<TPlacement>& I) { return I.param.Name; });

} // namespace
