#include "platform/numbers.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>

namespace {

// The "C" locale as an object, so that conversions never depend on the process-wide
// locale the windowing toolkit installs (its LC_NUMERIC may use a comma).
locale_t CLocale() {
    static const locale_t Locale = [] {
        locale_t Created = newlocale(LC_ALL_MASK, "C", locale_t(0));
        if (Created == locale_t(0)) throw std::bad_alloc();
        return Created;
    }();
    return Locale;
}

// Makes the "C" locale the calling thread's locale for the lifetime of the object.
class ScopedCLocale {
  public:
    ScopedCLocale() : FPrevious(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(FPrevious); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

  private:
    locale_t FPrevious;
};

// Callers check the floating-point status flags around their own arithmetic; the C
// library's conversions raise overflow, underflow and inexact on their own, which must
// not leak into those checks.
class KeptFpuFlags {
  public:
    KeptFpuFlags() { std::fegetexceptflag(&FFlags, FE_ALL_EXCEPT); }
    ~KeptFpuFlags() { std::fesetexceptflag(&FFlags, FE_ALL_EXCEPT); }
    KeptFpuFlags(const KeptFpuFlags&) = delete;
    KeptFpuFlags& operator=(const KeptFpuFlags&) = delete;

  private:
    std::fexcept_t FFlags;
};

std::mutex SeparatorMutex;
std::optional<std::string> Separator; // guarded by SeparatorMutex

std::string EnvironmentSeparator() {
    locale_t Locale = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (Locale == locale_t(0)) return ".";
    const char* Radix = nl_langinfo_l(RADIXCHAR, Locale);
    std::string Result = (Radix != nullptr && *Radix != '\0') ? Radix : ".";
    freelocale(Locale);
    return Result;
}

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

std::string_view TrimBlanks(std::string_view S) {
    while (!S.empty() && IsBlank(S.front()))
        S.remove_prefix(1);
    while (!S.empty() && IsBlank(S.back()))
        S.remove_suffix(1);
    return S;
}

// Moves a leading '+' or '-' of S to Out.
void TakeSign(std::string_view& S, std::string& Out) {
    if (S.empty() || (S.front() != '+' && S.front() != '-')) return;
    Out += S.front();
    S.remove_prefix(1);
}

// Moves the decimal digits at the front of S to Out and returns how many there were.
std::size_t TakeDigits(std::string_view& S, std::string& Out) {
    std::size_t Count = 0;
    while (Count < S.size() && IsDigit(S[Count]))
        ++Count;
    Out.append(S.substr(0, Count));
    S.remove_prefix(Count);
    return Count;
}

// Rewrites a number in the user's notation in the syntax strtold reads in the "C"
// locale; nullopt when Text is not such a number.
std::optional<std::string> ToCSyntax(std::string_view Text, const std::string& Sep) {
    std::string Out;
    std::string_view S = TrimBlanks(Text);
    TakeSign(S, Out);
    std::size_t Digits = TakeDigits(S, Out);
    if (S.starts_with(Sep)) {
        S.remove_prefix(Sep.size());
        Out += '.';
        Digits += TakeDigits(S, Out);
    }
    if (Digits == 0) return std::nullopt;
    if (!S.empty() && (S.front() == 'e' || S.front() == 'E')) {
        S.remove_prefix(1);
        Out += 'e';
        TakeSign(S, Out);
        if (TakeDigits(S, Out) == 0) return std::nullopt;
    }
    if (!S.empty()) return std::nullopt;
    return Out;
}

[[noreturn]] void ThrowNotFloat(const std::string& Text) {
    throw EConvertError("'" + Text + "' is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(const std::string& Text) {
    throw EConvertError("'" + Text + "' is not a valid integer value");
}

// A value rounded to 15 significant digits: 0.Digits x 10^Exponent, no trailing zeros
// in Digits; zero has no digits and exponent 0.
struct Decimal15 {
    std::string Digits;
    int Exponent = 0;
};

Decimal15 RoundTo15(long double Value) {
    // glibc prints the exact binary value correctly rounded, e.g. "-1.23456789012346e+17".
    char Buffer[64];
    {
        ScopedCLocale Scope;
        KeptFpuFlags Flags;
        std::snprintf(Buffer, sizeof Buffer, "%.14Le", Value);
    }
    std::string_view S(Buffer);
    std::size_t Mark = S.find('e');
    Decimal15 Result;
    for (char C : S.substr(0, Mark))
        if (IsDigit(C)) Result.Digits += C;
    int PrintedExponent = 0;
    std::string_view Exponent = S.substr(Mark + 1);
    if (Exponent.front() == '+') Exponent.remove_prefix(1);
    std::from_chars(Exponent.data(), Exponent.data() + Exponent.size(), PrintedExponent);
    std::size_t Last = Result.Digits.find_last_not_of('0');
    Result.Digits.resize(Last == std::string::npos ? 0 : Last + 1);
    Result.Exponent = Result.Digits.empty() ? 0 : PrintedExponent + 1;
    return Result;
}

std::string ScientificText(const Decimal15& D, const std::string& Sep) {
    std::string Text(1, D.Digits[0]);
    if (D.Digits.size() > 1) Text += Sep + D.Digits.substr(1);
    return Text + "E" + std::to_string(D.Exponent - 1);
}

std::string FixedText(const Decimal15& D, const std::string& Sep) {
    const std::size_t N = D.Digits.size();
    if (D.Exponent <= 0) {
        if (N == 0) return "0";
        return "0" + Sep + std::string(std::size_t(-D.Exponent), '0') + D.Digits;
    }
    const std::size_t E = std::size_t(D.Exponent);
    if (N <= E) return D.Digits + std::string(E - N, '0');
    return D.Digits.substr(0, E) + Sep + D.Digits.substr(E);
}

// Raw bytes can hold encodings the FPU never produces (pseudo-denormals, unnormals,
// pseudo-infinities), which the C library prints wrongly. Adding zero makes the FPU
// turn them into the value it reads them as, or into NaN.
long double Canonical(long double Value) {
    KeptFpuFlags Flags;
    return Value + 0.0L;
}

std::string NonFiniteText(long double Value) {
    if (std::isnan(Value)) return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

} // namespace

// Values too small for the 80-bit format are read as IEEE round to nearest makes them:
// the nearest denormal, or zero (with the text's sign) below half the smallest denormal.
// Only a text whose correctly rounded value is infinite is out of range. No clamping is
// needed for FormatCoordinate's texts: the largest finite value rounds down at 15
// digits (1.18973149535723E4932), so every text it writes reads back finite.
long double StrToFloat(const std::string& Text) {
    std::optional<std::string> CText = ToCSyntax(Text, DecimalSeparator());
    if (!CText) ThrowNotFloat(Text);
    KeptFpuFlags Flags;
    char* End = nullptr;
    long double Value = strtold_l(CText->c_str(), &End, CLocale());
    if (End != CText->c_str() + CText->size() || std::isinf(Value)) ThrowNotFloat(Text);
    return Value;
}

std::int32_t StrToInt(const std::string& Text) {
    std::string Sign;
    std::string Digits;
    std::string_view S = TrimBlanks(Text);
    TakeSign(S, Sign);
    if (TakeDigits(S, Digits) == 0 || !S.empty()) ThrowNotInteger(Text);
    // The magnitude is capped just above the range so that long texts cannot overflow.
    constexpr std::int64_t Cap = std::int64_t(1) << 31;
    std::int64_t Magnitude = 0;
    for (char C : Digits)
        Magnitude = std::min(Magnitude * 10 + (C - '0'), Cap + 1);
    const std::int64_t Value = Sign == "-" ? -Magnitude : Magnitude;
    if (Value < -Cap || Value >= Cap) ThrowNotInteger(Text);
    return std::int32_t(Value);
}

std::string FormatCoordinate(long double Value) {
    Value = Canonical(Value);
    if (!std::isfinite(Value)) return NonFiniteText(Value);
    const std::string Sep = DecimalSeparator();
    const Decimal15 D = RoundTo15(Value);
    const bool Scientific = D.Exponent > 15 || D.Exponent < -3;
    // -0 has no digits and prints without a sign.
    const std::string Sign = Value < 0 ? "-" : "";
    return Sign + (Scientific ? ScientificText(D, Sep) : FixedText(D, Sep));
}

std::string FormatFixed2(long double Value) {
    Value = Canonical(Value);
    if (!std::isfinite(Value)) return NonFiniteText(Value);
    std::string Text;
    {
        ScopedCLocale Scope;
        KeptFpuFlags Flags;
        const int Length = std::snprintf(nullptr, 0, "%.2Lf", Value);
        Text.resize(std::size_t(Length) + 1);
        std::snprintf(Text.data(), Text.size(), "%.2Lf", Value);
        Text.resize(std::size_t(Length));
    }
    const std::size_t Point = Text.size() - 3;
    return Text.substr(0, Point) + DecimalSeparator() + Text.substr(Point + 1);
}

std::string DecimalSeparator() {
    std::lock_guard Lock(SeparatorMutex);
    if (!Separator) Separator = EnvironmentSeparator();
    return *Separator;
}

void SetDecimalSeparator(const std::string& NewSeparator) {
    std::lock_guard Lock(SeparatorMutex);
    // An empty separator would make every digit string ambiguous; fall back to a point.
    Separator = NewSeparator.empty() ? "." : NewSeparator;
}
