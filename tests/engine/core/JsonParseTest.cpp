/*
 * Checks that JSON nested past a fixed depth is refused with an error naming the file, both by the
 * parser directly and when a template is loaded through Assets.
 */
#include "engine/core/JsonParse.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Builds arrays inside one another: 3 levels give "[[[]]]".
std::string Nested(int levels) {
  const auto n = static_cast<size_t>(levels);
  return std::string(n, '[') + std::string(n, ']');
}

class JsonFiles : public testing_support::TempAssetsTest {};

TEST_F(JsonFiles, NestingIsBoundedWhileParsing) {
  Json out;
  // The bound is inclusive: exactly kMaxJsonDepth levels pass and one more fails.
  EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth), "ok.json", out));
  EXPECT_TRUE(out.is_array());
  EXPECT_FALSE(ParseJsonText(Nested(kMaxJsonDepth + 1), "deep.json", out));
  // A refused parse leaves null in the output, not the array from the successful call before it.
  EXPECT_TRUE(out.is_null());
  EXPECT_FALSE(ParseJsonText(Nested(100000), "deeper.json", out));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "deeper.json: not valid JSON: nested deeper than 256 levels"));
  // Text cut short is a different failure and carries the JSON library's own message after the
  // same prefix.
  EXPECT_FALSE(ParseJsonText("{\"a\": 1,", "cut.json", out));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cut.json: not valid JSON: [json.exception.parse_error"));
}

TEST_F(JsonFiles, ADeeplyNestedTemplateIsRefusedNotCopied) {
  // Before the bound, copying this template's root recursed 100,000 frames deep.
  std::string deep = "{\"name\": \"Deep\", \"x\": " + Nested(100000) + "}";
  // The excess depth lies inside a member of an ordinary object, so the limit has to hold below
  // the root as well.
  testing_support::WriteFile(assets.File("templates/Deep.json"), deep);
  EXPECT_EQ(Assets::Template("Deep"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Deep.json: not valid JSON: nested deeper than 256 levels"));
}

}  // namespace
