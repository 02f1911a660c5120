// The same scene and the same inputs give the same bits, run after run and
// process after process (replays and level solutions depend on it).
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/testing/harness.h"
#include "tests/helpers/physics_scene.h"

namespace {

// Plays a scripted battle for a fixed number of steps and compares the resulting snapshots as
// strings, twice in this process and twice through a helper executable. The helper's standard
// output must match the in-process snapshot byte for byte. A separate test steps the scene without
// scripted input and checks that its snapshot changes.
constexpr int kSteps = 1000;

std::string RunHere() {
  eng::testing::Harness h(0.02f);
  physics_scene::Battle battle = physics_scene::BuildBattle();
  for (int i = 0; i < kSteps; ++i) {
    physics_scene::ScriptedInput(battle, i);
    h.Step();
  }
  return physics_scene::Snapshot(battle);
}

std::string HelperPath() {
  namespace fs = std::filesystem;
  if (const char* b = std::getenv("RICOCHET_BUILD_DIR")) return (fs::path(b) / "physics_determinism").string();
  std::error_code ec;
  // If the link cannot be read, the error code keeps this from throwing and the path shrinks to
  // the bare helper name.
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "physics_determinism").string();
}

// Failures are returned as text, so they break the comparison with the snapshot and show up in its
// message.
std::string RunChild() {
  std::string cmd = HelperPath() + " " + std::to_string(kSteps);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "could not start " + cmd;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  if (rc != 0) out += "exit status " + std::to_string(rc);
  return out;
}

TEST(PhysicsDeterminism, SameBitsTwiceInOneProcessAndAcrossProcesses) {
  std::string first = RunHere();
  std::string second = RunHere();
  // Two empty snapshots would also compare equal.
  ASSERT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
  ASSERT_TRUE(std::filesystem::exists(HelperPath())) << HelperPath();
  std::string childA = RunChild();
  std::string childB = RunChild();
  EXPECT_EQ(childA, first);
  EXPECT_EQ(childB, first);
}

// The scene really moves: a still scene would be trivially repeatable.
TEST(PhysicsDeterminism, TheSceneIsNotStill) {
  eng::testing::Harness h(0.02f);
  physics_scene::Battle battle = physics_scene::BuildBattle();
  std::string start = physics_scene::Snapshot(battle);
  h.Step(50);
  std::string later = physics_scene::Snapshot(battle);
  int changed = 0;
  // Compares 26 characters and skips the 27th: a 54-character snapshot gives two records, at 0 and
  // 27.
  for (size_t i = 0, line = 0; i + 26 <= start.size(); i += 27, ++line) changed += start.compare(i, 26, later, i, 26) != 0;
  EXPECT_GT(changed, 60);
}

}  // namespace
