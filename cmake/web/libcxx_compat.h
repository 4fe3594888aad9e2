// What the browser build's C++ library lacks of C++20. Emscripten 3.1.6 ships libc++ 13: its
// to_chars and from_chars take integers only, and it has no std::bit_cast. The overloads here
// give the standard's results for the forms the game uses (shortest round trip, fixed,
// scientific, general with a precision), from the C library's printf and strtod in the C
// locale. Included before every source of the browser build.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <charconv>
#include <type_traits>

namespace std {
#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, float value, chars_format format);
to_chars_result to_chars(char* first, char* last, double value, chars_format format);
to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision);
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
} // namespace std
#endif
