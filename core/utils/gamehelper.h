#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/jsontext.h"
#include "engine/core/random.h"

namespace Tavoro::Core::Runtime::Utils {

class GameHelper {
 public:
  // The JSON shape of a list: {"Items":[...]}.
  template <typename T>
  struct Wrapper {
    std::vector<T> Items;
  };

  // Shuffles in place and returns the list: each index in turn swaps with an
  // index drawn from the whole list by the engine's generator. (A quick mix,
  // not an even shuffle: some orders come up more often than others.)
  static std::vector<std::string>& MixStringList(std::vector<std::string>& strList) { return MixElementList(strList); }
  template <typename T>
  static std::vector<T>& MixElementList(std::vector<T>& param) {
    const int32_t n = static_cast<int32_t>(param.size());
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = eng::Random::Range(0, n);
      std::swap(param[static_cast<size_t>(i)], param[static_cast<size_t>(j)]);
    }
    return param;
  }
  // Shuffles both lists, then pairs them up as "prefix suffix". Pairs stop
  // at the shorter list.
  static std::vector<std::string> MixTwoListString(std::vector<std::string>& prefix, std::vector<std::string>& suffixes);

  // Maps _value from [_from1, _to1] onto [_from2, _to2], not clamped.
  static float Remap(float _value, float _from1, float _to1, float _from2, float _to2) {
    return (_value - _from1) * (_to2 - _from2) / (_to1 - _from1) + _from2;
  }
  // "level_end" with "_end" -> "level"; unchanged when it does not end so.
  static std::string TrimEnd(const std::string& source, const std::string& value);

  // Items need nlohmann to_json / from_json (for instance through
  // NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE).
  template <typename T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    nlohmann::json j;
    j["Items"] = array;
    return prettyPrint ? j.dump(4) : j.dump();
  }
  // An empty text gives an empty list; so does broken JSON (with an error line).
  template <typename T>
  static std::vector<T> FromJson(const std::string& json) {
    if (json.empty()) return {};
    std::string why = "not a JSON object";
    auto parsed = eng::ParseJson(json, &why);
    if (!parsed || !parsed->is_object()) {
      eng::Debug::LogError("GameHelper.FromJson: the text is " + why);
      return {};
    }
    const nlohmann::json& j = *parsed;
    auto it = j.find("Items");
    if (it == j.end() || it->is_null()) return {};
    try {
      return it->get<std::vector<T>>();
    } catch (const nlohmann::json::exception& e) {
      eng::Debug::LogError(std::string("GameHelper.FromJson: ") + e.what());
      return {};
    }
  }
};

}  // namespace Tavoro::Core::Runtime::Utils
