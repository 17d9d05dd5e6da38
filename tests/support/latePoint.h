#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/formulas/formulaCatalogue.h"
#include "reference/literalFormulas.h"
#include "tests/support/sameBits.h"

// A point whose orbit takes a long time to settle or escape, for one formula of the
// catalogue (its place in the list) at limit N.
struct TLatePoint {
    const char* Name;
    int Formula;
    std::uint32_t N;
    long double X, Y, X0, Y0;
};

inline void PrintTo(const TLatePoint& P, std::ostream* Out) {
    *Out << P.Name;
}

// Whether the engine's routine gives the literal routine's result at P, bit for bit.
inline testing::AssertionResult GivesTheLiteralResult(const TLatePoint& P) {
    const auto f = static_cast<std::size_t>(P.Formula);
    const long double A = Formulas[f](P.N, P.X, P.Y, P.X0, P.Y0);
    const long double B = Literal::Formulas[f](P.N, P.X, P.Y, P.X0, P.Y0);
    if (SameBits(A, B)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << static_cast<double>(A) << " against " << static_cast<double>(B);
}

// The test name of a table entry.
inline std::string LatePointName(const testing::TestParamInfo<TLatePoint>& I) {
    return I.param.Name;
}
