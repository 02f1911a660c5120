/*
 * Builds the game's objects in code, each as a tree of GameObjects with sprites, colliders and
 * scripts wired together. The level builder calls the Build functions with a parent and a
 * description, while RegisterTemplates hands Resources a builder for each path, and bullets and
 * ragdolls name their effects by the same paths. Limb, arm, post and rope pictures are drawn on
 * first use and then kept by name in Sprites. Characters are laid out facing right with their feet
 * at the origin, then mirrored and moved into place.
 */
#include "content/templates.h"

#include <cmath>
#include <string>

#include "content/helpers.h"
#include "engine/audio/audiosource.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/linerenderer.h"
#include "engine/render/particlesystem.h"
#include "engine/render/spriterenderer.h"
#include "game/economy/economymanager.h"
#include "game/level/enemy.h"
#include "game/level/enemychildren.h"
#include "game/level/hostages.h"
#include "game/level/hostageschild.h"
#include "game/level/savekeys.h"
#include "game/weapons/bullet.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/laser.h"
#include "game/weapons/pointtowardmouse.h"
#include "game/weapons/weapon.h"

using namespace eng;

namespace content {

namespace {

const Color kInk = Color::Hex(0x1d1f24);

SpriteRenderer* AddSprite(GameObject* go, const Sprite& sprite, Vector2 size, int order,
                          const char* layer = "Default") {
  auto* sr = go->AddComponent<SpriteRenderer>(sprite);
  sr->size = size;
  sr->sortingOrder = order;
  sr->SetSortingLayerName(layer);
  return sr;
}

// Plain limb pieces in an outfit colour, for the segments the stock sprites
// do not cover (upper arms and thighs).
Sprite Limb(const std::string& name, Color fill) {
  // The name alone is the cache key. A second colour under the same name would get the first
  // drawing back, so callers put the look's prefix in the name, as in enemy_thigh and
  // hostage_thigh.
  if (Sprites::Has(name)) return Sprites::Get(name);
  Sprite s = Sprite::FromShapes(name, {0.2f, 0.4f},
                                {Shape::RoundedBox({0.01f, 0.01f, 0.18f, 0.38f}, 0.08f, fill).Outlined(kInk, 0.035f)});
  Sprites::Register(s);
  return s;
}

// The player's arm hangs from the shoulder: its pivot is at the top, so the
// arm turns about the shoulder.
struct SkinColours {
  // The shirt colour fills the sleeve and the skin colour the hand in PlayerArm.
  Color shirt, skin;
};
// Indexed by the saved skin number. The length of this table also decides which saved numbers
// BuildPlayer accepts, so a new row needs matching leg, body and head sprites under its skin
// prefix.
const SkinColours kSkins[] = {
    {Color::Hex(0x3d7bd9), Color::Hex(0xf4c7a1)}, {Color::Hex(0xd94a3d), Color::Hex(0xe8b48a)},
    {Color::Hex(0x49a84f), Color::Hex(0xc68a5e)}, {Color::Hex(0x8e5cd9), Color::Hex(0xf7d6bd)},
    {Color::Hex(0xf2a93b), Color::Hex(0x8d5b3e)}, {Color::Hex(0x263238), Color::Hex(0xf4c7a1)},
};

// The index is not checked here, so it must lie inside kSkins; BuildPlayer sees to that before
// calling. The pivot at 0.92 of the 0.62 height is about 0.57 up, just under the sleeve's top at
// 0.6, which leaves the hand's centre 0.47 below the shoulder.
Sprite PlayerArm(int skin) {
  std::string name = "player_arm" + std::to_string(skin);
  if (Sprites::Has(name)) return Sprites::Get(name);
  const SkinColours& c = kSkins[skin];
  Sprite s = Sprite::FromShapes(
      name, {0.2f, 0.62f},
      {Shape::RoundedBox({0.02f, 0.12f, 0.16f, 0.48f}, 0.08f, c.shirt).Outlined(kInk, 0.035f),
       Shape::Circle({0.1f, 0.1f}, 0.085f, c.skin).Outlined(kInk, 0.03f)},
      {0.5f, 0.92f});
  Sprites::Register(s);
  return s;
}

// The pivot is at the bottom centre, so a post placed at the hostage's feet stands on the same
// ground. At 2.2 units it shows above the head, which ends at 2.0.
Sprite Post() {
  if (Sprites::Has("hostage_post")) return Sprites::Get("hostage_post");
  Sprite s = Sprite::FromShapes(
      "hostage_post", {0.24f, 2.2f},
      {Shape::RoundedBox({0.02f, 0, 0.2f, 2.2f}, 0.05f,
                         Paint::Linear({0, 0}, Color::Hex(0x7a4f2a), {0.24f, 0}, Color::Hex(0xa56d3b)))
           .Outlined(kInk, 0.03f)},
      {0.5f, 0});
  Sprites::Register(s);
  return s;
}

// At 0.62 wide the rope sticks out 0.07 on each side of the 0.48 wide torso, so it reads as
// wrapped around.
Sprite Rope() {
  if (Sprites::Has("hostage_rope")) return Sprites::Get("hostage_rope");
  Sprite s = Sprite::FromShapes("hostage_rope", {0.62f, 0.12f},
                                {Shape::RoundedBox({0, 0.01f, 0.62f, 0.1f}, 0.04f, Color::Hex(0xd8c08a)).Outlined(kInk, 0.02f)});
  Sprites::Register(s);
  return s;
}

Prefab Template(const char* path) { return Prefab::FromResources(path); }

// The source starts itself through playOnAwake, so a caller needs no separate call to play it.
AudioSource* SoundOnCreation(GameObject* go, const char* clip, float volume) {
  auto* src = go->AddComponent<AudioSource>();
  src->clip = SoundBank::Get(clip);
  src->volume = volume;
  src->playOnAwake = true;
  return src;
}

// The particle system brings its own object, which is renamed and given the sound. Destroy takes
// the lifetime as a delay, so whoever spawns an effect need not remove it; the life has to be long
// enough for both particles and sound.
GameObject* Effect(const char* name, ParticlePreset preset, const char* sound, float volume, float life) {
  ParticleSystem* ps = ParticleSystem::CreateEffect(preset, {0, 0, 0});
  GameObject* go = ps->gameObject();
  go->SetName(name);
  SoundOnCreation(go, sound, volume);
  Destroy(go, life);
  return go;
}

// ---- ragdolls ----

struct BodyPartShape {
  // Becomes the object's name and is also the key that the parent field of other parts refers to,
  // so names must be unique within kParts. BuildHostage looks up "Torso" by it as well.
  const char* name;
  enum Kind { Torso, Head, UpperArm, LowerArm, UpperLeg, LowerLeg } kind;
  bool front;          // nearer to the viewer
  Vector2 centre;      // facing right, feet at the origin
  // Gives both the drawn size and the base for the collider and the mass.
  Vector2 size;
  const char* parent;  // jointed to; null for the torso
  Vector2 anchor;      // the joint, in the same space
  float lo, hi;        // hinge limits, degrees
  // Runs from the far leg at 2 to the near arm at 8, which leaves 1 for the hostage's post behind
  // and 9 for the rope in front.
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

// The prefix must have sprites ending in head, head_dead, body, arm and leg. Upper arms and thighs
// are drawn from the two colours instead.
struct Look {
  const char* prefix;  // "enemy_" or "hostage_"
  Color shirt, pants;
};

// Makes the root with its controller, then walks kParts once, giving each part a sprite, body,
// collider, hinge and part script. RootT must offer the health fields, deadHeadSprite and head;
// PartT must offer deathVFXTemplate. The root keeps no rotation of its own: the angle goes into
// each part's position and rotation.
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
  ctl->deadHeadSprite = Sprites::Get(std::string(look.prefix) + "head_dead");
  const float flip = desc.facingLeft ? -1.0f : 1.0f;
  // A ragdoll turned by the file turns as a whole about its feet.
  const float rad = desc.angle * 3.14159265f / 180;
  // Mirrors first, then turns about the feet, then moves. For the head centre (0.02, 1.72), facing
  // left at (5, 1) with no angle, this gives (4.98, 2.72); with an angle of 90 it gives (3.28,
  // 0.98).
  auto place = [&](Vector2 p) {
    Vector2 q{p.x * flip, p.y};
    return Vector2{desc.pos.x + q.x * std::cos(rad) - q.y * std::sin(rad), desc.pos.y + q.x * std::sin(rad) + q.y * std::cos(rad)};
  };
  Prefab blood = Template("Effects/Blood");
  std::vector<std::pair<const char*, Rigidbody2D*>> bodies;
  // Finds a body made earlier in the loop, comparing the text because equal names need not share a
  // pointer. It returns null for a part not built yet, so a parent must come before its children
  // in kParts.
  auto bodyOf = [&](const char* n) -> Rigidbody2D* {
    for (auto& [k, b] : bodies)
      if (std::string(k) == n) return b;
    return nullptr;
  };
  for (const BodyPartShape& p : kParts) {
    GameObject* part = GameObject::Create(p.name, root->transform());
    part->SetTag(tag);
    part->SetLayer(Layers::Ragdoll);
    Vector2 at = place(p.centre);
    part->transform()->SetPosition({at.x, at.y, 0});
    part->transform()->SetEulerAngles({0, 0, desc.angle});
    Sprite sprite;
    // The switch has no default, so a new kind without a case would leave the sprite empty.
    switch (p.kind) {
      case BodyPartShape::Torso: sprite = Sprites::Get(std::string(look.prefix) + "body"); break;
      case BodyPartShape::Head: sprite = Sprites::Get(std::string(look.prefix) + "head"); break;
      case BodyPartShape::UpperArm: sprite = Limb(std::string(look.prefix) + "upper_arm", look.shirt); break;
      case BodyPartShape::LowerArm: sprite = Sprites::Get(std::string(look.prefix) + "arm"); break;
      case BodyPartShape::UpperLeg: sprite = Limb(std::string(look.prefix) + "thigh", look.pants); break;
      case BodyPartShape::LowerLeg: sprite = Sprites::Get(std::string(look.prefix) + "leg"); break;
    }
    auto* sr = AddSprite(part, sprite, p.size, p.order);
    // The art faces right, so only the picture is flipped here; place has already mirrored the
    // position.
    sr->flipX = desc.facingLeft;
    // Torso and head are marked as not in front too, so the kind is tested to keep them at full
    // colour.
    if (!p.front && (p.kind == BodyPartShape::UpperArm || p.kind == BodyPartShape::LowerArm || p.kind == BodyPartShape::UpperLeg ||
                     p.kind == BodyPartShape::LowerLeg))
      sr->color = Color(0.82f, 0.82f, 0.82f, 1);  // the far limbs a shade darker

    auto* rb = part->AddComponent<Rigidbody2D>();
    float area = p.size.x * p.size.y;
    // Limbs and head weigh six times their area: an upper arm is 0.16 * 0.36 * 6, about 0.35, and
    // the head about 1.88. The floor of 0.25 would only matter for a part smaller than about 0.042
    // square units.
    rb->SetMass(p.kind == BodyPartShape::Torso ? 1.6f : std::max(0.25f, area * 6));
    rb->SetAngularDrag(0.5f);
    rb->SetSharedMaterial(PhysicsMaterial2D{0.8f, 0.05f});
    // Kinematic bodies ignore gravity and forces, so a held ragdoll stays in its pose instead of
    // collapsing.
    if (held) rb->SetIsKinematic(true);
    if (p.kind == BodyPartShape::Head) {
      // Slightly inside the drawn head, whose half width is 0.28.
      part->AddComponent<CircleCollider2D>(0.26f);
      ctl->head = part;
    } else if (p.kind == BodyPartShape::Torso) {
      part->AddComponent<BoxCollider2D>(Vector2{p.size.x * 0.9f, p.size.y * 0.95f});
    } else {
      // Narrowed to nine tenths of the picture's width but kept at full length, so an upper arm
      // collides as 0.144 by 0.36.
      part->AddComponent<CapsuleCollider2D>(Vector2{p.size.x * 0.9f, p.size.y}, CapsuleDirection2D::Vertical);
    }
    // The torso has no parent and so no hinge; the other parts hang from it directly or through an
    // upper limb.
    if (p.parent) {
      auto* hinge = part->AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(bodyOf(p.parent));
      Vector2 anchorWorld = place(p.anchor);
      // The hinge wants its anchor in the part's own space, so the part must already be placed and
      // turned. For an upright head facing right, the joint at height 1.45 lies 0.27 below the
      // centre at 1.72.
      hinge->SetAnchor(part->transform()->InverseTransformPoint({anchorWorld.x, anchorWorld.y, 0}));
      hinge->SetUseLimits(true);
      // A mirrored ragdoll bends the other way.
      float lo = desc.facingLeft ? -p.hi : p.lo;
      // Negating alone would put the limits in the wrong order, so they are swapped too: a lower
      // arm's -5 to 60 becomes -60 to 5.
      float hi = desc.facingLeft ? -p.lo : p.hi;
      hinge->SetLimits({lo, hi});
    }
    auto* partCtl = part->AddComponent<PartT>();
    partCtl->deathVFXTemplate = blood;
    // Recorded once the part is finished, so that later parts can be jointed to it.
    bodies.emplace_back(p.name, rb);
  }
  // Added after the loop, when all the parts and their hinges exist.
  root->AddComponent<RagdollRig>();
  return root;
}

const Look kEnemyLook{"enemy_", Color::Hex(0x4a4f58), Color::Hex(0x2e3138)};
const Look kHostageLook{"hostage_", Color::Hex(0xf1f1ea), Color::Hex(0x4a6fa5)};

}  // namespace

// Enemies are never held, whatever the description says, so their bodies are left free to fall.
GameObject* BuildEnemy(Transform* parent, const levelfile::Ragdoll& desc) {
  std::string name = desc.id.empty() ? "Enemy" : "Enemy " + desc.id;
  return BuildRagdoll<Enemy, EnemyChildren>(parent, name.c_str(), "Enemy", kEnemyLook, desc, false);
}

// Uses the same ragdoll as the enemy, with its own scripts, tag and look. A held hostage is also
// kinematic and gets a post and a rope.
GameObject* BuildHostage(Transform* parent, const levelfile::Ragdoll& desc) {
  std::string name = desc.id.empty() ? "Hostage" : "Hostage " + desc.id;
  GameObject* root = BuildRagdoll<Hostages, HostagesChild>(parent, name.c_str(), "Hostages", kHostageLook, desc, desc.held);
  if (desc.held) {
    // Tied to a post: the post stands behind, the rope across the chest.
    Staging staging;
    auto* post = GameObject::Create("Post", root->transform());
    // Shifted 0.18 towards the back: to the left of the feet when facing right, to the right when
    // facing left.
    post->transform()->SetPosition({desc.pos.x - (desc.facingLeft ? -0.18f : 0.18f), desc.pos.y, 0});
    AddSprite(post, Post(), {0.24f, 2.2f}, 1);
    // Relies on the part's name in kParts; rename both together, as the result is used without a
    // check.
    auto* torso = root->transform()->Find("Torso");
    // A child of the torso, so the rope moves with the chest, while the post hangs from the root
    // and does not follow any part.
    auto* rope = GameObject::Create("Rope", torso);
    rope->transform()->SetPosition(torso->TransformPoint({0, 0.05f, 0}));
    AddSprite(rope, Rope(), {0.62f, 0.12f}, 9);
  }
  return root;
}

// Assembles the body pieces, then the arm with its three weapon objects, then the weapon switch.
// The scripts are wired by pointer, so each is made before the one that refers to it: line, laser,
// weapon.
GameObject* BuildPlayer(Transform* parent, Vector2 feet, bool facingLeft) {
  Staging staging;
  int skin = PlayerPrefs::GetInt(SaveKeys::kSelectedSkin, 0);
  // A saved number outside the table, such as 7 or -1, falls back to skin 0, since PlayerArm
  // indexes kSkins directly. The saved value itself is not changed.
  if (skin < 0 || skin >= static_cast<int>(std::size(kSkins))) skin = 0;
  std::string p = "skin" + std::to_string(skin) + "_";
  GameObject* player = GameObject::Create("Player", parent);
  player->SetTag("Player");
  player->SetLayer(Layers::Player);
  player->transform()->SetPosition({feet.x, feet.y, 0});
  const float f = facingLeft ? -1.0f : 1.0f;
  // Offsets are from the feet and only x is mirrored, so a front leg at 0.08 goes to -0.08 when
  // facing left.
  auto piece = [&](const char* name, const std::string& sprite, Vector2 at, Vector2 size, int order, bool dark = false) {
    auto* go = GameObject::Create(name, player->transform());
    go->SetLayer(Layers::Player);
    go->transform()->SetPosition({feet.x + at.x * f, feet.y + at.y, 0});
    auto* sr = AddSprite(go, Sprites::Get(sprite), size, order);
    sr->flipX = facingLeft;
    if (dark) sr->color = Color(0.82f, 0.82f, 0.82f, 1);
    return go;
  };
  piece("LegBack", p + "leg", {-0.08f, 0.3f}, {0.2f, 0.6f}, 9, true);
  piece("Body", p + "body", {0, 1.02f}, {0.5f, 0.8f}, 10);
  piece("LegFront", p + "leg", {0.08f, 0.3f}, {0.2f, 0.6f}, 11);
  piece("Head", p + "head", {0.02f, 1.7f}, {0.6f, 0.6f}, 12);

  // The arm turns about the shoulder; its own children are the weapons, in
  // switch order: the gun, the bazooka "Gun (1)", the grenades "Nade".
  auto* arm = GameObject::Create("ArmWithGun", player->transform());
  arm->SetTag("ArmWithGun");
  arm->SetLayer(Layers::Player);
  arm->transform()->SetPosition({feet.x + 0.04f * f, feet.y + 1.32f, 0});
  arm->transform()->SetEulerAngles({0, 0, facingLeft ? -90.0f : 90.0f});  // pointing ahead
  // Drawn above the weapons at 13, so the hand covers the grip.
  AddSprite(arm, PlayerArm(skin), {0.2f, 0.62f}, 14);
  arm->AddComponent<PointTowardMouse>();

  auto* gun = GameObject::Create("Gun", arm->transform());
  gun->SetLayer(Layers::Player);
  // Just past the hand's centre, which is 0.47 below the shoulder. As a child of the arm the gun
  // follows every turn of it.
  gun->transform()->SetLocalPosition({0, -0.5f, 0});
  gun->transform()->SetLocalEulerAngles({0, 0, -90});  // barrel along the arm
  AddSprite(gun, Sprites::Get("gun"), {0.6f, 0.32f}, 13);
  // Hangs under the gun rather than the arm, so it does not count among the arm's own children,
  // which are the weapons.
  auto* muzzle = GameObject::Create("Muzzle", gun->transform());
  muzzle->transform()->SetLocalPosition({0.34f, 0.06f, 0});
  auto* line = gun->AddComponent<LineRenderer>();
  line->startWidth = 0.06f;
  line->endWidth = 0.03f;
  line->startColor = Color(1, 0.2f, 0.2f, 0.9f);
  line->endColor = Color(1, 0.2f, 0.2f, 0.25f);
  line->sortingOrder = 20;
  line->SetSortingLayerName("Foreground");
  line->SetPositionCount(2);
  // Two points are reserved for the beam, but the line starts hidden.
  line->SetEnabled(false);
  auto* laser = gun->AddComponent<Laser>();
  laser->lineRenderer = line;
  laser->laserPos = gun->transform();
  auto* weapon = gun->AddComponent<Weapon>();
  weapon->projectileTemplate = Template("Bullet");
  weapon->spawnPos = muzzle->transform();
  weapon->laser = laser;

  // The bazooka and the grenades take these places; until they have their
  // weapons the objects only hold the pictures.
  auto* bazooka = GameObject::Create("Gun (1)", arm->transform());
  bazooka->transform()->SetLocalPosition({0, -0.5f, 0});
  bazooka->transform()->SetLocalEulerAngles({0, 0, -90});
  AddSprite(bazooka, Sprites::Get("bazooka"), {1.2f, 0.32f}, 13);
  auto* nade = GameObject::Create("Nade", arm->transform());
  nade->transform()->SetLocalPosition({0, -0.55f, 0});
  AddSprite(nade, Sprites::Get("grenade"), {0.3f, 0.38f}, 13);

  // The holder is the arm itself, so another direct child of the arm would join the weapons, and
  // the order of creation above matters.
  auto* changer = arm->AddComponent<ChangeWeapon>();
  changer->weaponHolder = arm;
  return player;
}

namespace {

// Names outside the list, an empty one included, give brick.
Sprite WallSprite(const std::string& look) {
  if (look == "concrete") return Sprites::Get("wall_concrete");
  if (look == "metal") return Sprites::Get("wall_metal");
  if (look == "ground") return Sprites::Get("ground");
  if (look == "wood") return Sprites::Get("box_wood");
  return Sprites::Get("wall_brick");
}

// Needs at least one point, since it starts from pts[0]. For corners (-1, 0), (3, 0), (3, 2) and
// (-1, 2) the box is 4 by 2, the local outline runs from (0, 0) to (4, 2) and the pivot is (0.25,
// 0).
Sprite PolygonSprite(const std::string& name, const std::vector<Vector2>& pts, const std::string& look) {
  // Outline in the sprite's own box (bottom-left origin).
  float minX = pts[0].x, minY = pts[0].y, maxX = minX, maxY = minY;
  for (auto p : pts) minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  std::vector<Vector2> local;
  for (auto p : pts) local.push_back({p.x - minX, p.y - minY});
  Color fill = look == "metal" ? Color::Hex(0x7d8a96) : look == "concrete" ? Color::Hex(0xa7a39b) : Color::Hex(0xa9573f);
  // The floor keeps the pivot's division from being by zero when the points all lie on one
  // horizontal or vertical line.
  Vector2 size{std::max(0.01f, maxX - minX), std::max(0.01f, maxY - minY)};
  // The pivot is where the object's origin falls inside the box.
  Vector2 pivot{-minX / size.x, -minY / size.y};
  // Not kept in Sprites: walls without an id share the name "Wall" but have different outlines.
  return Sprite::FromShapes(name, size, {Shape::Polygon(local, fill).Outlined(kInk, 0.05f)}, pivot);
}

}  // namespace

// An outline takes precedence over a size; desc.size counts only when there are no points.
GameObject* BuildWall(Transform* parent, const levelfile::Wall& desc, const std::string& /*theme*/) {
  Staging staging;
  GameObject* wall = GameObject::Create(desc.id.empty() ? "Wall" : "Wall " + desc.id, parent);
  wall->SetTag(desc.tag);
  wall->SetLayer(Layers::Level);
  wall->transform()->SetPosition({desc.pos.x, desc.pos.y, 0});
  wall->transform()->SetEulerAngles({0, 0, desc.angle});
  if (!desc.points.empty()) {
    // The outer list holds paths, and this wall has a single one. The same points feed the
    // collider and the picture, which keeps them in step.
    wall->AddComponent<PolygonCollider2D>(std::vector<std::vector<Vector2>>{desc.points});
    AddSprite(wall, PolygonSprite(wall->name(), desc.points, desc.look), {}, 0);
  } else {
    wall->AddComponent<BoxCollider2D>(desc.size);
    AddSprite(wall, WallSprite(desc.look), desc.size, 0);
  }
  return wall;
}

// The tag picks the picture and starts the name, so tag "FallBox" with id "3" is called "FallBox
// 3".
GameObject* BuildBox(Transform* parent, const levelfile::Box& desc) {
  Staging staging;
  GameObject* box = GameObject::Create(desc.id.empty() ? desc.tag : desc.tag + " " + desc.id, parent);
  box->SetTag(desc.tag);
  box->SetLayer(Layers::Default);
  box->transform()->SetPosition({desc.pos.x, desc.pos.y, 0});
  box->transform()->SetEulerAngles({0, 0, desc.angle});
  const char* sprite = desc.tag == "CanDestroyBox" ? "crate" : desc.tag == "FallBox" ? "box_metal" : "box_wood";
  AddSprite(box, Sprites::Get(sprite), desc.size, 1);
  box->AddComponent<BoxCollider2D>(desc.size);
  auto* rb = box->AddComponent<Rigidbody2D>();
  // A box that is not dynamic stays where it is put, because gravity and pushes do not move a
  // kinematic body.
  rb->SetBodyType(desc.dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
  rb->SetMass(desc.mass);
  rb->SetSharedMaterial(PhysicsMaterial2D{0.6f, 0.05f});
  return box;
}

// Each builder makes a complete object without a parent. Enemy, Hostage and Player reuse the level
// builder's functions with default values, so changes there reach both uses.
void RegisterTemplates() {
  Resources::RegisterTemplate("Bullet", [] {
    Staging staging;
    GameObject* go = GameObject::Create("Bullet");
    go->SetTag("Bullet");
    go->SetLayer(Layers::BulletSolid);
    // The picture sits on a child that turns with the flight.
    auto* look = GameObject::Create("Sprite", go->transform());
    AddSprite(look, Sprites::Get("bullet"), {0.34f, 0.16f}, 30, "Foreground");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(0.2f);
    // The body never turns in flight; the picture's child object is what gets turned.
    rb->SetFreezeRotation(true);
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* solid = go->AddComponent<CircleCollider2D>(0.08f);
    solid->SetSharedMaterial(PhysicsMaterial2D{0, 1});
    // The trigger that meets ragdolls sits on its own layer, on a child.
    auto* hit = GameObject::Create("Hitbox", go->transform());
    // Tagged like the parent, because a trigger contact reports this child's collider, not the
    // root's.
    hit->SetTag("Bullet");
    hit->SetLayer(Layers::BulletTrigger);
    hit->AddComponent<CircleCollider2D>(0.14f)->SetIsTrigger(true);
    auto* bullet = go->AddComponent<Bullet>();
    bullet->rb = rb;
    bullet->bounceNumber = 3;
    bullet->speed = 22;
    bullet->destroyVFXTemplate = Template("Effects/BoxBreak");
    SoundOnCreation(go, "gunshot", 0.8f);
    auto* trail = go->AddComponent<LineRenderer>();
    trail->startWidth = 0.02f;
    trail->endWidth = 0.12f;
    trail->startColor = Color(1, 0.95f, 0.7f, 0);
    trail->endColor = Color(1, 0.9f, 0.5f, 0.8f);
    // One below the picture at 30 on the same layer, so the bullet covers its trail.
    trail->sortingOrder = 29;
    trail->SetSortingLayerName("Foreground");
    auto* fb = go->AddComponent<BulletFeedback>();
    fb->trail = trail;
    fb->sprite = look->transform();
    fb->bounceClip = SoundBank::Get("bounce");
    fb->hitEffect = Template("Effects/Hit");
    return go;
  });
  Resources::RegisterTemplate("Effects/Blood", [] { return Effect("Blood", ParticlePreset::BloodDrops, "bounce", 0.5f, 2.5f); });
  Resources::RegisterTemplate("Effects/BoxBreak",
                              [] { return Effect("BoxBreak", ParticlePreset::Splinters, "wood_break", 0.9f, 2.5f); });
  Resources::RegisterTemplate("Effects/Hit", [] { return Effect("Hit", ParticlePreset::MetalSparks, "bounce", 0.6f, 1.5f); });
  Resources::RegisterTemplate("Enemy", [] { return BuildEnemy(nullptr, levelfile::Ragdoll{}); });
  Resources::RegisterTemplate("Hostage", [] { return BuildHostage(nullptr, levelfile::Ragdoll{}); });
  Resources::RegisterTemplate("Player", [] { return BuildPlayer(nullptr, {0, 0}, false); });
  Resources::RegisterTemplate("EconomyManager", [] {
    Staging staging;
    GameObject* go = GameObject::Create("EconomyManager");
    auto* money = go->AddComponent<EconomyManager>();
    // Called on the new component before the object is handed out.
    money->AssignMoneyText();
    return go;
  });
}

}  // namespace content
