/*
 * Gives JSONValue deep-copy behaviour over containers it owns through unique_ptr, and gives
 * JSONObject ordered storage with a hash index beside it. JSONValue is declared before the two
 * container types are complete, so its members that build, copy or free them are defined here.
 */
#include "game/localization/jsonvalue.h"

JSONValue::JSONValue(JSONObject o) : v_(std::make_unique<JSONObject>(std::move(o))) {}
JSONValue::JSONValue(JSONArray a) : v_(std::make_unique<JSONArray>(std::move(a))) {}
JSONValue::~JSONValue() = default;

// v_ starts out as none, and the assignment then does the copying.
JSONValue::JSONValue(const JSONValue& o) { *this = o; }

JSONValue& JSONValue::operator=(const JSONValue& o) {
  if (this == &o) return *this;
  // Containers are cloned, nested ones included, so the copy and the original share nothing.
  if (const JSONObject* obj = o.AsObject()) v_ = std::make_unique<JSONObject>(*obj);
  else if (const JSONArray* arr = o.AsArray()) v_ = std::make_unique<JSONArray>(*arr);
  else std::visit(
      [this](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        // The visitor is compiled for every alternative, and a unique_ptr can't be copy-assigned,
        // so those two branches must be discarded at compile time.
        if constexpr (!std::is_same_v<X, std::unique_ptr<JSONObject>> && !std::is_same_v<X, std::unique_ptr<JSONArray>>) v_ = x;
      },
      o.v_);
  return *this;
}

const JSONObject* JSONValue::AsObject() const {
  auto* p = std::get_if<std::unique_ptr<JSONObject>>(&v_);
  return p ? p->get() : nullptr;
}
JSONObject* JSONValue::AsObject() {
  auto* p = std::get_if<std::unique_ptr<JSONObject>>(&v_);
  return p ? p->get() : nullptr;
}
const JSONArray* JSONValue::AsArray() const {
  auto* p = std::get_if<std::unique_ptr<JSONArray>>(&v_);
  return p ? p->get() : nullptr;
}
JSONArray* JSONValue::AsArray() {
  auto* p = std::get_if<std::unique_ptr<JSONArray>>(&v_);
  return p ? p->get() : nullptr;
}

int64_t JSONValue::AsInteger() const {
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  if (auto* i = std::get_if<int64_t>(&v_)) return *i;
  return 0;
}

void JSONObject::Set(const std::string& key, JSONValue value) {
  // Each index_ value is a position in entries_; a new key gets the current size, the slot
  // emplace_back is about to fill.
  auto [it, added] = index_.try_emplace(key, entries_.size());
  if (added) entries_.emplace_back(key, std::move(value));
  else entries_[it->second].second = std::move(value);
}

// The pointer leads into entries_, so adding or removing keys may invalidate it.
const JSONValue* JSONObject::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

JSONValue* JSONObject::Find(std::string_view key) {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const std::string* JSONObject::GetText(std::string_view key) const {
  const JSONValue* v = Find(key);
  return v ? v->AsText() : nullptr;
}

bool JSONObject::Remove(std::string_view key) {
  auto it = index_.find(std::string(key));
  if (it == index_.end()) return false;
  // The position is copied out because erasing from index_ invalidates the iterator.
  std::size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // Later entries have moved down one place. Removing b from a, b, c puts c at 1, so its index
  // drops from 2 to 1.
  for (auto& [k, i] : index_)
    if (i > at) --i;
  return true;
}
