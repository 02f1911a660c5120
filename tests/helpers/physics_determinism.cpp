// Runs the battle scene for a number of fixed steps with its scripted inputs
// and prints every body's pose as exact bits; the determinism test compares
// the output of separate processes.
#include <cstdio>
#include <cstdlib>

#include "engine/testing/harness.h"
#include "tests/helpers/physics_scene.h"

int main(int argc, char** argv) {
  int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
  eng::testing::Harness h(0.02f);
  physics_scene::Battle battle = physics_scene::BuildBattle();
  for (int i = 0; i < steps; ++i) {
    physics_scene::ScriptedInput(battle, i);
    h.Step();
  }
  std::fputs(physics_scene::Snapshot(battle).c_str(), stdout);
  return 0;
}
