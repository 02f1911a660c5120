// A replay file from arbitrary bytes: read and checked, never played.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/jsontext.h"
#include "automation/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto j = eng::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!j) return 0;
  std::string error;
  auto r = automation::ReplayFromJson(*j, error);
  if (!r && error.empty()) __builtin_trap();
  if (r) {
    auto back = automation::ReplayFromJson(automation::ReplayToJson(*r), error);
    if (!back || back->shots.size() != r->shots.size()) __builtin_trap();  // a replay read is a replay written
  }
  return 0;
}
