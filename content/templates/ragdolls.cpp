#include "content/templates.h"

#include <cmath>
#include <string>

#include "content/art/stock.h"
#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "engine/core/gameobject.h"
#include "content/helpers.h"
#include "engine/physics/physics.h"
#include "engine/render/spriterenderer.h"
#include "game/level/enemy.h"
#include "game/level/enemychildren.h"
#include "game/level/hostages.h"
#include "game/level/hostageschild.h"
#include "game/level/physicslayers.h"

using namespace eng;

namespace content {

namespace {

Sprite Limb(const std::string& name, Color fill) {
  if (Sprites::Has(name)) return art::Get(name);
  Sprite s = Sprite::FromShapes(name, {0.2f, 0.4f},
                                {Shape::RoundedBox({0.01f, 0.01f, 0.18f, 0.38f}, 0.08f, fill).Outlined(kInk, 0.035f)});
  Sprites::Register(s);
  return s;
}

// The player's arm hangs from the shoulder: its pivot is at the top, so the

Sprite Post() {
  if (Sprites::Has("hostage_post")) return art::Get("hostage_post");
  Sprite s = Sprite::FromShapes(
      "hostage_post", {0.24f, 2.2f},
      {Shape::RoundedBox({0.02f, 0, 0.2f, 2.2f}, 0.05f,
                         Paint::Linear({0, 0}, Color::Hex(0x7a4f2a), {0.24f, 0}, Color::Hex(0xa56d3b)))
           .Outlined(kInk, 0.03f)},
      {0.5f, 0});
  Sprites::Register(s);
  return s;
}

Sprite Rope() {
  if (Sprites::Has("hostage_rope")) return art::Get("hostage_rope");
  Sprite s = Sprite::FromShapes("hostage_rope", {0.62f, 0.12f},
                                {Shape::RoundedBox({0, 0.01f, 0.62f, 0.1f}, 0.04f, Color::Hex(0xd8c08a)).Outlined(kInk, 0.02f)});
  Sprites::Register(s);
  return s;
}


// ---- ragdolls ----

struct BodyPartShape {
  const char* name;
  enum Kind { Torso, Head, UpperArm, LowerArm, UpperLeg, LowerLeg } kind;
  bool front;          // nearer to the viewer
  Vector2 centre;      // facing right, feet at the origin
  Vector2 size;
  const char* parent;  // jointed to; null for the torso
  Vector2 anchor;      // the joint, in the same space
  float lo, hi;        // hinge limits, degrees
  int order;
};

// About two units tall, side-on: arms and legs overlap the torso and each
// other; the ragdoll's rig keeps its own parts from colliding.
const BodyPartShape kParts[] = {
    {"Torso", BodyPartShape::Torso, false, {0, 1.08f}, {0.48f, 0.74f}, nullptr, {}, 0, 0, 5},
    {"Head", BodyPartShape::Head, false, {0.02f, 1.72f}, {0.56f, 0.56f}, "Torso", {0, 1.45f}, -12, 12, 7},
    {"UpperArmBack", BodyPartShape::UpperArm, false, {-0.02f, 1.25f}, {0.16f, 0.36f}, "Torso", {-0.02f, 1.4f}, -40, 40, 3},
    {"LowerArmBack", BodyPartShape::LowerArm, false, {-0.02f, 0.92f}, {0.15f, 0.36f}, "UpperArmBack", {-0.02f, 1.08f}, -5, 60, 3},
    {"UpperLegBack", BodyPartShape::UpperLeg, false, {-0.07f, 0.53f}, {0.19f, 0.36f}, "Torso", {-0.07f, 0.7f}, -12, 12, 2},
    {"LowerLegBack", BodyPartShape::LowerLeg, false, {-0.07f, 0.18f}, {0.2f, 0.36f}, "UpperLegBack", {-0.07f, 0.36f}, -4, 4, 2},
    {"UpperLegFront", BodyPartShape::UpperLeg, true, {0.08f, 0.53f}, {0.19f, 0.36f}, "Torso", {0.08f, 0.7f}, -12, 12, 4},
    {"LowerLegFront", BodyPartShape::LowerLeg, true, {0.08f, 0.18f}, {0.2f, 0.36f}, "UpperLegFront", {0.08f, 0.36f}, -4, 4, 4},
    {"UpperArmFront", BodyPartShape::UpperArm, true, {0.06f, 1.25f}, {0.16f, 0.36f}, "Torso", {0.06f, 1.4f}, -40, 40, 8},
    {"LowerArmFront", BodyPartShape::LowerArm, true, {0.06f, 0.92f}, {0.15f, 0.36f}, "UpperArmFront", {0.06f, 1.08f}, -5, 60, 8},
};

// About 24 in all, the torso a quarter of it and the legs more than the arms.
// A bullet shoves every part it passes through by the same rule whatever the
// part weighs, so a light part leaves at about the bullet's own speed, is met
// again by the same bullet a step later and shoved again, and the body is
// thrown across the level. At these weights no part outruns the bullet, and
// one shot knocks a body a stride or two.
float PartMass(BodyPartShape::Kind kind) {
  switch (kind) {
    case BodyPartShape::Torso: return 6.0f;
    case BodyPartShape::Head: return 2.0f;
    case BodyPartShape::UpperArm: return 2.0f;
    case BodyPartShape::LowerArm: return 1.8f;
    case BodyPartShape::UpperLeg: return 2.4f;
    case BodyPartShape::LowerLeg: return 2.0f;
  }
  return 1.0f;
}

struct Look {
  const char* prefix;  // "enemy_" or "hostage_"
  Color shirt, pants;
};

template <typename RootT, typename PartT>
GameObject* BuildRagdoll(Transform* parent, const char* name, const char* tag, const Look& look,
                         const levelfile::Ragdoll& desc, bool held) {
  Staging staging;
  GameObject* root = GameObject::Create(name, parent);
  root->transform()->SetPosition({desc.pos.x, desc.pos.y, 0});
  auto* ctl = root->AddComponent<RootT>();
  ctl->maxHealth = desc.health;
  ctl->currentHealth = desc.health;
  ctl->damageThreshold = desc.threshold;
  ctl->deadHeadSprite = art::Get(std::string(look.prefix) + "head_dead");
  const float flip = desc.facingLeft ? -1.0f : 1.0f;
  // A ragdoll turned by the file turns as a whole about its feet.
  const float rad = desc.angle * 3.14159265f / 180;
  auto place = [&](Vector2 p) {
    Vector2 q{p.x * flip, p.y};
    return Vector2{desc.pos.x + q.x * std::cos(rad) - q.y * std::sin(rad), desc.pos.y + q.x * std::sin(rad) + q.y * std::cos(rad)};
  };
  Prefab blood = Template("Effects/Blood");
  std::vector<std::pair<const char*, Rigidbody2D*>> bodies;
  auto bodyOf = [&](const char* n) -> Rigidbody2D* {
    for (auto& [k, b] : bodies)
      if (std::string(k) == n) return b;
    return nullptr;
  };
  for (const BodyPartShape& p : kParts) {
    GameObject* part = GameObject::Create(p.name, root->transform());
    part->SetTag(tag);
    part->SetLayer(PhysicsLayers::Ragdoll);
    Vector2 at = place(p.centre);
    part->transform()->SetPosition({at.x, at.y, 0});
    part->transform()->SetEulerAngles({0, 0, desc.angle});
    Sprite sprite;
    switch (p.kind) {
      case BodyPartShape::Torso: sprite = art::Get(std::string(look.prefix) + "body"); break;
      case BodyPartShape::Head: sprite = art::Get(std::string(look.prefix) + "head"); break;
      case BodyPartShape::UpperArm: sprite = Limb(std::string(look.prefix) + "upper_arm", look.shirt); break;
      case BodyPartShape::LowerArm: sprite = art::Get(std::string(look.prefix) + "arm"); break;
      case BodyPartShape::UpperLeg: sprite = Limb(std::string(look.prefix) + "thigh", look.pants); break;
      case BodyPartShape::LowerLeg: sprite = art::Get(std::string(look.prefix) + "leg"); break;
    }
    auto* sr = AddSprite(part, sprite, p.size, p.order);
    sr->flipX = desc.facingLeft;
    if (!p.front && (p.kind == BodyPartShape::UpperArm || p.kind == BodyPartShape::LowerArm || p.kind == BodyPartShape::UpperLeg ||
                     p.kind == BodyPartShape::LowerLeg))
      sr->color = Color(0.82f, 0.82f, 0.82f, 1);  // the far limbs a shade darker

    auto* rb = part->AddComponent<Rigidbody2D>();
    // A little air drag, and more on turning: a knocked body tumbles a turn
    // or two rather than spinning its limbs, and one on the ground comes to
    // rest instead of gliding on.
    rb->SetMass(PartMass(p.kind));
    rb->SetAngularDrag(2.0f);
    rb->SetDrag(0.4f);
    rb->SetSharedMaterial(PhysicsMaterial2D{0.8f, 0.05f});
    if (held) rb->SetIsKinematic(true);
    if (p.kind == BodyPartShape::Head) {
      part->AddComponent<CircleCollider2D>(0.26f);
      ctl->head = part;
    } else if (p.kind == BodyPartShape::Torso) {
      part->AddComponent<BoxCollider2D>(Vector2{p.size.x * 0.9f, p.size.y * 0.95f});
    } else {
      part->AddComponent<CapsuleCollider2D>(Vector2{p.size.x * 0.9f, p.size.y}, CapsuleDirection2D::Vertical);
    }
    if (p.parent) {
      auto* hinge = part->AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(bodyOf(p.parent));
      Vector2 anchorWorld = place(p.anchor);
      hinge->SetAnchor(part->transform()->InverseTransformPoint({anchorWorld.x, anchorWorld.y, 0}));
      hinge->SetUseLimits(true);
      // A mirrored ragdoll bends the other way.
      float lo = desc.facingLeft ? -p.hi : p.lo;
      float hi = desc.facingLeft ? -p.lo : p.hi;
      hinge->SetLimits({lo, hi});
    }
    auto* partCtl = part->AddComponent<PartT>();
    partCtl->deathVFXTemplate = blood;
    bodies.emplace_back(p.name, rb);
  }
  root->AddComponent<RagdollRig>();
  return root;
}

const Look kEnemyLook{"enemy_", art::kEnemyOutfit.shirt, art::kEnemyOutfit.pants};
const Look kHostageLook{"hostage_", art::kHostageOutfit.shirt, art::kHostageOutfit.pants};


}  // namespace

GameObject* BuildEnemy(Transform* parent, const levelfile::Ragdoll& desc) {
  std::string name = desc.id.empty() ? "Enemy" : "Enemy " + desc.id;
  return BuildRagdoll<Enemy, EnemyChildren>(parent, name.c_str(), "Enemy", kEnemyLook, desc, false);
}

GameObject* BuildHostage(Transform* parent, const levelfile::Ragdoll& desc) {
  std::string name = desc.id.empty() ? "Hostage" : "Hostage " + desc.id;
  GameObject* root = BuildRagdoll<Hostages, HostagesChild>(parent, name.c_str(), "Hostages", kHostageLook, desc, desc.held);
  if (desc.held) {
    // Tied to a post: the post stands behind, the rope across the chest.
    Staging staging;
    auto* post = GameObject::Create("Post", root->transform());
    post->transform()->SetPosition({desc.pos.x - (desc.facingLeft ? -0.18f : 0.18f), desc.pos.y, 0});
    AddSprite(post, Post(), {0.24f, 2.2f}, 1);
    auto* torso = root->transform()->Find("Torso");
    auto* rope = GameObject::Create("Rope", torso);
    rope->transform()->SetPosition(torso->TransformPoint({0, 0.05f, 0}));
    AddSprite(rope, Rope(), {0.62f, 0.12f}, 9);
  }
  return root;
}

void RegisterRagdollTemplates() {
  templates::RegisterForCode("Enemy", [] { return BuildEnemy(nullptr, levelfile::Ragdoll{}); });
  templates::RegisterForCode("Hostage", [] { return BuildHostage(nullptr, levelfile::Ragdoll{}); });
}

}  // namespace content
