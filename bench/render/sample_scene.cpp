/*
 * Builds three fixed scenes out of game objects, for timing the drawing and for looking at the
 * result: a level-like one, a grid of the registered sprites and a heavy load of sprites and
 * lines. Each builder first makes a tagged camera, then places pictures and lines through a few
 * small helpers, and returns the camera. The objects go into the running engine, so the caller
 * needs one set up beforehand, and has to step frames afterwards if the particle bursts are to be
 * seen part-way.
 */
#include "bench/render/sample_scene.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "content/art/stock.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/linerenderer.h"
#include "engine/render/particlesystem.h"
#include "engine/render/spriterenderer.h"

namespace bench_render {

using namespace eng;

namespace {

Camera* MakeCamera(float size) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = size;
  cam->backgroundColor = Color::Hex(0xd8f0ff);
  return cam;
}

// With a parent, pos is an offset from it; without one it is a place in the world. The renderer is
// returned so that a caller can change more, as the sky does with its sorting layer.
SpriteRenderer* Put(const std::string& sprite, Vector2 pos, Vector2 size = {}, int order = 0, Transform* parent = nullptr,
                    float angle = 0) {
  GameObject* go = GameObject::Create(sprite, parent);
  if (parent) go->transform()->SetLocalPosition({pos.x, pos.y, 0});
  else go->transform()->SetPosition({pos.x, pos.y, 0});
  go->transform()->SetLocalEulerAngles({0, 0, angle});
  auto* sr = go->AddComponent<SpriteRenderer>(art::Get(sprite));
  sr->size = size;
  sr->sortingOrder = order;
  return sr;
}

// The picture names of one figure. The arm and the leg are each used twice, for the near and the
// far side.
struct Look {
  std::string head, body, arm, leg;
};

// A standing figure about two units tall with its feet at `feet`.
Transform* Figure(const Look& look, Vector2 feet, float angle, bool facingLeft, float armAngle, const char* held,
                  int baseOrder) {
  GameObject* root = GameObject::Create("Figure");
  root->transform()->SetPosition({feet.x, feet.y, 0});
  root->transform()->SetLocalEulerAngles({0, 0, angle});
  // Mirroring the root flips the limbs, the shoulder and the held thing together, so no
  // left-facing pictures are needed.
  if (facingLeft) root->transform()->SetLocalScale({-1, 1, 1});
  Transform* t = root->transform();
  // The orders run from the far arm at 0 over legs, body and head to the held thing at 4 and the
  // near arm at 5, so the hand covers what it holds. With a base of 10 a figure takes 10 to 15,
  // above the props (at most 8) and below the laser (20).
  Put(look.arm, {-0.22f, 1.02f}, {}, baseOrder + 0, t, -8);
  Put(look.leg, {-0.11f, 0.3f}, {}, baseOrder + 1, t, -4);
  Put(look.leg, {0.12f, 0.3f}, {}, baseOrder + 1, t, 5);
  Put(look.body, {0, 0.93f}, {}, baseOrder + 2, t);
  Put(look.head, {0.02f, 1.62f}, {}, baseOrder + 3, t, 4);
  // An empty pivot. The arm hangs 0.22 below it, so turning the pivot swings the arm about the
  // shoulder and not about its own middle: at 83 degrees the arm's centre moves to about (0.22,
  // -0.03), almost level.
  GameObject* shoulder = GameObject::Create("Shoulder", t);
  shoulder->transform()->SetLocalPosition({0.2f, 1.24f, 0});
  shoulder->transform()->SetLocalEulerAngles({0, 0, armAngle});
  Put(look.arm, {0, -0.22f}, {}, baseOrder + 5, shoulder->transform());
  // A null name means empty hands. The turn of -90 points the picture's x axis down the arm.
  if (held) Put(held, {0.03f, -0.5f}, {}, baseOrder + 4, shoulder->transform(), -90);
  return t;
}

LineRenderer* Line(std::vector<Vector3> pts, float w0, float w1, Color c0, Color c1, int order) {
  auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
  lr->SetPositions(pts);
  lr->startWidth = w0;
  lr->endWidth = w1;
  lr->startColor = c0;
  lr->endColor = c1;
  lr->sortingOrder = order;
  return lr;
}

}  // namespace

Camera* BuildSampleScene() {
  Camera* cam = MakeCamera(8);
  Put("sky", {0, 0}, {28.5f, 16})->SetSortingLayerName("Background");
  // The ground's top is at -7.25 + 0.75 = -6.5, the height of the standing figures' feet. Boxes on
  // it follow from that: one 1.5 high has its centre at -5.75.
  Put("ground", {0, -7.25f}, {28.5f, 1.5f}, 5);

  // Level walls and platforms.
  Put("wall_brick", {-7, -1.5f}, {7, 0.3f}, 5);
  Put("wall_brick", {3.2f, -3.9f}, {0.3f, 5.2f}, 5);
  Put("wall_concrete", {9, 1.2f}, {6, 0.3f}, 5);
  Put("wall_metal", {0, 6.6f}, {12, 0.3f}, 5);
  Put("wall_brick", {-13.9f, 0}, {0.3f, 16}, 5);

  // Boxes and props.
  Put("box_wood", {-8.5f, -5.75f}, {1.5f, 1.5f}, 6);
  Put("crate", {-6.7f, -5.9f}, {1.2f, 1.2f}, 6);
  Put("crate", {-7.6f, -4.4f}, {1.4f, 1.4f}, 6, nullptr, 8);
  Put("box_metal", {1.6f, -5.9f}, {1.2f, 1.2f}, 6);
  Put("box_wood", {10.5f, 2.1f}, {1.4f, 1.5f}, 6);
  Put("bomb", {6.2f, -6.15f}, {}, 6);
  Put("bomb", {-4.5f, -0.95f}, {}, 6);
  Put("grenade", {-3.2f, -6.3f}, {}, 7, nullptr, -20);
  Put("rocket", {-1.5f, 3.5f}, {}, 8, nullptr, 12);
  Put("bullet", {5.2f, 0.8f}, {}, 8, nullptr, -15);

  // A rope from the ceiling holding a crate.
  Line({{-1.0f, 6.45f, 0}, {-1.05f, 5.0f, 0}, {-1.1f, 3.6f, 0}}, 0.07f, 0.07f, Color::Hex(0x8a6a3a), Color::Hex(0x7a5a2a), 4)
      ->roundCaps = true;
  Put("box_metal", {-1.1f, 3.0f}, {1.1f, 1.1f}, 6, nullptr, -4);

  // The player on the left, aiming right, with the laser sight.
  Figure({"skin0_head", "skin0_body", "skin0_arm", "skin0_leg"}, {-11.5f, -6.5f}, 0, false, 83, "gun", 10);
  // Both parts of the laser have alpha 0.55 where they meet, so the fade from 0.85 to 0.3 has no
  // jump. The joint lies on the brick wall's left face, 3.2 - 0.15 = 3.05, where the metal sparks
  // are placed too.
  Line({{-10.6f, -5.28f, 0}, {3.05f, -4.1f, 0}}, 0.06f, 0.06f, Color::Hex(0xff2a2a, 0.85f), Color::Hex(0xff2a2a, 0.55f), 20);
  Line({{3.05f, -4.1f, 0}, {12.5f, 1.45f, 0}}, 0.06f, 0.06f, Color::Hex(0xff2a2a, 0.55f), Color::Hex(0xff2a2a, 0.3f), 20);

  // Grenade aim line from a second skin standing on the platform.
  Figure({"skin2_head", "skin2_body", "skin2_arm", "skin2_leg"}, {-9.2f, -1.35f}, 0, false, 140, "grenade", 10);
  // Seventeen points of a parabola from (-9, -0.1) to (-5.5, 0.9), highest just before its end, at
  // t of about 0.92.
  std::vector<Vector3> arc;
  for (int i = 0; i <= 16; ++i) {
    float t = static_cast<float>(i) / 16.0f;
    arc.push_back({-9.0f + 3.5f * t, -0.1f + 2.2f * t - 1.2f * t * t, 0});
  }
  Line(arc, 0.09f, 0.03f, Color::Hex(0xffffff, 0.95f), Color::Hex(0xffffff, 0.2f), 20)->roundCaps = true;

  // Enemies: one standing, one dead on the platform, a hostage.
  Figure({"enemy_head", "enemy_body", "enemy_arm", "enemy_leg"}, {8.2f, -6.5f}, 0, true, 20, "bazooka", 10);
  Figure({"enemy_head_dead", "enemy_body", "enemy_arm", "enemy_leg"}, {11.6f, 1.35f}, -78, true, 150, nullptr, 10);
  Figure({"hostage_head", "hostage_body", "hostage_arm", "hostage_leg"}, {5.3f, -6.5f}, 0, false, -10, nullptr, 10);

  // Effects: blood at the dead enemy, an explosion near the bomb, splinters at a box.
  ParticleSystem::CreateEffect(ParticlePreset::BloodDrops, {10.6f, 2.0f, 0});
  ParticleSystem::CreateEffect(ParticlePreset::Explosion, {-1.8f, -5.6f, 0});
  ParticleSystem::CreateEffect(ParticlePreset::Splinters, {10.5f, 2.6f, 0});
  ParticleSystem::CreateEffect(ParticlePreset::MetalSparks, {3.05f, -4.1f, 0});
  ParticleSystem::CreateEffect(ParticlePreset::Dust, {1.6f, -6.5f, 0});
  return cam;
}

void StepScene(float seconds) {
  // Rounded up to whole frames, so a short time still moves the scene: 0.12 s is 7.2 frames and
  // runs 8. Zero runs none.
  int frames = static_cast<int>(std::ceil(seconds * 60));
  for (int i = 0; i < frames; ++i) Runtime::Get().Frame(1.0f / 60.0f);
}

Camera* BuildSpriteGallery() {
  Camera* cam = MakeCamera(8);
  cam->backgroundColor = Color::Hex(0xe9eef2);
  cam->backgroundTopColor = Color::Hex(0xc9d6e2);
  art::RegisterStockSprites();
  auto names = Sprites::Names();
  int cols = 10;
  float cellW = 2.7f, cellH = 2.2f;
  for (size_t i = 0; i < names.size(); ++i) {
    int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
    // The ten columns run from -12.15 to 12.15, evenly about the middle. Entry 23 is row 2, column
    // 3, at (-4.05, 2.2).
    Vector2 centre{-12.15f + static_cast<float>(c) * cellW, 6.6f - static_cast<float>(r) * cellH};
    Sprite s = Sprites::Get(names[i]);
    Vector2 size = s.size();
    // Fits the sprite into a square of 1.9 with its proportions kept, but enlarges it at most
    // three times: 16 by 6 becomes 1.9 by 0.71, while 0.2 by 0.2 stops at 0.6. The floor of 0.01
    // keeps a zero size from dividing by zero.
    float k = std::min({1.9f / std::max(size.x, 0.01f), 1.9f / std::max(size.y, 0.01f), 3.0f});
    Put(names[i], centre, {size.x * k, size.y * k});
    std::printf("gallery %zu (row %d col %d): %s\n", i, r, c, names[i].c_str());
  }
  return cam;
}

Camera* BuildLoadScene(int sprites, int lines, bool upright) {
  Camera* cam = MakeCamera(8);
  Put("sky", {0, 0}, {28.5f, 16})->SetSortingLayerName("Background");
  const char* kinds[] = {"box_wood", "crate", "box_metal", "enemy_head", "enemy_body", "skin1_head", "bomb", "wall_brick"};
  // A fixed seed gives the same scene on each run, so timings can be compared.
  uint32_t seed = 1;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < sprites; ++i) {
    const char* k = kinds[i % 8];
    Vector2 size = std::string(k) == "wall_brick" ? Vector2{3, 0.3f} : Vector2{};
    if (std::string(k).rfind("box", 0) == 0 || std::string(k) == "crate") size = {0.9f, 0.9f};
    Vector2 at{rnd() * 28 - 14, rnd() * 16 - 8};
    // Drawn even when upright, so that both kinds of scene use up the same numbers and put their
    // sprites and lines in the same places.
    float turn = rnd() * 360;
    Put(k, at, size, i % 5, nullptr, upright ? 0 : turn);
  }
  for (int i = 0; i < lines; ++i) {
    std::vector<Vector3> pts;
    for (int j = 0; j < 10; ++j) pts.push_back({rnd() * 28 - 14, rnd() * 16 - 8, 0});
    Line(pts, 0.05f, 0.05f, Color::Hex(0xff3030, 0.8f), Color::Hex(0x30ff60, 0.8f), 20);
  }
  return cam;
}

}  // namespace bench_render
