/*
 * Converts floats and doubles to text and back inside namespace std, on top of snprintf, strtof
 * and strtod. The to_chars overloads build the whole text in a string first, through shortest or,
 * when a precision is given, withPrecision, and put then copies it into the caller's range. The
 * from_chars overloads go through parse, which narrows the input before the C functions see it.
 * Errors come back in the result's errc.
 */
#include "libcxx_compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace {

to_chars_result put(char* first, char* last, const char* text, size_t size) {
    // Checked before copying, so a range that is too small is left unwritten. No terminating zero
    // is added: the returned pointer marks the end.
    if (static_cast<size_t>(last - first) < size)
        return {last, errc::value_too_large};
    memcpy(first, text, size);
    return {first + size, errc()};
}

// Fills `out` and returns true for NaN and infinities. The NaN's sign comes from signbit, because
// comparing a NaN with 0 is false either way.
bool nonFinite(double value, string& out) {
    if (isnan(value))
        out = signbit(value) ? "-nan" : "nan";
    else if (isinf(value))
        out = value < 0 ? "-inf" : "inf";
    else
        return false;
    return true;
}

template <typename T>
bool roundTrips(const char* text, T value) {
    // A float has to be read back as a float: 0.1f matches "0.1" through strtof, but widened to
    // double it differs from strtod's 0.1.
    if constexpr (is_same_v<T, float>)
        return strtof(text, nullptr) == value;
    else
        return strtod(text, nullptr) == value;
}

// The fewest significant digits (1 to 17) that read back as `value`: the correctly rounded
// digits of that count are the nearest such number, as the standard asks.
template <typename T>
int shortestDigits(T value) {
    char buffer[64];
    for (int digits = 1; digits < 17; ++digits) {
        snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (roundTrips(buffer, value))
            return digits;
    }
    // 17 significant digits identify any double, so this count needs no test.
    return 17;
}

string printed(const char* pattern, int precision, double value) {
    char buffer[400];
    const int n = snprintf(buffer, sizeof buffer, pattern, precision, value);
    // snprintf returns the length the full text would have, or a negative number on failure, so
    // the count is clamped to what the buffer holds.
    return string(buffer, static_cast<size_t>(max(0, min(n, static_cast<int>(sizeof buffer) - 1))));
}

// Fixed notation of exactly `digits` significant digits, without a trailing point.
string fixedOf(double value, int digits) {
    const string sci = printed("%.*e", digits - 1, value);
    const int exponent = atoi(sci.c_str() + sci.find('e') + 1);
    // For 1234.5 with 5 digits the exponent is 3, which leaves 5 - 1 - 3 = 1 decimal. Large values
    // such as 1e20 would go negative and get 0.
    const int decimals = max(0, digits - 1 - exponent);
    return printed("%.*f", decimals, value);
}

template <typename T>
string shortest(T value, chars_format format) {
    string text;
    if (nonFinite(static_cast<double>(value), text))
        return text;
    const auto v = static_cast<double>(value);
    const int digits = value == 0 ? 1 : shortestDigits(value);
    const string sci = printed("%.*e", digits - 1, v);
    if (format == chars_format::scientific)
        return sci;
    const string fixed = fixedOf(v, digits);
    if (format == chars_format::fixed)
        return fixed;
    if (format == chars_format::general) {
        const int exponent = atoi(sci.c_str() + sci.find('e') + 1);
        // With one digit, 0.0001 stays fixed, while 0.00001 and 100000 become 1e-05 and 1e+05.
        return exponent >= -4 && exponent < max(digits, 1) ? fixed : sci;
    }
    // A tie goes to fixed: 10000 is as long as 1e+04 and stays, but 100000 is longer than 1e+05.
    return fixed.size() <= sci.size() ? fixed : sci;
}

// printf's %g keeps trailing zeros out, as to_chars does.
template <typename T>
string withPrecision(T value, chars_format format, int precision) {
    string text;
    if (nonFinite(static_cast<double>(value), text))
        return text;
    const auto v = static_cast<double>(value);
    if (precision < 0)
        precision = 6;
    switch (format) {
    case chars_format::scientific:
        return printed("%.*e", precision, v);
    case chars_format::fixed:
        return printed("%.*f", precision, v);
    case chars_format::hex: {
        // Without printf's "0x".
        text = printed("%.*a", precision, v);
        // The prefix follows the minus sign if there is one; signbit also catches -0.0.
        return text.erase(signbit(v) ? 1 : 0, 2);
    }
    default:
        return printed("%.*g", precision, v);
    }
}

template <typename T>
from_chars_result parse(const char* first, const char* last, T& value, chars_format format) {
    // No blanks or '+' in front, and hexadecimal only when asked for: what strtod would take
    // beyond the standard's grammar is cut off first.
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    if (p == last || *p == ' ' || *p == '+' || (*p >= '\t' && *p <= '\r'))
        return {first, errc::invalid_argument};
    // strtod needs a terminating zero, which the caller's range need not have.
    string text(first, last);
    // Keeps only the sign and the zero: "-0x1F" is read as "-0" and parsing stops at the x.
    if (format != chars_format::hex && p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p - first) + 1);
    char* end = nullptr;
    // A successful conversion leaves errno alone, so an old ERANGE would look like a new one.
    errno = 0;
    T parsed;
    if constexpr (is_same_v<T, float>)
        parsed = strtof(text.c_str(), &end);
    else
        parsed = strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    // The copy starts at the same character as the input, so the offset carries over.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

} // namespace

to_chars_result to_chars(char* first, char* last, float value) {
    // The empty format equals none of the named ones, so shortest picks the shorter notation.
    const string text = shortest(value, chars_format{});
    return put(first, last, text.data(), text.size());
}
to_chars_result to_chars(char* first, char* last, double value) {
    const string text = shortest(value, chars_format{});
    return put(first, last, text.data(), text.size());
}
to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    const string text = shortest(value, format);
    return put(first, last, text.data(), text.size());
}
to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    const string text = shortest(value, format);
    return put(first, last, text.data(), text.size());
}
to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    const string text = withPrecision(value, format, precision);
    return put(first, last, text.data(), text.size());
}
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    const string text = withPrecision(value, format, precision);
    return put(first, last, text.data(), text.size());
}
// On either error `value` keeps what it held before.
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format format) {
    return parse(first, last, value, format);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format format) {
    return parse(first, last, value, format);
}

} // namespace std
