/*
 * Loads, checks and tabulates a list of remote parameters. FromJson builds the list from text and
 * gives up the whole asset on a bad entry, but it neither checks the defaults nor fills the table.
 * SetDefaultValue parses the default texts into RemoteConfigDict and writes each parsed value back
 * to its entry as text. IsValidRemoteConfigList changes nothing but its message, so loading,
 * checking and filling are separate steps for the caller.
 */
#include "remoteconfig/remoteconfigdata.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/jsontext.h"

namespace Tavoro::RemoteConfig {

bool RemoteConfigData::IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>& list, std::string& defaulMess) {
  if (list.empty()) return true;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const RemoteConfigEntry& e = list[i];
    // A blank default fails here for STRING too, which IsValidDefaultValue alone would accept.
    if (detail::IsBlank(e.key) || detail::IsBlank(e.defaultValue)) {
      defaulMess = eng::Concat("element ", i, " : name or default value MUST NOT EMPTY");
      return false;
    }
    if (!e.IsValidDefaultValue()) {
      defaulMess = eng::Concat("element ", i, " : default value IS INVALID");
      return false;
    }
    // insert gives false for a key already seen; the comparison is exact, so "a" and "A" are two
    // keys.
    if (!seen.insert(e.key).second) {
      defaulMess = eng::Concat("element ", i, " : Key is already existed");
      return false;
    }
  }
  defaulMess.clear();
  return true;
}

void RemoteConfigData::SetDefaultValue() {
  RemoteConfigDict.clear();
  RemoteConfigDict.reserve(RemoteConfigList.size());
  for (RemoteConfigEntry& e : RemoteConfigList) {
    // What was loaded before the repeat stays: for the keys a, b, a, c the table ends up with a
    // and b.
    if (RemoteConfigDict.count(e.key)) {
      eng::Debug::LogError("RemoteConfigData: the key " + e.key + " is listed twice; the defaults stop there");
      return;
    }
    const std::string text = detail::TrimLower(e.defaultValue);
    switch (e.type) {
      case RemoteConfigType::BOOL: {
        bool v;
        // This break leaves just the switch: the loop goes on, and the entry keeps its old value
        // text and gets no table row.
        if (!detail::ParseBool(text, v)) break;
        e.SetValue(v);
        RemoteConfigDict[e.key] = v;
        break;
      }
      case RemoteConfigType::INT: {
        int32_t v;
        if (!detail::ParseInt32(text, v)) break;
        e.SetValue(v);
        RemoteConfigDict[e.key] = v;
        break;
      }
      case RemoteConfigType::STRING: {
        // Trims the original text again because the lower-cased copy would turn "Hi" into "hi".
        std::string v = detail::Trim(e.defaultValue);
        e.SetValue(v);
        RemoteConfigDict[e.key] = std::move(v);
        break;
      }
    }
  }
}

std::shared_ptr<RemoteConfigData> RemoteConfigData::FromJson(const std::string& text) {
  // Preset for text that parses but is no object, such as [1].
  std::string why = "not a JSON object";
  auto parsed = eng::ParseJson(text, &why);
  if (!parsed || !parsed->is_object()) {
    eng::Debug::LogError("RemoteConfigData: the text is " + why);
    return nullptr;
  }
  const nlohmann::json& j = *parsed;
  auto data = std::make_shared<RemoteConfigData>();
  if (auto it = j.find("isGetRemoteConfig"); it != j.end() && it->is_boolean()) data->isGetRemoteConfig = it->get<bool>();
  auto list = j.find("RemoteConfigList");
  if (list == j.end()) return data;
  if (!list->is_array()) {
    eng::Debug::LogError("RemoteConfigData: RemoteConfigList is not a list");
    return nullptr;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    RemoteConfigEntry e;
    // A missing field passes and leaves its string empty; a field that is present must be a
    // string.
    auto str = [&](const char* name, std::string& out) {
      if (auto f = item.find(name); f != item.end()) {
        if (!f->is_string()) return false;
        out = f->get<std::string>();
      }
      return true;
    };
    bool ok = item.is_object() && str("key", e.key) && str("defaultValue", e.defaultValue) && str("value", e.value);
    if (ok) {
      // The type is required. The range 0 to 2 keeps the cast inside the enum, so 2 and "STRING"
      // mean the same, while "int" in lower case fails the entry.
      auto t = item.find("type");
      if (t == item.end()) ok = false;
      else if (auto n = eng::WholeNumber(*t, 0, 2)) e.type = static_cast<RemoteConfigType>(*n);
      else if (t->is_string() && *t == "BOOL") e.type = RemoteConfigType::BOOL;
      else if (t->is_string() && *t == "INT") e.type = RemoteConfigType::INT;
      else if (t->is_string() && *t == "STRING") e.type = RemoteConfigType::STRING;
      else ok = false;
    }
    if (!ok) {
      eng::Debug::LogError(eng::Concat("RemoteConfigData: RemoteConfigList[", i, "] is not a valid entry"));
      return nullptr;
    }
    data->RemoteConfigList.push_back(std::move(e));
  }
  return data;
}

}  // namespace Tavoro::RemoteConfig
