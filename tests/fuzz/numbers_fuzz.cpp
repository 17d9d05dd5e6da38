// Fuzz target for the number texts of the edit boxes. Every input is read as a text
// (StrToFloat and StrToInt must either convert it or refuse it with EConvertError), and
// its first ten bytes as an 80-bit value whose text must read back within the 15
// significant digits that FormatCoordinate writes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/numbers.h"

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Text, long double Value) {
    std::fprintf(stderr, "%s: text '%s', value %.20Lg\n", What, Text.c_str(), Value);
    std::abort();
}

// The text of a finite value reads back to a value whose own text is the same, and
// differs from the original by at most half a unit in the 15th significant digit, plus
// the rounding of the text's own value to 80 bits.
void CheckRoundTrip(long double Value) {
    if (!std::isfinite(Value)) return;
    const std::string Text = FormatCoordinate(Value);
    long double Back = 0;
    try {
        Back = StrToFloat(Text);
    } catch (const EConvertError&) {
        Fail("FormatCoordinate wrote an unreadable text", Text, Value);
    }
    if (FormatCoordinate(Back) != Text) Fail("text does not read back to itself", Text, Value);
    const long double Error = std::fabs(Back - Value);
    const long double Ulp = std::fabs(std::nextafter(Back, 0.0L) - Back);
    if (Error > std::fabs(Value) * 5e-15L + Ulp && Error > 0x1p-16445L)
        Fail("text is not within 15 digits of the value", Text, Value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    SetDecimalSeparator(Size > 0 && (Data[0] & 1) ? "," : ".");
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    try {
        CheckRoundTrip(StrToFloat(Text));
    } catch (const EConvertError&) {
    }
    try {
        const std::int32_t Value = StrToInt(Text);
        if (StrToInt(std::to_string(Value)) != Value) Fail("integer round trip", Text, Value);
    } catch (const EConvertError&) {
    }
    if (Size >= 10) {
        long double Value = 0;
        std::memcpy(&Value, Data, 10);
        CheckRoundTrip(Value);
    }
    return 0;
}
