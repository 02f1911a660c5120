#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/jsontext.h"
#include "game/localization/jsonvalue.h"

// A small, lenient reader and writer for JSON-like text.
//
// Reading keeps every scalar as text (numbers, true, false and null
// included), accepts single or double quotes and leaves escape sequences as
// written. A quoted key ends only at a quote that is directly followed by
// ':'; an unquoted key runs to the next ':'. "{}" and "[]" read as none.
//
// Input with a quote that never closes, an unquoted key without ':', a bare
// value with nothing after it to end it, or containers nested deeper than
// kMaxDepth reads as none; lastError() says why and the reason is logged as
// an error line. The reader never looks outside the given characters.
//
// Writing puts every key and text in double quotes without escaping them,
// writes nested objects and arrays as they are, and integers held by an
// object as bare digits; anything else becomes "".
//
// The parse state is shared: one deserialization at a time, main thread only.
class JSONConvert {
 public:
  static constexpr int kMaxDepth = eng::kMaxJsonDepth;  // the same limit as every other JSON read

  static std::optional<JSONObject> DeserializeObject(std::string_view text);
  static std::optional<JSONObject> DeserializeCharToObject(std::string_view chars);
  static std::optional<JSONArray> DeserializeArray(std::string_view text);
  static std::optional<JSONArray> DeserializeCharsToArray(std::string_view chars);

  static std::string SerializeObject(const JSONObject& o);
  static std::string SerializeArray(const JSONArray& a);

  // Why the last deserialization failed; empty when it did not.
  static const std::string& lastError();

 private:
  friend struct JSONParser;
  static std::string_view _charary;  // the characters being parsed
  static long _aryend;               // index of the last character the parse may read
};
