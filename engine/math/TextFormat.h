#pragma once
// Number and placeholder formatting under an invariant culture ('.' decimal point, ',' grouping only where asked).
#include <string>
#include <string_view>
#include <vector>

namespace engine::TextFormat {

// Formats with a .NET-style numeric format: "Fn" fixed decimals, "Nn" the same with ',' grouping, "Dn" an
// integer zero-padded to n digits, or a custom pattern of '0', '#', '.', ',', '%' and literal text ("00",
// "0.0", "#.##", "0 km/h"). Rounding is half away from zero on the exact value; "F"/"N" keep the sign of a
// negative value that rounds to zero ("-0"), custom patterns drop it. An empty or other standard format gives
// ToString(value).
std::string Format(double value, std::string_view format);
// The default text of a float: shortest round-trip form, "100" for 100, "1.5" for 1.5; plain decimals below
// 1e15, exponent form ("1e+20") above.
std::string ToString(float value);
std::string ToString(double value);
std::string ToString(int value);
// Replaces "{0}", "{1}", "{0,5}" and "{0:F2}" with the given arguments; the format applies when the argument
// reads as a number. "{{" and "}}" give braces; a placeholder with no matching argument is left as written.
std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args);
// Parses an invariant-culture float/int; the whole text must be the number (no spaces, '.' decimal point,
// exponent allowed for floats). False on malformed or out-of-range text, leaving `out` untouched.
bool TryParse(std::string_view text, float& out);
bool TryParse(std::string_view text, int& out);
// ASCII letters compared without case (control names, layout names).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::TextFormat
