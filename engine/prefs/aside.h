#pragma once
// Private to engine/prefs: moving a damaged file out of the way.
#include <string>
#include <vector>

namespace eng::prefs_detail {

struct AsideResult {
  bool ok = false;
  std::string newPath;  // where `path` went
  std::string error;    // why it could not be moved
};

// Renames `path` to "<path>.<tag>-YYYYMMDD-HHMMSS" (local time; "-2", "-3"...
// appended when that name is taken). Companion files "<path><suffix>" that
// exist move along to "<newPath><suffix>", so a database keeps its journal.
AsideResult MoveAside(const std::string& path, const std::string& tag,
                      const std::vector<std::string>& companionSuffixes = {});

// Writes `data` to `path` through a temporary file in the same folder and a
// rename, syncing both, so readers see the old file or the new one, never
// half of one. Returns "" or the error.
std::string WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace eng::prefs_detail
