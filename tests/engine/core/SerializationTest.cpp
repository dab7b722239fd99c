/*
 * Sends small JSON records through ObjectIO and compares the fields written back with those of a
 * fresh component. A value that does not fit must leave every field at its default and log an
 * error with the path to the bad part, while values at the edge of a type must read without an
 * error. Both sides of the comparison pass through the same writer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/ObjectIO.h"
#include "support/Harness.h"

using namespace engine;

namespace field_rules_test {

// One field of every form, each with a default that a refused value must leave alone.
class RuleFields : public Component {
 public:
  CD_COMPONENT(RuleFields, Component)
  struct Inner {
    // Differs from the 7 of the outer field with the same name, so a value landing in the wrong
    // one shows in the output.
    uint8_t small = 9;
    float f = 4;
    CD_PLAIN_FIELDS(small, f)
  };
  enum class Mode { Off, On };
  float f = 1;
  double d = 2;
  uint8_t small = 7;
  int i = 3;
  int64_t wide = 5;
  Mode mode = Mode::On;
  std::array<float, 3> arr{1, 2, 3};
  std::vector<float> list{7};
  std::map<std::string, float> table{{"k", 1}};
  Vector3 v{1, 1, 1};
  Color color{0.5f, 0.5f, 0.5f, 1};
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  Inner inner;
  LayerMask mask = LayerMask::Of(3);
  std::vector<Ref<SceneObject>> refs;
  CD_FIELDS(f, d, small, i, wide, mode, arr, list, table, v, color, curve, inner, mask, refs)
};

}  // namespace field_rules_test

// In the order of the enumerators: a mode read as 0 is written back as "Off", and 2 is the first
// value past the end.
CD_ENUM_NAMES(field_rules_test::RuleFields::Mode, "Off", "On")

namespace {

using field_rules_test::RuleFields;

class FieldRules : public testing_support::WorldTest {
 protected:
  // Reads one component record as "Test.json" would hold it and returns the fields as read.
  Json Read(const std::string& fields) {
    // The text is pasted in as it stands, so it may hold several fields parted by commas. The
    // names A and RuleFields form the front of each logged path, such as A.RuleFields.small.
    Json rec = Json::parse(R"({"name": "A", "components": [{"type": "RuleFields", )" + fields + "}]}");
    SerialContext ctx;
    ctx.file = "Test.json";
    auto obj = ObjectIO::Read(rec, ctx);
    // Must come before the fields are written, or a lookup left behind by a refused list of
    // references would go unseen.
    ctx.RunDeferred();
    SerialContext w;
    return ObjectIO::WriteComponentFields(*obj->GetComponent<RuleFields>(), w);
  }
  Json Defaults() {
    RuleFields fresh;
    SerialContext w;
    return ObjectIO::WriteComponentFields(fresh, w);
  }
};

struct BadField {
  const char* json;   // the field as it stands in the record
  const char* where;  // what the log line must name
};

// A plain cast would turn 300 into 44 and -1 into 255 in a uint8_t. Forms with several parts are
// refused whole: after [5, 6, 1e39] the array still holds 1, 2, 3, and a table with a bad "j"
// keeps its old "k" too.
TEST_F(FieldRules, ANumberThatDoesNotFitIsRefusedInEveryFieldFormAndTheDefaultStays) {
  const BadField cases[] = {
      {R"("f": 1e39)", "Test.json: A.RuleFields.f: number 1e+39 is too large for a float"},
      {R"("small": 300)", "Test.json: A.RuleFields.small: number 300 is outside 0..255"},
      {R"("small": -1)", "A.RuleFields.small: number -1 is outside 0..255"},
      {R"("small": 2.5)", "A.RuleFields.small: expected a whole number"},
      {R"("i": 3000000000)", "A.RuleFields.i: number 3000000000 is outside -2147483648..2147483647"},
      {R"("wide": 18446744073709551615)", "A.RuleFields.wide: number 18446744073709551615 is outside"},
      {R"("mode": 2)", "A.RuleFields.mode: value 2 is outside 0..1"},
      {R"("arr": [1, 2])", "A.RuleFields.arr: expected a list of 3, found 2 entries"},
      {R"("arr": [1, 2, 3, 4])", "A.RuleFields.arr: expected a list of 3, found 4 entries"},
      {R"("arr": [5, 6, 1e39])", "A.RuleFields.arr[2]: number 1e+39 is too large for a float"},
      {R"("list": [5, 1e39])", "A.RuleFields.list[1]: number 1e+39"},
      {R"("table": {"k": 2, "j": 1e39})", "A.RuleFields.table.j: number 1e+39"},
      {R"("v": [0, 1e39, 0])", "A.RuleFields.v[1]: number 1e+39"},
      {R"("v": {"x": 1e39})", "A.RuleFields.v.x: number 1e+39"},
      {R"("color": {"r": 1e39})", "A.RuleFields.color.r: number 1e+39"},
      {R"("color": {"g": "x"})", "A.RuleFields.color.g: expected a number"},
      {R"("color": [1, 1e39, 1, 1])", "A.RuleFields.color[1]: number 1e+39"},
      {R"("curve": [[0, 0], [1, 1e39]])", "A.RuleFields.curve[1]: number 1e+39"},
      {R"("inner": {"small": 300})", "A.RuleFields.inner.small: number 300 is outside 0..255"},
      {R"("mask": 5000000000)", "A.RuleFields.mask: number 5000000000 is outside"},
      // The good entry's deferred lookup must not outlive the refused list.
      {R"("refs": [".", 5])", "A.RuleFields.refs[1]: expected a reference path"},
  };
  const Json defaults = Defaults();
  for (const BadField& c : cases) {
    SCOPED_TRACE(c.json);
    // Several cases expect similar text, so a line from an earlier case must not answer for this
    // one.
    log.Clear();
    EXPECT_EQ(Read(c.json), defaults);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.where)) << (log.lines().empty() ? "" : log.lines().back().text);
  }
}

// 1e-45 rounds to the smallest float above zero, about 1.4e-45, and must not be refused for being
// tiny.
TEST_F(FieldRules, NumbersAtTheEdgesOfTheirTypeStillRead) {
  Json got = Read(R"("f": -3.4e38, "small": 255, "i": -2147483648, "wide": -9007199254740992, "mode": 0,
                    "arr": [4, 5, 6], "mask": -1, "inner": {"small": 0, "f": 1e-45})");
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << log.lines().front().text;
  EXPECT_FLOAT_EQ(got["f"].get<float>(), -3.4e38f);
  EXPECT_EQ(got["small"], 255);
  EXPECT_EQ(got["i"], -2147483648LL);
  EXPECT_EQ(got["wide"], -9007199254740992LL);
  EXPECT_EQ(got["mode"], "Off");
  EXPECT_EQ(got["arr"], Json::array({4.0f, 5.0f, 6.0f}));
  // -1 is taken as all 32 bits set, though 5000000000 is refused for the same field.
  EXPECT_EQ(got["mask"], 0xFFFFFFFFu);
  EXPECT_EQ(got["inner"]["small"], 0);
}

}  // namespace

CD_REGISTER(field_rules_test::RuleFields)
