/*
 * Builds a repeatable battle and drives it by step number, so that separate runs can be compared
 * body by body. BuildBattle turns the part and wall tables and the index formulas into game
 * objects and returns a Battle, whose lists keep creation order. The caller passes each step's
 * index to ScriptedInput before stepping the world, and takes a Snapshot at the end. No random
 * numbers or clock are used here. The script and the snapshot both depend on list order, so
 * creating things in another order changes the result.
 */
#pragma once
// A level-sized physics scene built from engine components: 6 ragdolls of 10
// jointed parts, 40 boxes, 20 walls and 10 bouncing bullets, every part with
// a component that listens to contacts. Used by the determinism test, its
// child process and the physics benchmark.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/level/physicslayers.h"

namespace physics_scene {

using namespace eng;

// Listens to every contact and does nothing with it.
class Listener : public Behaviour {
  ENG_COMPONENT(Listener)
 public:
  // The empty overrides give contact events a receiver without letting a callback alter the
  // simulation.
  void OnCollisionEnter2D(const Collision2D&) override {}
  void OnCollisionExit2D(const Collision2D&) override {}
  void OnTriggerEnter2D(Collider2D&) override {}
  void OnTriggerExit2D(Collider2D&) override {}
};

// One part of a ragdoll, relative to the ragdoll's origin.
struct PartSpec {
  const char* name;
  bool circle;
  float x, y, w, h;     // centre and size (w = radius for circles)
  // Must be lower than the part's own index, because BuildBattle looks it up among the parts
  // already made: LowerArmL is row 3 and names row 2, UpperArmL.
  int parent;           // index of the part it hangs from, -1 for the torso
  float ax, ay;         // hinge point, relative to the ragdoll origin
  float lo, hi;         // hinge limits in degrees
};

// Row order matters, since parents are row indices. Only the torso has no parent, so ten rows give
// nine hinges, the count ScriptedInput uses to loosen one whole ragdoll.
inline const std::vector<PartSpec>& RagdollParts() {
  static const std::vector<PartSpec> parts{
      {"Torso", false, 0, 0, 0.4f, 0.8f, -1, 0, 0, 0, 0},
      {"Head", true, 0, 0.6f, 0.2f, 0, 0, 0, 0.4f, -30, 30},
      {"UpperArmL", false, -0.28f, 0.15f, 0.12f, 0.4f, 0, -0.28f, 0.35f, -80, 80},
      {"LowerArmL", false, -0.28f, -0.25f, 0.12f, 0.4f, 2, -0.28f, -0.05f, -90, 0},
      {"UpperArmR", false, 0.28f, 0.15f, 0.12f, 0.4f, 0, 0.28f, 0.35f, -80, 80},
      {"LowerArmR", false, 0.28f, -0.25f, 0.12f, 0.4f, 4, 0.28f, -0.05f, 0, 90},
      {"UpperLegL", false, -0.1f, -0.62f, 0.15f, 0.45f, 0, -0.1f, -0.4f, -40, 40},
      {"LowerLegL", false, -0.1f, -1.07f, 0.15f, 0.45f, 6, -0.1f, -0.85f, -60, 0},
      {"UpperLegR", false, 0.1f, -0.62f, 0.15f, 0.45f, 0, 0.1f, -0.4f, -40, 40},
      {"LowerLegR", false, 0.1f, -1.07f, 0.15f, 0.45f, 8, 0.1f, -0.85f, 0, 60},
  };
  return parts;
}

struct WallSpec {
  float x, y, w, h;
};

// Four long walls enclose the arena, then 16 short ledges run from x = -12 to 12, odd ones in a
// lower band. For i = 5, x is -12 + 8 = -4 and y is -3.5 + 0.6 = -2.9.
inline std::vector<WallSpec> Walls() {
  std::vector<WallSpec> w{{0, -8, 30, 0.6f}, {0, 8, 30, 0.6f}, {-14.5f, 0, 0.6f, 16}, {14.5f, 0, 0.6f, 16}};
  for (int i = 0; i < 16; ++i) {
    float x = -12.0f + 1.6f * static_cast<float>(i);
    float y = (i % 2 ? -3.5f : -1.0f) + 0.3f * static_cast<float>(i % 3);
    w.push_back({x, y, 1.2f, 0.3f});
  }
  return w;
}

inline Vector2 RagdollOrigin(int r) { return {-10.0f + 4.0f * static_cast<float>(r), 4.0f}; }
// Fills rows of 38 columns, so boxes 38 and 39 start a second row. Box 38 lands at x = -12, y =
// -7.2 + 0.65 + 0.2 = -6.35.
inline Vector2 BoxPosition(int i) {
  return {-12.0f + 0.65f * static_cast<float>(i % 38), -7.2f + 0.65f * static_cast<float>(i / 38) + 0.1f * static_cast<float>(i % 3)};
}
// Sizes cycle through 0.4, 0.45, 0.5 and 0.55, all below the 0.65 column spacing, so neighbours in
// a row start apart.
inline float BoxSize(int i) { return 0.4f + 0.05f * static_cast<float>(i % 4); }
inline Vector2 BulletPosition(int i) { return {-11.0f + 2.3f * static_cast<float>(i), 6.5f - 0.3f * static_cast<float>(i % 4)}; }
inline Vector2 BulletVelocity(int i) {
  float a = 0.4f + 0.55f * static_cast<float>(i);
  return {20.0f * std::cos(a), 20.0f * std::sin(a)};
}
constexpr float kBulletRadius = 0.08f;
inline const PhysicsMaterial2D kBouncy{0, 1};

// Entries are never erased: a destroyed object leaves a null Ref in its place, so later indices do
// not shift.
struct Battle {
  std::vector<Ref<Rigidbody2D>> bodies;  // in the order they were made
  std::vector<Ref<HingeJoint2D>> hinges;
};

// The only place that appends to bodies, so its call order sets the order of the snapshot lines.
inline Rigidbody2D* AddBody(GameObject* go, Battle& b) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<Listener>();
  b.bodies.emplace_back(rb);
  return rb;
}

inline GameObject* MakeBox(const std::string& name, Vector2 at, float size, Battle& b) {
  GameObject* box = GameObject::Create(name);
  box->SetTag("Box");
  box->transform()->SetPosition(at);
  box->AddComponent<BoxCollider2D>(Vector2{size, size});
  AddBody(box, b);
  return box;
}

// Makes 110 bodies: ragdoll parts at 0 to 59, boxes at 60 to 99, bullets at 100 to 109. The hinges
// come to 54, nine in a row for each ragdoll.
inline Battle BuildBattle() {
  PhysicsLayers::Install();
  Battle b;
  for (const WallSpec& w : Walls()) {
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Wall");
    wall->SetLayer(PhysicsLayers::Level);
    wall->transform()->SetPosition({w.x, w.y});
    // Walls get a collider but no Rigidbody2D, so they are absent from bodies and the snapshot.
    wall->AddComponent<BoxCollider2D>(Vector2{w.w, w.h});
  }
  for (int r = 0; r < 6; ++r) {
    Vector2 o = RagdollOrigin(r);
    GameObject* root = GameObject::Create("Enemy");
    root->transform()->SetPosition(o);
    std::vector<Rigidbody2D*> parts;
    for (const PartSpec& p : RagdollParts()) {
      GameObject* part = GameObject::Create(p.name, root->transform());
      part->SetTag("Enemy");
      part->SetLayer(PhysicsLayers::Ragdoll);
      part->transform()->SetLocalPosition({p.x, p.y, 0});
      if (p.circle) part->AddComponent<CircleCollider2D>(p.w);
      else part->AddComponent<BoxCollider2D>(Vector2{p.w, p.h});
      Rigidbody2D* rb = AddBody(part, b);
      if (p.parent >= 0) {
        auto* hinge = part->AddComponent<HingeJoint2D>();
        hinge->SetConnectedBody(parts[static_cast<size_t>(p.parent)]);
        // Turns the hinge point from ragdoll to part coordinates. For LowerArmL, y is -0.05 + 0.25
        // = 0.2, the top edge of a part 0.4 high.
        hinge->SetAnchor({p.ax - p.x, p.ay - p.y});
        hinge->SetUseLimits(true);
        hinge->SetLimits({p.lo, p.hi});
        b.hinges.emplace_back(hinge);
      }
      parts.push_back(rb);
    }
  }
  for (int i = 0; i < 40; ++i) MakeBox("Box", BoxPosition(i), BoxSize(i), b);
  for (int i = 0; i < 10; ++i) {
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->SetTag("Bullet");
    bullet->SetLayer(PhysicsLayers::BulletSolid);
    bullet->transform()->SetPosition(BulletPosition(i));
    bullet->AddComponent<CircleCollider2D>(kBulletRadius)->SetSharedMaterial(kBouncy);
    Rigidbody2D* rb = AddBody(bullet, b);
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    // At speed 20 and a 0.02 s step a bullet moves 0.4, more than the 0.3 thickness of a ledge, so
    // discrete checks could miss it.
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    rb->SetVelocity(BulletVelocity(i));
    GameObject* trigger = GameObject::Create("BulletTrigger", bullet->transform());
    trigger->SetLayer(PhysicsLayers::BulletTrigger);
    trigger->AddComponent<CircleCollider2D>(kBulletRadius * 1.5f)->SetIsTrigger(true);
  }
  return b;
}

// What a player would do to the scene, by step: an explosion, a box broken,
// a box dropped in, a ragdoll loosened, a kinematic part released.
inline void ScriptedInput(Battle& b, int step) {
  if (step == 150) {
    for (Collider2D* c : Physics2D::OverlapCircleAll({-4, -6}, 5))
      if (Rigidbody2D* rb = c->attachedRigidbody()) {
        Vector2 away = (rb->position() - Vector2{-4, -6}).normalized();
        rb->AddForce(away * 800, ForceMode2D::Force);
      }
  }
  if (step == 300)
    for (auto& r : b.bodies)
      if (r && r->gameObject()->CompareTag("Box")) {
        // The first live box is body 60. Its entry stays in the list as a null Ref, which Snapshot
        // prints as "gone".
        DestroyImmediate(r->gameObject());
        break;
      }
  if (step == 400) MakeBox("Dropped", {0.3f, 6}, 0.8f, b);
  // The first nine hinges all belong to the first ragdoll.
  if (step == 500)
    for (size_t i = 0; i < 9 && i < b.hinges.size(); ++i)
      if (b.hinges[i]) b.hinges[i]->SetUseLimits(false);
  if (step == 600)
    for (auto& r : b.bodies)
      if (r && r->gameObject()->name() == "Head") {
        r->SetIsKinematic(true);
        r->SetVelocity({0.5f, 0});
        break;
      }
  if (step == 700)
    for (auto& r : b.bodies)
      if (r && r->isKinematic()) r->SetIsKinematic(false);
}

// Every body's pose as exact bits, in the order the bodies were made.
inline std::string Snapshot(const Battle& b) {
  std::string out;
  char buf[64];
  // Copying the bits shows differences that rounded decimals would hide, even 0 against -0.
  auto bits = [](float f) {
    uint32_t u;
    static_assert(sizeof u == sizeof f);
    __builtin_memcpy(&u, &f, sizeof u);
    return u;
  };
  for (const auto& r : b.bodies) {
    if (!r) {
      out += "gone\n";
      continue;
    }
    Vector2 p = r->position();
    std::snprintf(buf, sizeof buf, "%08x %08x %08x\n", bits(p.x), bits(p.y), bits(r->rotation()));
    out += buf;
  }
  return out;
}

}  // namespace physics_scene
