#include "content/templates.h"

#include <string>

#include "content/skinart.h"
#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/physics/physics.h"
#include "engine/render/linerenderer.h"
#include "engine/render/spriterenderer.h"
#include "game/economy/playerskin.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/laser.h"
#include "game/weapons/pointtowardmouse.h"
#include "game/weapons/weapon.h"

using namespace eng;

namespace content {

namespace {

// arm turns about the shoulder.
struct SkinColours {
  Color shirt, skin;
};
const SkinColours kSkins[] = {
    {Color::Hex(0x3d7bd9), Color::Hex(0xf4c7a1)}, {Color::Hex(0xd94a3d), Color::Hex(0xe8b48a)},
    {Color::Hex(0x49a84f), Color::Hex(0xc68a5e)}, {Color::Hex(0x8e5cd9), Color::Hex(0xf7d6bd)},
    {Color::Hex(0xf2a93b), Color::Hex(0x8d5b3e)}, {Color::Hex(0x263238), Color::Hex(0xf4c7a1)},
};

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


}  // namespace

GameObject* BuildPlayer(Transform* parent, Vector2 feet, bool facingLeft) {
  Staging staging;
  // The template wears the first look; PlayerSkin puts on the selected skin.
  const int skin = 0;
  std::string p = "skin" + std::to_string(skin) + "_";
  GameObject* player = GameObject::Create("Player", parent);
  player->SetTag("Player");
  player->SetLayer(Layers::Player);
  player->transform()->SetPosition({feet.x, feet.y, 0});
  const float f = facingLeft ? -1.0f : 1.0f;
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
  GameObject* body = piece("Body", p + "body", {0, 1.02f}, {0.5f, 0.8f}, 10);
  piece("LegFront", p + "leg", {0.08f, 0.3f}, {0.2f, 0.6f}, 11);
  GameObject* head = piece("Head", p + "head", {0.02f, 1.7f}, {0.6f, 0.6f}, 12);

  // The arm turns about the shoulder; its own children are the weapons, in
  // switch order: the gun, the bazooka "Gun (1)", the grenades "Nade".
  auto* arm = GameObject::Create("ArmWithGun", player->transform());
  arm->SetTag("ArmWithGun");
  arm->SetLayer(Layers::Player);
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
  auto* aim = arm->AddComponent<PointTowardMouse>();
  aim->targetObject = marker;
  aim->targetSpriteRenderer = markerSr;

  auto* gun = GameObject::Create("Gun", arm->transform());
  gun->SetLayer(Layers::Player);
  gun->transform()->SetLocalPosition({0, -0.5f, 0});
  gun->transform()->SetLocalEulerAngles({0, 0, -90});  // barrel along the arm
  AddSprite(gun, Sprites::Get("gun"), {0.6f, 0.32f}, 13);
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
  line->SetEnabled(false);
  auto* laser = gun->AddComponent<Laser>();
  laser->lineRenderer = line;
  laser->laserPos = gun->transform();
  laser->target = marker->transform();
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

  auto* changer = arm->AddComponent<ChangeWeapon>();
  changer->weaponHolder = arm;
  return player;
}


void RegisterPlayerTemplates() {
  templates::RegisterForCode("Player", [] { return BuildPlayer(nullptr, {0, 0}, false); });
}

}  // namespace content
