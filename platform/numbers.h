#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The conversion error raised when a text cannot be read as a number. Its message is
// the one shown to the user (without the final full stop, which the error box adds).
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a decimal number written with the user's decimal separator; surrounding blanks
// are allowed. Throws EConvertError "'<text>' is not a valid floating point value" for
// anything else, including values outside the 80-bit range.
long double StrToFloat(const std::string& Text);

// Reads a 32-bit signed decimal integer; surrounding blanks are allowed. Throws
// EConvertError "'<text>' is not a valid integer value" otherwise.
std::int32_t StrToInt(const std::string& Text);

// Edit-box text of a value: at most 15 significant digits, trailing zeros dropped,
// scientific form ("1E-5", "1.23456789012346E17") for decimal exponents outside -3..15,
// the user's decimal separator.
std::string FormatCoordinate(long double Value);

// Value with exactly two decimals ("%.2f"), the user's decimal separator.
std::string FormatFixed2(long double Value);

// The user's decimal separator: taken from the C library's locale settings (LC_NUMERIC
// from the environment) at first use, unless a test has set it.
std::string DecimalSeparator();
void SetDecimalSeparator(const std::string& Separator);
