#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/utils/dataasset.h"
#include "remoteconfig/remoteconfigentry.h"

namespace Tavoro::RemoteConfig {

using RemoteConfigValue = std::variant<bool, int32_t, std::string>;

// The list of remote parameters with their local defaults, and the table of
// typed values that lookups read.
class RemoteConfigData : public Tavoro::Core::Runtime::Utils::DataAsset {
 public:
  static inline const std::string defaultAssetFolder = "MarloPackages/RemoteConfig";

  bool isGetRemoteConfig = false;
  std::vector<RemoteConfigEntry> RemoteConfigList;
  std::unordered_map<std::string, RemoteConfigValue> RemoteConfigDict;

  // Kept for callers written against it: there is no global asset, the
  // manager works with the one it is given.
  static RemoteConfigData* Instance() { return nullptr; }

  // True for an empty list (defaulMess untouched) or when every entry is
  // valid (defaulMess ""). Otherwise the first problem goes to defaulMess:
  // "element {i} : name or default value MUST NOT EMPTY", "... default value
  // IS INVALID" or "... Key is already existed".
  static bool IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>& list, std::string& defaulMess);
  // Rebuilds the table from the defaults; entries whose default does not
  // parse are left out. A repeated key stops the rebuild (error line).
  void SetDefaultValue();

  // The asset from JSON: {"isGetRemoteConfig": false, "RemoteConfigList":
  // [{"key": "...", "type": "INT", "defaultValue": "12"}, ...]}; the type may
  // also be its number. Broken text gives null and an error line.
  static std::shared_ptr<RemoteConfigData> FromJson(const std::string& text);
};

}  // namespace Tavoro::RemoteConfig
