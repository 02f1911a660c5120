/*
 * Checks how eng::ParseJson refuses text, by the exact message left in its error argument. A table
 * of texts goes through one parameterised test for the nesting limit of 64, and a plain test
 * covers the position given for malformed text.
 */
#include <gtest/gtest.h>

#include "engine/core/jsontext.h"

namespace {

std::string Nested(int depth, const std::string& inside = "1") {
  return std::string(depth, '[') + inside + std::string(depth, ']');
}

struct DepthCase {
  const char* name;
  std::string text;
  const char* error;  // "" when the text is read
};

class JsonDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepth, DeepTextIsRefusedBeforeItIsBuilt) {
  const DepthCase& c = GetParam();
  std::string error;
  auto j = eng::ParseJson(c.text, &error);
  if (*c.error == 0) {
    EXPECT_TRUE(j) << error;
  } else {
    EXPECT_FALSE(j);
    EXPECT_EQ(error, c.error);
  }
}

// Objects and arrays share one count, and the column is that of the opener that passes the limit:
// in ObjectsCountToo the brace is level 1 and five characters precede the brackets, so the 64th
// bracket is level 65 at column 69.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonDepth,
    ::testing::Values(DepthCase{"AtTheLimit", Nested(64), ""},
                      DepthCase{"OneTooDeep", Nested(65), "nested deeper than 64 levels at line 1, column 65"},
                      DepthCase{"ObjectsCountToo", "{\"a\":" + Nested(64) + "}", "nested deeper than 64 levels at line 1, column 69"},
                      DepthCase{"FarTooDeep", Nested(200000), "nested deeper than 64 levels at line 1, column 65"},
                      DepthCase{"UnbalancedOpeners", std::string(100, '['), "nested deeper than 64 levels at line 1, column 65"},
                      DepthCase{"BracketsInsideTexts", "[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]", ""},
                      DepthCase{"OnALaterLine", "{\n\"a\":\n" + Nested(70) + "}", "nested deeper than 64 levels at line 3, column 64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, BrokenTextIsPlacedByLineAndColumnAndNeverQuoted) {
  std::string error;
  EXPECT_FALSE(eng::ParseJson("{\n  \"key\": \"hunter2", &error));
  // Text that ends early is placed one past its last character: the second line has 17.
  EXPECT_EQ(error, "not valid JSON at line 2, column 18");
  EXPECT_FALSE(eng::ParseJson("", &error));
  EXPECT_EQ(error, "not valid JSON at line 1, column 1");
  EXPECT_FALSE(eng::ParseJson("{\"a\": 1} {", &error));
  // The first object is complete, so the error falls on the second brace, at column 10.
  EXPECT_EQ(error, "not valid JSON at line 1, column 10");
}

}  // namespace
