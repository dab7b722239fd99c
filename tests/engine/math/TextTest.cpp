/*
 * Checks how numbers become display text and how text is read back, through fixed, grouped, padded
 * and custom formats, shortest round-trip output, placeholders and strict parsing. Format tests
 * feed tables of value, format and expected text to one shared helper. The parsing tests also
 * check that a refused string leaves the output variable as it was, and the round-trip test joins
 * ToString and TryParse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/TextFormat.h"

using namespace engine;

namespace {

// The value is a double, so floats and integers in the tables are widened before formatting.
struct FormatCase {
  double value;
  const char* format;
  const char* text;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.text, TextFormat::Format(c.value, c.format)) << c.value << " with \"" << c.format << "\"";
  }
}

}  // namespace

TEST(TextFormat, FixedRoundsHalfAwayFromZero) {
  // 0.49999999999999994 catches rounding done by adding 0.5 and cutting off, because that sum
  // becomes 1.0. F keeps the minus on a value that rounds to zero, giving "-0"; D and the custom
  // patterns below drop it.
  ExpectFormats({
      {2.5, "F0", "3"},
      {3.5, "F0", "4"},
      {-2.5, "F0", "-3"},
      {0.5, "F0", "1"},
      {-0.4, "F0", "-0"},
      {-0.0, "F1", "-0.0"},
      {12.345, "F1", "12.3"},
      {0.125, "F2", "0.13"},
      {1.005, "F2", "1.00"},  // the double just below 1.005: rounding looks at the exact value
      {0.49999999999999994, "F0", "0"},
      {9.995, "F2", "9.99"},
      {9.9951, "F2", "10.00"},
      {123, "F2", "123.00"},
      {1.5, "F", "1.50"},
      {1234567.891, "F2", "1234567.89"},
      {1e20, "F0", "100000000000000000000"},
      {0.1, "F20", "0.10000000000000000555"},
  });
  // The game's floats go through the same path: 1.45f sits just above 1.45, 1.45 just below.
  EXPECT_EQ("1.5", TextFormat::Format(1.45f, "F1"));
  EXPECT_EQ("1.4", TextFormat::Format(1.45, "F1"));
}

TEST(TextFormat, FixedDisplayDiffersFromMathfRound) {
  // Display text rounds halves away from zero while Mathf::Round goes to even.
  for (float v : {0.5f, 2.5f, -2.5f, 4.5f}) {
    const std::string shown = TextFormat::Format(v, "F0");
    // The listed halves have their even neighbour nearer to zero, so the two roundings differ. A
    // value such as 3.5 would not do, as both give 4.
    EXPECT_NE(shown, TextFormat::ToString(Mathf::Round(v))) << v;
  }
  EXPECT_EQ("2", TextFormat::ToString(Mathf::Round(2.5f)));
  EXPECT_EQ("3", TextFormat::Format(2.5f, "F0"));
}

TEST(TextFormat, GroupedAndPaddedIntegers) {
  // Rounding comes before grouping, so 999.5 gains a separator and reads 1,000. The D width counts
  // digits only: -5 with D2 is -05.
  ExpectFormats({
      {1234567.5, "N0", "1,234,568"},
      {1234.5, "N2", "1,234.50"},
      {-1234, "N0", "-1,234"},
      {999.5, "N0", "1,000"},
      {999, "N0", "999"},
      {0.25, "N1", "0.3"},
      {1000, "N", "1,000.00"},
      {5, "D2", "05"},
      {123, "D2", "123"},
      {-5, "D2", "-05"},
      {7, "D3", "007"},
      {0, "D", "0"},
      {2.5, "D2", "03"},
      {-0.4, "D1", "0"},
  });
}

TEST(TextFormat, CustomPatterns) {
  // A 0 always prints a digit, while # drops one that carries nothing, so 0 with "#" is empty. The
  // percent sign multiplies by 100 first: 0.256 becomes 25.6 and then 26%. Literals inside a
  // pattern split the digits from the right, turning 1234 into 12:34, and quotes make # plain
  // text.
  ExpectFormats({
      {5, "00", "05"},           {123, "00", "123"},      {7, "000", "007"},
      {5.5, "00", "06"},         {2.25, "0.0", "2.3"},    {9.96, "0.0", "10.0"},
      {3, "0.00", "3.00"},       {1.005, "0.00", "1.00"}, {0, "#", ""},
      {12.6, "#", "13"},         {0.5, "#.##", ".5"},     {3.14159, "#.##", "3.14"},
      {2, "#.##", "2"},          {2.1, "0.##", "2.1"},    {-0.4, "0", "0"},
      {-1.5, "0", "-2"},         {-3.25, "0.0", "-3.3"},  {1234567, "#,##0", "1,234,567"},
      {12, "0 km/h", "12 km/h"}, {0.256, "0%", "26%"},    {7, "'#'0", "#7"},
      {1234, "00:00", "12:34"},
  });
}

TEST(TextFormat, NonFiniteValuesHaveNames) {
  // The format is ignored for these values; padding with "00" has no effect on the name.
  ExpectFormats(
      {{Mathf::Infinity, "F2", "Infinity"}, {-Mathf::Infinity, "00", "-Infinity"}, {std::nan(""), "F0", "NaN"}});
  EXPECT_EQ("NaN", TextFormat::ToString(std::nanf("")));
}

TEST(TextFormat, ToStringGivesShortestRoundTrip) {
  const std::vector<std::pair<float, const char*>> cases = {
      {100.0f, "100"}, {1.5f, "1.5"},     {0.1f, "0.1"},          {-3.0f, "-3"},        {1.1f, "1.1"},
      {0.0f, "0"},     {1e-4f, "0.0001"}, {1e10f, "10000000000"}, {123.456f, "123.456"}};
  // The float must be printed as a float: widened to double, 0.1f would need 0.10000000149011612
  // to read back exactly.
  for (auto [v, text] : cases) EXPECT_EQ(text, TextFormat::ToString(v)) << text;
  EXPECT_EQ("0.1", TextFormat::ToString(0.1));
  EXPECT_EQ("1e+20", TextFormat::ToString(1e20));
  EXPECT_EQ("-42", TextFormat::ToString(-42));
  for (float v : {0.1f, 3.14159274f, 1e-7f, 6543.21f, -0.003f, 1e-30f, 1e-45f}) {
    float back = 0;
    // The list reaches down to 1e-45f, the smallest float above zero, so parsing must accept
    // subnormal values too.
    ASSERT_TRUE(TextFormat::TryParse(TextFormat::ToString(v), back));
    EXPECT_EQ(v, back);
  }
}

TEST(TextFormat, PlaceholdersFormatNumericArguments) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"{0} of {1}", {"3", "10"}, "3 of 10"},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0:F2}", {"1.5"}, "1.50"},
      {"{0:F2}", {"fast"}, "fast"},  // not a number: left as given
      {"{0:00}:{1:00}", {"5", "7"}, "05:07"},
      {"{0}\n <color=red>{1:F0} S</color>", {"Go", "12.6"}, "Go\n <color=red>13 S</color>"},
      {"{{0}} is {0}", {"x"}, "{0} is x"},
      {"a }} b", {}, "a } b"},
      {"[{0,4}][{0,-4}]", {"ab"}, "[  ab][ab  ]"},
      {"{2} missing", {"a"}, "{2} missing"},
      {"{x} bad {0", {"a"}, "{x} bad {0"},
      {"{0}{0}", {"7"}, "77"},
  };
  // Arguments arrive as text, and a numeric format applies only if that text reads as a number. An
  // alignment of 4 pads on the left and -4 on the right. Placeholders that are malformed or have
  // no argument stay in the output unchanged.
  for (const Case& c : cases) EXPECT_EQ(c.text, TextFormat::FormatPlaceholders(c.pattern, c.args)) << c.pattern;
}

TEST(TextFormat, TryParseIsStrict) {
  const std::vector<std::pair<const char*, float>> good = {{"1.5", 1.5f},    {"-2", -2.0f},       {"+3", 3.0f},
                                                           {"0.25", 0.25f},  {".5", 0.5f},        {"5.", 5.0f},
                                                           {"1e3", 1000.0f}, {"-1.5E-2", -0.015f}};
  for (auto [text, value] : good) {
    float out = 0;
    EXPECT_TRUE(TextFormat::TryParse(text, out)) << text;
    EXPECT_FLOAT_EQ(value, out) << text;
  }
  // The whole string must be one finite decimal number: spaces, trailing text, a bare exponent,
  // named values and 1e99, which is too big for a float, are all refused.
  for (const char* text : {"", " 1", "1 ", "1,5", "abc", "1.2.3", ".", "-", "1e", "nan", "inf", "0x10", "1e99"}) {
    // The preset 42 shows that a refusal writes nothing, not even a zero.
    float out = 42;
    EXPECT_FALSE(TextFormat::TryParse(text, out)) << text;
    EXPECT_EQ(42.0f, out) << text;
  }

  int n = 0;
  EXPECT_TRUE(TextFormat::TryParse("42", n));
  EXPECT_EQ(42, n);
  EXPECT_TRUE(TextFormat::TryParse("-7", n));
  EXPECT_EQ(-7, n);
  // 1e3 parses as a float but not as an integer, and 99999999999 does not fit in 32 bits.
  for (const char* text : {"4.2", "99999999999", "", "+", "1e3", " 4"}) {
    n = 5;
    EXPECT_FALSE(TextFormat::TryParse(text, n)) << text;
    EXPECT_EQ(5, n);
  }
}
