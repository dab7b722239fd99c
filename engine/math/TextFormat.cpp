/*
 * Converts numbers to display text under short format strings, parses them back, and fills indexed
 * placeholders in text. Format picks between standard letter formats and custom patterns; both
 * expand the value to its exact decimal digits and round those as text. FormatPlaceholders
 * receives its arguments as strings, so it parses an argument back into a number before handing it
 * to Format. Parsing checks the grammar first and converts second, and failures are reported by a
 * false return with the output left alone.
 */
#include "engine/math/TextFormat.h"
#include <cctype>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine::TextFormat {

namespace {

// Precision beyond this is never useful for display and would let a bad format string allocate freely.
constexpr int kMaxPrecision = 99;

// A plain range test does not depend on the locale and accepts negative char values, which
// std::isdigit does not.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string NonFinite(double value) {
  // NaN must be tested first: its comparison with 0 is false, so it would come out as "Infinity".
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Decimal digits of a non-negative number, split at the decimal point; `intDigits` has no leading zeros.
struct DecimalDigits {
  // Zero and pure fractions leave this empty, so code that prints it must supply its own "0" where
  // one is wanted.
  std::string intDigits;
  std::string fracDigits;
  bool IsZero() const {
    return intDigits.find_first_not_of('0') == std::string::npos &&
           fracDigits.find_first_not_of('0') == std::string::npos;
  }
};

// The exact decimal value of |value| (every double is a finite binary fraction), so that rounding below
// decides ties on the true value rather than on an already-rounded string.
DecimalDigits ExactDigits(double value) {
  // The sign is dropped here, so callers read it from the original value. The value must be
  // finite.
  value = std::fabs(value);
  int exp2 = 0;
  const double mant = std::frexp(value, &exp2);
  // frexp gives a mantissa in [0.5, 1), and scaling it by 2^53 makes it a whole number holding
  // every significant bit.
  auto bits = static_cast<uint64_t>(std::ldexp(mant, 53));
  int scale = exp2 - 53;
  int fracCount = 0;
  // Zero has no set bit, so the loop below would never end for it.
  if (bits != 0) {
    while ((bits & 1u) == 0) {
      bits >>= 1;
      ++scale;
    }
    // An odd integer times 2^-k has exactly k decimal places. 0.375 is 3 * 2^-3, so it needs three
    // digits and the print below does no rounding.
    fracCount = scale < 0 ? -scale : 0;
  }
  const std::string s = fmt::format("{:.{}f}", value, fracCount);
  DecimalDigits d;
  const size_t dot = s.find('.');
  d.intDigits = s.substr(0, dot);
  if (dot != std::string::npos) d.fracDigits = s.substr(dot + 1);
  const size_t firstNonZero = d.intDigits.find_first_not_of('0');
  d.intDigits = firstNonZero == std::string::npos ? std::string() : d.intDigits.substr(firstNonZero);
  return d;
}

// Rounds to `decimals` fraction digits, halves away from zero.
void RoundDigits(DecimalDigits& d, int decimals) {
  const size_t n = static_cast<size_t>(decimals);
  // Nothing is cut off, so padding with zeros is enough.
  if (d.fracDigits.size() <= n) {
    d.fracDigits.append(n - d.fracDigits.size(), '0');
    return;
  }
  // The first dropped digit decides alone, and it must be read before the resize removes it.
  // Because the digits are exact, 2.675, stored slightly below that value, rounds to 2.67 at two
  // decimals.
  const bool up = d.fracDigits[n] >= '5';
  d.fracDigits.resize(n);
  if (!up) return;
  // Carries leftwards through the nines: 9.99 to one decimal turns "99" into "0", then "9" into
  // "0", and the final insert gives 10.0.
  for (size_t i = n; i-- > 0;) {
    if (d.fracDigits[i] != '9') {
      ++d.fracDigits[i];
      return;
    }
    d.fracDigits[i] = '0';
  }
  for (size_t i = d.intDigits.size(); i-- > 0;) {
    if (d.intDigits[i] != '9') {
      ++d.intDigits[i];
      return;
    }
    d.intDigits[i] = '0';
  }
  // Reached when every integer digit was 9 or there was none, so 0.5 rounded to no decimals
  // becomes "1".
  d.intDigits.insert(d.intDigits.begin(), '1');
}

std::string Grouped(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out += digits[i];
    const size_t fromRight = n - 1 - i;
    // Counting from the right puts the commas after 1 and 4 in 1234567, and the fromRight > 0 test
    // prevents a trailing one.
    if (fromRight > 0 && fromRight % 3 == 0) out += ',';
  }
  return out;
}

std::string FormatFixed(double value, int decimals, bool group) {
  DecimalDigits d = ExactDigits(value);
  RoundDigits(d, decimals);
  std::string intPart = d.intDigits.empty() ? std::string("0") : d.intDigits;
  // A negative value keeps its sign even when it rounds to zero ("-0"), as the game's texts always did.
  std::string out = std::signbit(value) ? "-" : "";
  out += group ? Grouped(intPart) : intPart;
  if (decimals > 0) {
    out += '.';
    out += d.fracDigits;
  }
  return out;
}

std::string FormatInteger(double value, int minDigits) {
  DecimalDigits d = ExactDigits(value);
  RoundDigits(d, 0);
  // The width of at least 1 makes zero print as "0", since its digit string is empty. The sign is
  // not counted: -5 with three digits gives "-005".
  const size_t width = std::max<size_t>(1, static_cast<size_t>(minDigits));
  std::string out;
  // Tested after rounding, so -0.4 prints "0" and not "-0".
  if (std::signbit(value) && !d.IsZero()) out += '-';
  if (d.intDigits.size() < width) out.append(width - d.intDigits.size(), '0');
  out += d.intDigits;
  return out;
}

// Custom patterns built from '0' (digit, always shown), '#' (digit, shown when significant), '.', ','
// (grouping), '%' (percent) and literal text, quoted or escaped with '\'.
std::string FormatCustom(double value, std::string_view pattern) {
  enum class Kind { IntDigit, FracDigit, Point, Literal };
  struct Token {
    Kind kind;
    std::string text;
  };
  // The pattern is read into tokens before anything is written, because the digit layout depends
  // on the total number of placeholders and the value on the number of percent signs.
  std::vector<Token> tokens;
  bool seenPoint = false;
  bool grouping = false;
  int percents = 0;
  // The two indices mark the outermost zeros. In "#,##0.0#" the integer part has 4 placeholders
  // with the first zero at index 3, and the fraction has 2 with the last zero at index 0.
  int intCount = 0, firstIntZero = -1, fracCount = 0, lastFracZero = -1;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '0' || c == '#') {
      if (seenPoint) {
        if (c == '0') lastFracZero = fracCount;
        ++fracCount;
        tokens.push_back({Kind::FracDigit, {}});
      } else {
        if (c == '0' && firstIntZero < 0) firstIntZero = intCount;
        ++intCount;
        tokens.push_back({Kind::IntDigit, {}});
      }
    } else if (c == '.') {
      if (!seenPoint) tokens.push_back({Kind::Point, {}});
      seenPoint = true;
    } else if (c == ',') {
      // A comma counts only after an integer placeholder and before the point. Elsewhere it is
      // dropped without being printed.
      if (!seenPoint && intCount > 0) grouping = true;
    } else if (c == '%') {
      ++percents;
      tokens.push_back({Kind::Literal, "%"});
    } else if (c == '\\' && i + 1 < pattern.size()) {
      // Takes the next character literally, whatever it is. A backslash at the very end fails the
      // test above and is printed as itself.
      tokens.push_back({Kind::Literal, std::string(1, pattern[++i])});
    } else if (c == '\'' || c == '"') {
      const size_t close = pattern.find(c, i + 1);
      // An unclosed quote makes the rest of the pattern literal.
      const size_t end = close == std::string_view::npos ? pattern.size() : close;
      tokens.push_back({Kind::Literal, std::string(pattern.substr(i + 1, end - i - 1))});
      i = end;
    } else {
      tokens.push_back({Kind::Literal, std::string(1, c)});
    }
  }
  fracCount = std::min(fracCount, kMaxPrecision);

  // Each percent sign multiplies by 100, so 0.25 with "0%" becomes 25 and prints "25%".
  for (int p = 0; p < percents; ++p) value *= 100.0;
  // A finite value can overflow to infinity in the multiplication above, and ExactDigits cannot
  // handle that.
  if (!std::isfinite(value)) return NonFinite(value);
  DecimalDigits d = ExactDigits(value);
  RoundDigits(d, fracCount);
  const bool zero = d.IsZero();
  // Zeros at the end are trimmed only as far back as the last '0' placeholder. With "0.0#", 1.5
  // rounds to "50" and is cut to "5".
  const size_t minFrac = static_cast<size_t>(lastFracZero + 1);
  while (d.fracDigits.size() > minFrac && d.fracDigits.back() == '0') d.fracDigits.pop_back();
  // Every position from the first '0' rightwards must be filled: "#,##0" needs 4 - 3 = 1 digit,
  // and "000" needs 3.
  const size_t minInt = firstIntZero < 0 ? 0 : static_cast<size_t>(intCount - firstIntZero);
  std::string intDigits = d.intDigits;
  if (intDigits.size() < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');

  // Unlike "F", a custom pattern drops the sign of a value that rounds to zero.
  std::string out = std::signbit(value) && !zero ? "-" : "";
  const size_t len = intDigits.size();
  auto emitDigit = [&](size_t k) {
    out += intDigits[k];
    const size_t fromRight = len - 1 - k;
    if (grouping && fromRight > 0 && fromRight % 3 == 0) out += ',';
  };
  int intSeen = 0, fracSeen = 0;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Point:
        // Without integer placeholders the whole part is written just before the point: 12.5 with
        // ".00" gives "12.50", and 0.5 gives ".50".
        if (intCount == 0)
          for (size_t k = 0; k < len; ++k) emitDigit(k);
        if (!d.fracDigits.empty()) out += '.';
        break;
      case Kind::IntDigit: {
        const size_t pos = static_cast<size_t>(intCount - 1 - intSeen);  // digit position from the right
        // With "00" and 1234, the first placeholder has pos 1 and writes "123", then the second
        // writes "4". Comparing k + pos with len avoids an unsigned underflow when there are fewer
        // digits than placeholders.
        if (intSeen == 0) {
          // The leftmost placeholder takes every digit the pattern has no room for.
          for (size_t k = 0; k + pos < len; ++k) emitDigit(k);
        } else if (pos < len) {
          emitDigit(len - 1 - pos);
        }
        ++intSeen;
        break;
      }
      case Kind::FracDigit:
        // Placeholders beyond the trimmed or capped fraction print nothing.
        if (static_cast<size_t>(fracSeen) < d.fracDigits.size()) out += d.fracDigits[static_cast<size_t>(fracSeen)];
        ++fracSeen;
        break;
    }
  }
  return out;
}

// Checks the invariant-culture number grammar: [sign] digits [. digits] [e [sign] digits].
bool IsNumberText(std::string_view s, bool allowFraction) {
  // The check is needed because from_chars on a floating type also accepts words such as "inf" and
  // "nan".
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (allowFraction) {
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // fails.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      size_t expDigits = 0;
      while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
      if (expDigits == 0) return false;
    }
  }
  // Requiring the end of the text rejects spaces and trailing characters, as well as a point or
  // exponent when fractions are not allowed.
  return digits > 0 && i == s.size();
}

template <typename T>
bool ParseNumber(std::string_view text, T& out, bool allowFraction) {
  if (!IsNumberText(text, allowFraction)) return false;
  // The grammar check guarantees at least one digit, so front() is valid here.
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no '+'
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A well-formed number can still be out of range, such as 99999999999 for an int. `out` is then
  // unchanged.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

template <typename T>
std::string ShortestText(T value) {
  if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
  // Larger values go to fmt, which may use an exponent, instead of a long row of digits.
  if (std::fabs(value) >= static_cast<T>(1e15)) return fmt::format("{}", value);
  // The smallest subnormal double needs about 330 characters in plain form.
  char buf[512];
  // Without a precision, to_chars writes the fewest digits that read back as the same T, and
  // `fixed` keeps small values out of exponent form.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) return fmt::format("{}", value);
  return std::string(buf, res.ptr);
}

}  // namespace

std::string Format(double value, std::string_view format) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (format.empty()) return ToString(value);
  const char letter = format[0];
  // Only a letter with at most two digits is a standard format. "F100" is too long, so it is read
  // as a pattern whose F and 1 are literals, and 5 prints as "F105".
  const bool standard = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && format.size() <= 3 &&
                        std::all_of(format.begin() + 1, format.end(), IsDigit);
  if (!standard) return FormatCustom(value, format);

  int precision = -1;
  if (format.size() > 1) precision = std::min(kMaxPrecision, std::stoi(std::string(format.substr(1))));
  switch (letter) {
    case 'F':
    // Two decimals are the default: 1234.5 gives "1234.50" with "F" and "1,234.50" with "N".
    case 'f': return FormatFixed(value, precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n': return FormatFixed(value, precision < 0 ? 2 : precision, true);
    case 'D':
    // The precision is a minimum digit count here, so 42 with "D5" gives "00042". Fractions are
    // rounded, not rejected.
    case 'd': return FormatInteger(value, precision < 0 ? 0 : precision);
    // Other letters fall back to the shortest text and ignore the precision.
    default: return ToString(value);
  }
}

// Staying in float matters: 0.1f prints "0.1", while the same value widened to double would print
// 0.10000000149011612.
std::string ToString(float value) { return ShortestText(value); }
std::string ToString(double value) { return ShortestText(value); }
std::string ToString(int value) { return fmt::format("{}", value); }

std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '}') {
      out += '}';
      // A doubled brace is an escape for one, and a lone closing brace is kept as it is.
      i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const size_t close = pattern.find('}', i + 1);
    // An opening brace that is never closed leaves the rest of the pattern as written.
    if (close == std::string_view::npos) {
      out += pattern.substr(i);
      break;
    }
    const std::string_view item = pattern.substr(i + 1, close - i - 1);
    const std::string_view whole = pattern.substr(i, close - i + 1);
    // Advancing before the checks lets the error branch below continue without reading the same
    // placeholder again.
    i = close + 1;

    // item = index [ "," alignment ] [ ":" format ]
    const size_t colon = item.find(':');
    // The format is split off first so that a comma inside it, as in "{0:#,##0}", is not taken for
    // an alignment.
    const std::string_view head = item.substr(0, colon);
    const std::string_view numberFormat = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    const size_t comma = head.find(',');
    int index = 0, alignment = 0;
    // ParseNumber accepts a sign, so "+0" and "-0" have to be excluded separately. Its success
    // also means head is not empty, which makes front() valid.
    const bool indexOk = ParseNumber(head.substr(0, comma), index, false) && head.front() != '+' && head.front() != '-';
    const bool alignOk = comma == std::string_view::npos ||
                         (ParseNumber(head.substr(comma + 1), alignment, false) && std::abs(alignment) <= 1000);
    if (!indexOk || !alignOk || index < 0 || static_cast<size_t>(index) >= args.size()) {
      // A broken or missing placeholder stays visible instead of failing the whole text.
      out += whole;
      continue;
    }
    std::string text = args[static_cast<size_t>(index)];
    double number = 0;
    // An argument that does not parse as a number is inserted unchanged and its format is ignored.
    if (!numberFormat.empty() && ParseNumber(std::string_view(text), number, true)) text = Format(number, numberFormat);
    const size_t width = static_cast<size_t>(std::abs(alignment));
    // Positive alignment pads on the left and negative on the right: "{0,6:F1}" with "3.14159"
    // gives "3.1" after three spaces. Width is counted in chars, so a multi-byte UTF-8 character
    // takes up more than one.
    if (text.size() < width) {
      if (alignment > 0) text.insert(0, width - text.size(), ' ');
      else
        text.append(width - text.size(), ' ');
    }
    // Inserted text is not scanned again, so braces inside an argument stay literal.
    out += text;
  }
  return out;
}

bool TryParse(std::string_view text, float& out) { return ParseNumber(text, out, true); }
// Whole numbers only: "1.0" and "1e3" are rejected rather than converted.
bool TryParse(std::string_view text, int& out) { return ParseNumber(text, out, false); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Compares byte by byte under the current C locale. The unsigned char casts are needed because
  // tolower is undefined for negative values other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace engine::TextFormat
