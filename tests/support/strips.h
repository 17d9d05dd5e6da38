#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>

#include "engine/rows/gradient.h"
#include "ui/grad/frGrad.h"

// Checks that item Index of View shows Grad as a colour strip across the whole visible
// width: its start in the first column, its end (t = 1) in the last, and the colour of its
// place every Step columns in between.
inline void ExpectWholeStrip(QAbstractItemView* View, int Index, const TGrad& Grad, int Step) {
    SCOPED_TRACE(Index);
    const QImage Shown = View->viewport()->grab().toImage();
    const int Last = View->viewport()->width() - 1;
    const QRect Item = View->visualRect(View->model()->index(Index, 0));
    const int Row = Item.center().y();
    EXPECT_EQ(TColorOf(Shown.pixelColor(Last, Row)), GradColor(Grad, 1.0L));
    EXPECT_EQ(TColorOf(Shown.pixelColor(0, Row)), GradColor(Grad, 0.0L));
    const long double S = 1.0L / Item.width();
    for (int X = Item.left(); X <= Last; X += Step)
        EXPECT_EQ(TColorOf(Shown.pixelColor(X, Row)), GradColor(Grad, (X - Item.left()) * S)) << X;
}
