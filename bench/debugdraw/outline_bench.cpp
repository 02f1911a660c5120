// Collider outlines: the point list is rebuilt every frame; the line is
// rewritten only when something moved.
#include <benchmark/benchmark.h>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/testing/harness.h"
#include "tools/debugdraw/collidervisualizer.h"

namespace {

// A level-sized tree: 100 boxes and 50 circles on children, and a sphere.
ColliderVisualizer* BuildLevel() {
  auto* root = eng::GameObject::Create("Level");
  for (int i = 0; i < 150; ++i) {
    auto* part = eng::GameObject::Create("Part", root->transform());
    part->transform()->SetLocalPosition({static_cast<float>(i % 15), static_cast<float>(i / 15), 0});
    if (i < 100) part->AddComponent<eng::BoxCollider2D>(eng::Vector2{1, 0.5f});
    else part->AddComponent<eng::CircleCollider2D>(0.3f);
  }
  root->AddComponent<eng::SphereCollider>();
  return root->AddComponent<ColliderVisualizer>();
}

void BM_OutlineFrame(benchmark::State& state, bool moving) {
  eng::testing::Harness h;
  ColliderVisualizer* v = BuildLevel();
  h.Step();
  float x = 0;
  for (auto _ : state) {
    if (moving) v->transform()->SetPosition({x += 0.5f, 0, 0});
    h.Step();
  }
  state.counters["points"] = v->line()->positionCount();
}

void BM_OutlineStillLevel(benchmark::State& state) { BM_OutlineFrame(state, false); }
void BM_OutlineMovingLevel(benchmark::State& state) { BM_OutlineFrame(state, true); }

}  // namespace

BENCHMARK(BM_OutlineStillLevel);
BENCHMARK(BM_OutlineMovingLevel);
BENCHMARK_MAIN();
