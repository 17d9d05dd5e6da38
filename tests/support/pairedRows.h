#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/rows/renderRow.h"
#include "engine/rows/renderTables.h"
#include "platform/fpu.h"
#include "tests/support/literalRow.h"

// One way of computing row 0 of a job two pixels at a time, named for the failure's trace.
struct TPairedWay {
    const char* Name;
    std::function<TRowOut(const TRowJob&)> Row;
};

// Every way, and RenderRow, gives the row Want: with the x of every column worked out
// pixel by pixel, from a table of them all (the lanes then take their next columns inside
// the loop), and from a table of the first third.
inline void ExpectEveryWayGives(const TRowJob& J, const TRowOut& Want,
                                const std::vector<TPairedWay>& Ways, std::uint32_t Untouched) {
    std::vector<long double> ColumnX;
    std::feclearexcept(FpuFaultFlags);
    const std::int32_t Mapped = MapColumns(J, ColumnX);
    std::feclearexcept(FpuFaultFlags);
    for (const std::int32_t Columns : {0, Mapped, Mapped / 3}) {
        SCOPED_TRACE(testing::Message() << Columns << " columns mapped ahead");
        TRowJob WithTable = J;
        WithTable.ColumnX = Columns > 0 ? ColumnX.data() : nullptr;
        WithTable.ColumnsMapped = Columns;
        for (const TPairedWay& Way : Ways) {
            SCOPED_TRACE(Way.Name);
            const TRowOut Got = Way.Row(WithTable);
            EXPECT_EQ(Got.Stored, Want.Stored);
            EXPECT_EQ(Got.Pixels, Want.Pixels);
        }
        std::vector<std::uint32_t> Row(static_cast<std::size_t>(J.Width), Untouched);
        EXPECT_EQ(RenderRow(WithTable, 0, Row.data()), Want.Stored);
        EXPECT_EQ(Row, Want.Pixels);
    }
}
