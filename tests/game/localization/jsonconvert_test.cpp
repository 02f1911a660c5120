/*
 * Fixes the behaviour of a lenient JSON reader and its writer, which are not mirror images.
 * Reading turns each scalar into text and keeps escapes as written; writing quotes text and leaves
 * only integers inside objects bare. The reading tests flatten results through Describe() and
 * compare them with one string. A read can also give no result without an error, so lastError() is
 * checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "game/localization/jsonconvert.h"

namespace {

// Writes what was read in a fixed form, so one expected string describes
// the whole result: texts in <>, containers as the writer writes them.
std::string Describe(const JSONValue& v);
// Pairs come out in stored order, each closed by a semicolon, so {"a":"b"} becomes {<a>=<b>;}. The
// order is therefore part of what the tests compare.
std::string Describe(const JSONObject& o) {
  std::string s = "{";
  for (const auto& [k, v] : o) s += "<" + k + ">=" + Describe(v) + ";";
  return s + "}";
}
std::string Describe(const JSONArray& a) {
  std::string s = "[";
  for (const auto& v : a) s += Describe(v) + ";";
  return s + "]";
}
// The angle brackets make stray spaces visible and tell an empty text, <>, from no text. The
// reader stores scalars as text, so a "?" would mean it produced some other kind of value.
std::string Describe(const JSONValue& v) {
  if (const auto* t = v.AsText()) return "<" + *t + ">";
  if (const auto* o = v.AsObject()) return Describe(*o);
  if (const auto* a = v.AsArray()) return Describe(*a);
  return "?";
}

struct ReadCase {
  const char* name;
  std::string input;
  std::string expected;  // Describe() of the result; "none" for no result
};

TEST(JSONConvertRead, ObjectsAreReadLeniently) {
  // A quoted key ends only at a quote directly followed by a colon, which is why "a"b" reads as
  // the key a"b. An unquoted key runs up to the colon with its trailing space, while an unquoted
  // value is trimmed at the end.
  const std::vector<ReadCase> cases = {
      {"empty object is none", "{}", "none"},
      {"empty input is none", "", "none"},
      {"no closing brace is none", "{\"a\":\"b\"", "none"},
      {"double quotes", R"({"a":"b"})", "{<a>=<b>;}"},
      {"apostrophe key and value", R"({'a':'b', "c":"d"})", "{<a>=<b>;<c>=<d>;}"},
      {"scalars stay text", R"({"n": 12.5, "t": true, "z": null})", "{<n>=<12.5>;<t>=<true>;<z>=<null>;}"},
      {"unquoted key keeps its trailing space", "{key :value}", "{<key >=<value>;}"},
      {"unquoted value loses trailing spaces", "{a: value   }", "{<a>=<value>;}"},
      {"leading whitespace before a value is skipped", "{a:\n\t 7}", "{<a>=<7>;}"},
      {"escaped quote stays in a value", R"({"a":"x\"y"})", R"({<a>=<x\"y>;})"},
      {"same quote inside a key is part of it", R"({"a"b":1})", R"({<a"b>=<1>;})"},
      {"other quote inside a text is plain", R"({"a":"it's"})", "{<a>=<it's>;}"},
      {"later key replaces earlier", R"({"a":"1","b":"2","a":"3"})", "{<a>=<3>;<b>=<2>;}"},
      {"nested object and array", R"({"o":{"x":"1"},"l":["p", 'q', r ,{}]})", "{<o>={<x>=<1>;};<l>=[<p>;<q>;<r>;{};];}"},
      {"text around the outer braces is ignored", R"(junk {"a":"b"} trailing)", "{<a>=<b>;}"},
      {"empty bare value", "{a:,b:2}", "{<a>=<>;<b>=<2>;}"},
      {"unicode passes through", R"({"名字":"子弹之城"})", "{<名字>=<子弹之城>;}"},
      {"backslash n is not an escape", R"({"a":"x\ny"})", R"({<a>=<x\ny>;})"},
  };
  for (const auto& c : cases) {
    auto r = JSONConvert::DeserializeObject(c.input);
    EXPECT_EQ(r ? Describe(*r) : "none", c.expected) << c.name << ": " << c.input;
    // An empty or unclosed object gives no result, yet it is not a failure: the reason must stay
    // empty even where "none" is expected.
    EXPECT_EQ(JSONConvert::lastError(), "") << c.name;
  }
}

TEST(JSONConvertRead, ArraysAreReadLeniently) {
  // An empty array gives no result only at the outermost level; the object cases above show an
  // empty container kept when it is nested.
  const std::vector<ReadCase> cases = {
      {"empty array is none", "[]", "none"},
      {"texts and bare values", R"(["a", 'b', c , 4])", "[<a>;<b>;<c>;<4>;]"},
      {"nested", R"([[1,2],{"k":"v"}])", "[[<1>;<2>;];{<k>=<v>;};]"},
      {"escaped quote stays", R"(["a\"b"])", R"([<a\"b>;])"},
  };
  for (const auto& c : cases) {
    auto r = JSONConvert::DeserializeArray(c.input);
    EXPECT_EQ(r ? Describe(*r) : "none", c.expected) << c.name << ": " << c.input;
  }
}

// Input that would make a naive reader run past the end must fail cleanly,
// say why, and log one error line.
TEST(JSONConvertRead, BrokenInputFailsWithAReason) {
  struct Case {
    const char* name;
    std::string input;
    bool asArray;
    const char* reason;
  };
  // In the first case the quote after a is followed by a space, so it does not end the key and the
  // search runs to the end of the input. In the last pair of braces the backslash makes the only
  // closing quote part of the text. Each reason is a fragment looked for inside lastError().
  const std::vector<Case> cases = {
      {"space between key quote and colon", R"({"a" : "b"})", false, "key quote never closed"},
      {"key quote never closed", R"({"abc})", false, "key quote never closed"},
      {"value quote never closed", R"({"a":"b})", false, "text quote never closed"},
      {"unquoted key without colon", "{abc}", false, "key without ':'"},
      {"unquoted key after a pair", "{a:1, b}", false, "key without ':'"},
      {"array text never closed", R"(["abc])", true, "text quote never closed"},
      {"bare value in an object inside an array", "[{a:b]", true, "value without a following ','"},
      {"bare value in an array inside an object", "{a:[1,2}", false, "value without a following ','"},
      {"backslash before the only closing quote", R"({"a":"b\"})", false, "text quote never closed"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case, so the count of exactly one line is not mixed with earlier
    // failures.
    eng::LogCapture log;
    bool gotResult = c.asArray ? JSONConvert::DeserializeArray(c.input).has_value()
                               : JSONConvert::DeserializeObject(c.input).has_value();
    EXPECT_FALSE(gotResult) << c.name;
    EXPECT_NE(JSONConvert::lastError().find(c.reason), std::string::npos) << c.name << ": " << JSONConvert::lastError();
    EXPECT_EQ(log.Count("JSONConvert"), 1) << c.name;
  }
  // A good read afterwards clears the reason.
  EXPECT_TRUE(JSONConvert::DeserializeObject("{a:1}"));
  EXPECT_EQ(JSONConvert::lastError(), "");
}

// Nesting has a fixed limit, kMaxDepth. 100000 brackets must be refused with a reason, while
// kMaxDepth - 1 of them around a bare x must still read.
TEST(JSONConvertRead, DeepNestingFailsInsteadOfExhaustingTheStack) {
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  eng::LogCapture log;
  EXPECT_FALSE(JSONConvert::DeserializeArray(deep));
  EXPECT_NE(JSONConvert::lastError().find("nested deeper"), std::string::npos);

  std::string fine(JSONConvert::kMaxDepth - 1, '[');
  fine += "x" + std::string(JSONConvert::kMaxDepth - 1, ']');
  EXPECT_TRUE(JSONConvert::DeserializeArray(fine));
}

// The same kind of value is written differently by place: the boxed -3 in the object stays bare,
// but the boxed 5 in the list becomes "". Doubles, booleans and empty values become "" as well.
// The text under "raw" is written out unchanged, with no escapes added.
TEST(JSONConvertWrite, ScalarsAreQuotedExceptIntegersInObjects) {
  JSONObject inner;
  inner.put("x", "1");
  JSONArray list;
  list.Add(JSONValue(int32_t{5}));
  list.Add(JSONValue("t"));
  list.Add(JSONValue());
  list.Add(JSONValue(inner));

  JSONObject o;
  o.put("put int", 7);  // put() stores text
  o.Set("boxed32", JSONValue(int32_t{-3}));
  // Too large for 32 bits, whose signed maximum is 2147483647, so a narrowing on the way out would
  // show.
  o.Set("boxed64", JSONValue(int64_t{9000000000}));
  o.Set("double", JSONValue(1.5));
  o.Set("bool", JSONValue(true));
  o.Set("none", JSONValue());
  o.Set("obj", JSONValue(inner));
  o.Set("list", JSONValue(list));
  o.put("raw", "a\"b\\c");

  EXPECT_EQ(JSONConvert::SerializeObject(o),
            R"({"put int":"7","boxed32":-3,"boxed64":9000000000,"double":"","bool":"","none":"",)"
            R"("obj":{"x":"1"},"list":["","t","",{"x":"1"}],"raw":"a"b\c"})");
  EXPECT_EQ(JSONConvert::SerializeObject(JSONObject()), "{}");
  EXPECT_EQ(JSONConvert::SerializeArray(JSONArray()), "[]");
}

// Putting an existing key again changes its value in place, so a stays before b. A new key goes to
// the end, as c does after a is removed.
TEST(JSONConvertWrite, ReplacingAValueKeepsItsPlace) {
  JSONObject o;
  o.put("a", "1");
  o.put("b", "2");
  o.put("a", "3");
  EXPECT_EQ(JSONConvert::SerializeObject(o), R"({"a":"3","b":"2"})");
  EXPECT_TRUE(o.Remove("a"));
  o.put("c", "4");
  EXPECT_EQ(JSONConvert::SerializeObject(o), R"({"b":"2","c":"4"})");
}

// The input holds only texts and containers, since other scalars would not survive: a bare -3
// reads back as text and is then written as "-3". The literal at the end catches a loss in the
// first write, which comparing the two outputs alone would miss.
TEST(JSONConvertWrite, WhatIsWrittenReadsBack) {
  auto r = JSONConvert::DeserializeObject(R"({"name":"Ricochet","lv":{"n":"3","tags":["a","b"]},"k":"v"})");
  ASSERT_TRUE(r);
  std::string once = JSONConvert::SerializeObject(*r);
  auto again = JSONConvert::DeserializeObject(once);
  ASSERT_TRUE(again);
  EXPECT_EQ(JSONConvert::SerializeObject(*again), once);
  EXPECT_EQ(once, R"({"name":"Ricochet","lv":{"n":"3","tags":["a","b"]},"k":"v"})");
}

}  // namespace
