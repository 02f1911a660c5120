#pragma once
// The range's arm with all three weapons: the gun, the bazooka "Gun (1)"
// firing plain test rockets, and the grenade thrower "Nade", whose hand (the
// line's start and the throw point) is two units above the shoulder. The
// arm has a small collider, so a pointer can be "on the arm".
#include "engine/prefs/playerprefs.h"
#include "engine/ui/text.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/explosive.h"
#include "game/weapons/nade.h"
#include "game/weapons/rocket.h"
#include "game/weapons/rotatearm.h"
#include "game/weapons/thrownade.h"
#include "tests/game/weapons/range_rig.h"

namespace rangerig {

struct Arsenal : Range {
  ChangeWeapon* changer = nullptr;
  Bazooka* bazooka = nullptr;
  ThrowNade* thrower = nullptr;
  eng::LineRenderer* aimLine = nullptr;
  eng::Transform* hand = nullptr;
  eng::Text *ammoLabel = nullptr, *nadeLabel = nullptr;

  // Stock stored under the keys (-1: none stored), and what the level gives.
  Arsenal(int rockets, int nades, int levelRockets = 0, int levelNades = 0) {
    if (rockets >= 0) eng::PlayerPrefs::SetInt(Bazooka::AmmoKey, rockets);
    if (nades >= 0) eng::PlayerPrefs::SetInt(ThrowNade::NadeKey, nades);
    eng::Staging staging;
    arm->SetTag("ArmWithGun");
    arm->GetComponent<PointTowardMouse>()->SetEnabled(false);  // the hand stays where it is
    arm->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.4f, 0.4f})->SetIsTrigger(true);
    changer = arm->AddComponent<ChangeWeapon>();
    changer->weaponHolder = arm;

    auto* gun2 = eng::GameObject::Create("Gun (1)", arm->transform());
    gun2->transform()->SetPosition({-6, 0});
    bazooka = gun2->AddComponent<Bazooka>();
    bazooka->projectileTemplate = eng::Prefab("Rocket", [] { return MakeRocket(); });
    bazooka->spawnPos = gun2->transform();
    bazooka->levelAmmo = levelRockets;

    auto* nadeGo = eng::GameObject::Create("Nade", arm->transform());
    auto* handGo = eng::GameObject::Create("Hand", nadeGo->transform());
    handGo->transform()->SetPosition({-6, 2});
    hand = handGo->transform();
    aimLine = nadeGo->AddComponent<eng::LineRenderer>();
    aimLine->SetEnabled(false);
    thrower = nadeGo->AddComponent<ThrowNade>();
    thrower->lineRenderer = aimLine;
    thrower->startPosition = hand;
    thrower->throwPoint = hand;
    thrower->nadeTemplate = eng::Prefab("Grenade", [] { return MakeNade(); });
    thrower->levelNades = levelNades;

    auto* labels = eng::GameObject::CreateUI("Labels");
    ammoLabel = eng::GameObject::CreateUI("Ammo", labels->transform())->AddComponent<eng::Text>();
    nadeLabel = eng::GameObject::CreateUI("Nades", labels->transform())->AddComponent<eng::Text>();
  }

  static eng::GameObject* MakeRocket() {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Rocket");
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetGravityScale(0);
    go->AddComponent<eng::CircleCollider2D>(0.1f);
    go->AddComponent<Rocket>();
    go->AddComponent<Explosive>();
    return go;
  }
  static eng::GameObject* MakeNade() {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Grenade");
    go->SetTag("Nade");
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetGravityScale(0);
    go->AddComponent<eng::CircleCollider2D>(0.1f);
    go->AddComponent<Nade>();
    return go;
  }

  template <typename T>
  std::vector<T*> All() { return eng::FindObjectsOfType<T>(); }
};

}  // namespace rangerig
