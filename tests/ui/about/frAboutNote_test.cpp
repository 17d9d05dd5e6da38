// The About window's note keeps the same margin from both edges of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>

#include "tests/support/fixture.h"
#include "ui/about/frAbout.h"
#include "ui/widgets/panel.h"

namespace {

using AboutNoteTest = UiTest;

TEST_F(AboutNoteTest, TheNoteHasEqualMarginsLeftAndRight) {
    Form3->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    QLabel* Note = Form3->Label8;
    // The text column, in window coordinates: 8 pixels from each edge, as the frame of
    // the slideshow above it.
    const QRect Column(Note->mapTo(Form3, Note->contentsRect().topLeft()),
                       Note->contentsRect().size());
    EXPECT_EQ(Column.left(), 8);
    EXPECT_EQ(Form3->width() - 1 - Column.right(), 8);
    EXPECT_EQ(Column.left(), Form3->Panel1->geometry().left());
    EXPECT_EQ(Column.right(), Form3->Panel1->geometry().right());
    // The whole note still fits its label.
    EXPECT_LE(Note->heightForWidth(Note->width()), Note->height());

    // On screen: the ink of the note starts at the column's left edge, and no line
    // runs into the right margin.
    const QImage Shot = Form3->grab().toImage();
    const QRgb Back = Shot.pixel(2, Note->y() + 2);
    int Left = Shot.width(), Right = -1;
    for (int Y = Note->y(); Y < Note->y() + Note->height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            if (Shot.pixel(X, Y) != Back) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
            }
    ASSERT_GE(Right, Left);
    EXPECT_GE(Left, 8);
    EXPECT_LE(Left, 9);
    EXPECT_GE(Shot.width() - 1 - Right, 8);
    Form3->hide();
}

} // namespace
