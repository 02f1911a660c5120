#include "content/templates.h"

#include <cmath>
#include <string>

#include "content/art/stock.h"
#include "content/skinart.h"
#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/physics/physics.h"
#include "engine/render/linerenderer.h"
#include "engine/render/spriterenderer.h"
#include "game/economy/playerskin.h"
#include "game/level/physicslayers.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/muzzleflash.h"
#include "game/weapons/nadearcpreview.h"
#include "game/weapons/nadeweapon.h"
#include "game/weapons/rotatearm.h"
#include "game/weapons/thrownade.h"
#include "game/weapons/laser.h"
#include "game/weapons/pointtowardmouse.h"
#include "game/weapons/weapon.h"

using namespace eng;

namespace content {

namespace {

// The player's arm hangs from the shoulder: its pivot is at the top, so the
// arm turns about the shoulder.
Sprite PlayerArm(int skin) {
  std::string name = "player_arm" + std::to_string(skin);
  if (Sprites::Has(name)) return art::Get(name);
  const art::SkinColours& c = art::kSkins[skin];
  Sprite s = Sprite::FromShapes(
      name, {0.2f, 0.62f},
      {Shape::RoundedBox({0.02f, 0.12f, 0.16f, 0.48f}, 0.08f, c.shirt).Outlined(kInk, 0.035f),
       Shape::Circle({0.1f, 0.1f}, 0.085f, c.skin).Outlined(kInk, 0.03f)},
      {0.5f, 0.92f});
  Sprites::Register(s);
  return s;
}

// The sight line of the gun and the bazooka, aimed at the marker.
Laser* AddLaser(GameObject* weapon, Transform* marker) {
  auto* line = weapon->AddComponent<LineRenderer>();
  line->startWidth = 0.06f;
  line->endWidth = 0.03f;
  line->startColor = Color(1, 0.2f, 0.2f, 0.9f);
  line->endColor = Color(1, 0.2f, 0.2f, 0.25f);
  line->sortingOrder = 20;
  line->SetSortingLayerName("Foreground");
  line->SetPositionCount(2);
  line->SetEnabled(false);
  auto* laser = weapon->AddComponent<Laser>();
  laser->lineRenderer = line;
  laser->laserPos = weapon->transform();
  laser->target = marker;
  return laser;
}

Sprite FlashSprite() {
  if (Sprites::Has("muzzle_flash")) return Sprites::Get("muzzle_flash");
  std::vector<Vector2> star;
  for (int i = 0; i < 14; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 7;
    float r = i % 2 ? 0.16f : 0.5f;
    star.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a) * 0.7f});
  }
  Sprite s = Sprite::FromShapes("muzzle_flash", {1, 1},
                                {Shape::Polygon(star, Color::Hex(0xffd23f)),
                                 Shape::Circle({0.5f, 0.5f}, 0.16f, Color::Hex(0xfff6c9))},
                                {0.2f, 0.5f});
  Sprites::Register(s);
  return s;
}

// The flash past the muzzle and the kick of the arm on every shot, for the
// gun and the bazooka alike: both point down the arm.
MuzzleFlash* AddMuzzleFlash(GameObject* arm) {
  auto* flashGo = GameObject::Create("MuzzleFlash", arm->transform()->parent());
  auto* flash = AddSprite(flashGo, FlashSprite(), {0.9f, 0.9f}, 31, "Foreground");
  auto* kick = arm->AddComponent<MuzzleFlash>();
  kick->flash = flash;
  kick->kicked = arm->transform();
  kick->kickAxis = {0, -1, 0};
  return kick;
}

LineRenderer* DottedLine(GameObject* go, Color colour, float width) {
  auto* line = go->AddComponent<LineRenderer>();
  line->startWidth = width;
  line->endWidth = width * 0.6f;
  line->startColor = colour;
  line->endColor = Color(colour.r, colour.g, colour.b, colour.a * 0.3f);
  line->sortingOrder = 21;
  line->SetSortingLayerName("Foreground");
  line->roundCaps = true;
  line->SetEnabled(false);
  return line;
}

// A grenade thrower on `slot`: the aiming line from the hand, the arc the
// throw would fly, and the spin of the arm after each throw.
template <typename Thrower>
Thrower* AddThrower(GameObject* slot, RotateArm* spin) {
  auto* hand = GameObject::Create("Hand", slot->transform());
  hand->transform()->SetLocalPosition({0, -0.1f, 0});
  auto* aim = GameObject::Create("AimLine", slot->transform());
  auto* thrower = slot->AddComponent<Thrower>();
  thrower->lineRenderer = DottedLine(aim, Color(1, 1, 1, 0.9f), 0.07f);
  thrower->startPosition = hand->transform();
  thrower->throwPoint = hand->transform();
  thrower->nadeTemplate = Template("Grenade");
  thrower->rotateArm = spin;
  auto* arcGo = GameObject::Create("Arc", slot->transform());
  auto* arc = arcGo->AddComponent<NadeArcPreview>();
  arc->thrower = thrower;
  arc->line = DottedLine(arcGo, Color(1, 0.85f, 0.3f, 0.8f), 0.05f);
  arc->mass = kGrenadeMass;
  return thrower;
}

}  // namespace

GameObject* BuildPlayer(Transform* parent, Vector2 feet, bool facingLeft, bool grenadeLevel) {
  Staging staging;
  // The template wears the first look; PlayerSkin puts on the selected skin.
  const int skin = 0;
  std::string p = "skin" + std::to_string(skin) + "_";
  GameObject* player = GameObject::Create("Player", parent);
  player->SetTag("Player");
  player->SetLayer(PhysicsLayers::Player);
  player->transform()->SetPosition({feet.x, feet.y, 0});
  const float f = facingLeft ? -1.0f : 1.0f;
  auto piece = [&](const char* name, const std::string& sprite, Vector2 at, Vector2 size, int order, bool dark = false) {
    auto* go = GameObject::Create(name, player->transform());
    go->SetLayer(PhysicsLayers::Player);
    go->transform()->SetPosition({feet.x + at.x * f, feet.y + at.y, 0});
    auto* sr = AddSprite(go, art::Get(sprite), size, order);
    sr->flipX = facingLeft;
    if (dark) sr->color = Color(0.82f, 0.82f, 0.82f, 1);
    return go;
  };
  piece("LegBack", p + "leg", {-0.08f, 0.3f}, {0.2f, 0.6f}, 9, true);
  GameObject* body = piece("Body", p + "body", {0, 1.02f}, {0.5f, 0.8f}, 10);
  piece("LegFront", p + "leg", {0.08f, 0.3f}, {0.2f, 0.6f}, 11);
  GameObject* head = piece("Head", p + "head", {0.02f, 1.7f}, {0.6f, 0.6f}, 12);

  // The arm turns about the shoulder; its own children are the weapons, in
  // switch order: the gun, the bazooka "Gun (1)", the grenades "Nade".
  auto* arm = GameObject::Create("ArmWithGun", player->transform());
  arm->SetTag("ArmWithGun");
  arm->SetLayer(PhysicsLayers::Player);
  arm->transform()->SetPosition({feet.x + 0.04f * f, feet.y + 1.32f, 0});
  arm->transform()->SetEulerAngles({0, 0, facingLeft ? -90.0f : 90.0f});  // pointing ahead
  auto* skinned = player->AddComponent<PlayerSkin>();
  skinned->skinManager = SkinCatalogue();
  skinned->bodyRenderer = body->GetComponent<SpriteRenderer>();
  skinned->headRenderer = head->GetComponent<SpriteRenderer>();
  skinned->armRenderer = AddSprite(arm, PlayerArm(skin), {0.2f, 0.62f}, 14);
  // The aim marker under the pointer. The arm shows and moves it, and the
  // sights aim at it: they hold it from here rather than looking it up by
  // name, which fails once the arm has hidden it.
  auto* marker = GameObject::Create("icon_target", player->transform());
  auto* markerSr = marker->AddComponent<SpriteRenderer>(uikit::Crosshair());
  markerSr->SetSortingLayerName("Effects");
  markerSr->sortingOrder = 50;
  marker->SetActive(false);  // until the pointer aims
  auto* aim = arm->AddComponent<PointTowardMouse>();
  aim->targetObject = marker;
  aim->targetSpriteRenderer = markerSr;

  // "Is the pointer on the arm?" (a release there throws no grenade).
  auto* armShape = arm->AddComponent<BoxCollider2D>(Vector2{0.3f, 0.7f});
  armShape->SetOffset({0, -0.3f});
  armShape->SetIsTrigger(true);
  auto* spin = arm->AddComponent<RotateArm>();
  spin->rotationSpeed = 1080;
  MuzzleFlash* flashAndKick = AddMuzzleFlash(arm);

  auto* gun = GameObject::Create("Gun", arm->transform());
  gun->SetLayer(PhysicsLayers::Player);
  if (grenadeLevel) {
    // The level's own grenades: each throw is one of its shots.
    gun->transform()->SetLocalPosition({0, -0.55f, 0});
    AddSprite(gun, art::Get("grenade"), {0.3f, 0.38f}, 13);
    AddThrower<NadeWeapon>(gun, spin);
  } else {
    gun->transform()->SetLocalPosition({0, -0.5f, 0});
    gun->transform()->SetLocalEulerAngles({0, 0, -90});  // barrel along the arm
    AddSprite(gun, art::Get("gun"), {0.6f, 0.32f}, 13);
    auto* muzzle = GameObject::Create("Muzzle", gun->transform());
    muzzle->transform()->SetLocalPosition({0.34f, 0.06f, 0});
    auto* weapon = gun->AddComponent<Weapon>();
    weapon->projectileTemplate = Template("Bullet");
    weapon->spawnPos = muzzle->transform();
    weapon->laser = AddLaser(gun, marker->transform());
    weapon->muzzleFlash = flashAndKick;
  }

  auto* bazookaGo = GameObject::Create("Gun (1)", arm->transform());
  bazookaGo->transform()->SetLocalPosition({0, -0.5f, 0});
  bazookaGo->transform()->SetLocalEulerAngles({0, 0, -90});
  AddSprite(bazookaGo, art::Get("bazooka"), {1.2f, 0.32f}, 13);
  auto* tube = GameObject::Create("Muzzle", bazookaGo->transform());
  tube->transform()->SetLocalPosition({0.7f, 0.02f, 0});
  auto* bazooka = bazookaGo->AddComponent<Bazooka>();
  bazooka->projectileTemplate = Template("Rocket");
  bazooka->spawnPos = tube->transform();
  bazooka->shootDelay = 0.5f;
  bazooka->laser = AddLaser(bazookaGo, marker->transform());
  bazooka->muzzleFlash = flashAndKick;

  auto* nade = GameObject::Create("Nade", arm->transform());
  nade->transform()->SetLocalPosition({0, -0.55f, 0});
  AddSprite(nade, art::Get("grenade"), {0.3f, 0.38f}, 13);
  AddThrower<ThrowNade>(nade, spin);

  auto* changer = arm->AddComponent<ChangeWeapon>();
  changer->weaponHolder = arm;
  return player;
}


void RegisterPlayerTemplates() {
  templates::RegisterForCode("Player", [] { return BuildPlayer(nullptr, {0, 0}, false); });
}

}  // namespace content
