/*
 * Keeps the prop entries in a by-name table made on first use, so registering works even during
 * static initialization.
 */
#include "content/levelprops.h"

#include <map>

namespace levelprops {

namespace {
std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> t;
  return t;
}
}  // namespace

void Register(Entry entry) {
  // Copied first because entry is moved from below; a repeated name replaces the earlier entry.
  std::string name = entry.name;
  Table()[name] = std::move(entry);
}

const Entry* Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

}  // namespace levelprops
