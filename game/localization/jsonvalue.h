#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class JSONObject;
class JSONArray;

// A value held by JSONObject or JSONArray: none, a text, a nested object or
// array, or a boxed scalar a caller put there (integers, floats, booleans).
// The reader only ever produces texts and containers.
class JSONValue {
 public:
  JSONValue() = default;
  JSONValue(std::nullptr_t) {}  // NOLINT
  JSONValue(std::string s) : v_(std::move(s)) {}  // NOLINT
  JSONValue(const char* s) : v_(std::string(s ? s : "")) {}  // NOLINT
  JSONValue(int32_t i) : v_(i) {}  // NOLINT
  JSONValue(int64_t i) : v_(i) {}  // NOLINT
  JSONValue(double d) : v_(d) {}  // NOLINT
  JSONValue(bool b) : v_(b) {}  // NOLINT
  JSONValue(JSONObject o);  // NOLINT
  JSONValue(JSONArray a);  // NOLINT
  JSONValue(const JSONValue& o);
  JSONValue(JSONValue&& o) noexcept = default;
  JSONValue& operator=(const JSONValue& o);
  JSONValue& operator=(JSONValue&& o) noexcept = default;
  ~JSONValue();

  bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsObject() const { return std::holds_alternative<std::unique_ptr<JSONObject>>(v_); }
  bool IsArray() const { return std::holds_alternative<std::unique_ptr<JSONArray>>(v_); }
  // Exactly a 32-bit or 64-bit integer.
  bool IsInteger() const { return std::holds_alternative<int32_t>(v_) || std::holds_alternative<int64_t>(v_); }

  // Null when the value is of another kind.
  const std::string* AsText() const { return std::get_if<std::string>(&v_); }
  const JSONObject* AsObject() const;
  JSONObject* AsObject();
  const JSONArray* AsArray() const;
  JSONArray* AsArray();
  // The integer, widened; 0 when the value is not one.
  int64_t AsInteger() const;

 private:
  std::variant<std::monostate, std::string, int32_t, int64_t, double, bool, std::unique_ptr<JSONObject>,
               std::unique_ptr<JSONArray>>
      v_;
};

// A key/value map that keeps the order keys were first added in; writing
// replaces a value in place.
class JSONObject {
 public:
  using Entry = std::pair<std::string, JSONValue>;

  void put(const std::string& key, std::string value) { Set(key, JSONValue(std::move(value))); }
  void put(const std::string& key, const char* value) { Set(key, JSONValue(value)); }
  // Stored as its decimal text, so it is written quoted.
  void put(const std::string& key, int value) { Set(key, JSONValue(std::to_string(value))); }

  void Set(const std::string& key, JSONValue value);
  bool ContainsKey(std::string_view key) const { return index_.count(std::string(key)) != 0; }
  const JSONValue* Find(std::string_view key) const;
  JSONValue* Find(std::string_view key);
  // The text under `key`, or null when absent or not a text.
  const std::string* GetText(std::string_view key) const;
  bool Remove(std::string_view key);

  std::size_t Count() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

class JSONArray {
 public:
  void Add(JSONValue v) { items_.push_back(std::move(v)); }
  std::size_t Count() const { return items_.size(); }
  const JSONValue& operator[](std::size_t i) const { return items_[i]; }
  JSONValue& operator[](std::size_t i) { return items_[i]; }
  std::vector<JSONValue>::const_iterator begin() const { return items_.begin(); }
  std::vector<JSONValue>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<JSONValue> items_;
};
