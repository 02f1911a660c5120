/*
 * Keeps registered assets in one map shared by the whole program and sorted by path; registering a
 * null asset removes its path.
 */
#include "core/utils/dataasset.h"

#include <map>

namespace Tavoro::Core::Runtime::Utils {

namespace {
// Built on first use, so static initialisers elsewhere can register assets whatever their order.
std::map<std::string, std::shared_ptr<DataAsset>>& Table() {
  static std::map<std::string, std::shared_ptr<DataAsset>> table;
  return table;
}
}  // namespace

void DataAssets::Register(const std::string& path, std::shared_ptr<DataAsset> asset) {
  if (asset) Table()[path] = std::move(asset);
  else Table().erase(path);
}

std::shared_ptr<DataAsset> DataAssets::Find(const std::string& path) {
  auto it = Table().find(path);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<DataAsset>> DataAssets::FindAll(const std::string& path) {
  std::vector<std::shared_ptr<DataAsset>> out;
  // The path "a" matches "a/b" because a slash follows the prefix, but not "ab"; "a/" matches
  // "a/b" by its prefix alone.
  for (auto& [p, asset] : Table())
    if (path.empty() || p == path || (p.size() > path.size() && p.compare(0, path.size(), path) == 0 &&
                                      (path.back() == '/' || p[path.size()] == '/')))
      out.push_back(asset);
  return out;
}

void DataAssets::Clear() { Table().clear(); }

}  // namespace Tavoro::Core::Runtime::Utils
