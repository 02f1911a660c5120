// A level file from arbitrary bytes: read, check, build and 120 physics
// frames. Anything but a clear refusal or a level that runs is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/levelbuilder.h"
#include "content/levelfile.h"
#include "engine/core/debug.h"
#include "engine/testing/harness.h"
#include "game/level/physicslayers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The game's physics layers, as it sets them at start.
  static bool ready = (eng::Debug::SetEchoToStderr(false), PhysicsLayers::Install(), true);
  (void)ready;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto level = levelfile::Parse(text, "fuzz.json", &error);
  if (!level) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  eng::testing::Harness h;
  if (!content::BuildLevel(*level)) __builtin_trap();
  h.Step(120);
  return 0;
}
