#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/debug.h"
#include "game/level/physicslayers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  eng::Debug::SetEchoToStderr(false);
  // The game's layers, as the game sets them at start.
  PhysicsLayers::Install();
  // A test that touches the saved store or the settings without opening its
  // own must never write into the developer's real data and config folders.
  std::string sandbox = (std::filesystem::temp_directory_path() / "ricochet-test-XXXXXX").string();
  if (!mkdtemp(sandbox.data())) sandbox.clear();
  if (!sandbox.empty()) {
    setenv("RICOCHET_DATA_DIR", (sandbox + "/data").c_str(), 1);
    setenv("RICOCHET_CONFIG_DIR", (sandbox + "/config").c_str(), 1);
  }
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  if (!sandbox.empty()) std::filesystem::remove_all(sandbox, ec);
  return result;
}
