/*
 * Builds a small shooting scene for tests and turns world points into pointer input. The
 * constructor wires the arm, gun, muzzle, laser and aim marker together; a test then adds enemies
 * and walls, calls SetUp and usually steps once before it shoots. Press, Drag and Release convert
 * a point through the camera, hand it to the harness and run a step, so aiming and firing are
 * driven by input instead of direct calls. Bullets are found afterwards by searching the scene.
 */
#pragma once
// A level scene with a camera (size 8, centred on the origin), the pointer
// snapshot, a fireable area over the left half of the view, and the player's
// arm with the gun at (-6, 0) and its muzzle one unit to the right.
#include "engine/core/findobjects.h"
#include "engine/core/recttransform.h"
#include "engine/input/playerinput.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/linerenderer.h"
#include "engine/render/spriterenderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/enemychildren.h"
#include "game/level/hostages.h"
#include "game/level/hostageschild.h"
#include "game/level/physicslayers.h"
#include "game/weapons/bullet.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/inputmanager.h"
#include "game/weapons/laser.h"
#include "game/weapons/pointtowardmouse.h"
#include "game/weapons/weapon.h"
#include "tests/game/level/level_rig.h"

namespace rangerig {

using levelrig::Rig;

// Boxes broken by bullets of the range.
inline int breaks = 0;

// The weapon's bullet factory captures this object's address, so a Range has to stay where it was
// built for as long as its weapon can fire.
struct Range : Rig {
  eng::Camera* cam = nullptr;
  eng::GameObject* arm = nullptr;
  eng::GameObject* gun = nullptr;
  eng::GameObject* marker = nullptr;
  eng::GameObject* button = nullptr;
  Weapon* weapon = nullptr;
  Laser* laser = nullptr;
  eng::LineRenderer* line = nullptr;
  // Read when a bullet is made, not when the rig is built, so a test can still change it up to the
  // shot.
  float bounces = 3;

  Range() {
    // The snapshot is static: without the reset, pointer state from an earlier test would carry
    // over.
    InputManager::ResetSnapshot();
    eng::Staging staging;
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    cam = camGo->AddComponent<eng::Camera>();
    cam->orthographicSize = 8;
    auto* input = eng::GameObject::Create("Input");
    input->AddComponent<eng::PlayerInput>();
    input->AddComponent<InputManager>();
    auto* area = eng::GameObject::Create("FireArea");
    area->SetTag("CanFire");
    area->SetLayer(PhysicsLayers::FireArea);
    area->transform()->SetPosition({-7, 0});
    // Spans x from -14 to 0 and y from -8 to 8. It is a trigger so that bullets can fly through
    // it.
    area->AddComponent<eng::BoxCollider2D>(eng::Vector2{14, 16})->SetIsTrigger(true);
    marker = eng::GameObject::Create("icon_target");
    marker->AddComponent<eng::SpriteRenderer>();

    auto* player = eng::GameObject::Create("Player");
    player->SetTag("Player");
    arm = eng::GameObject::Create("ArmWithGun", player->transform());
    arm->transform()->SetPosition({-6, 0});
    arm->AddComponent<PointTowardMouse>();
    gun = eng::GameObject::Create("Gun", arm->transform());
    gun->transform()->SetPosition({-6, 0});
    // Positions here are in world space even under a parent. With the arm turned 90 degrees to the
    // right, this point swings from (-6, -1) to (-5, 0).
    auto* muzzle = eng::GameObject::Create("Muzzle", gun->transform());
    // Along the arm's down axis, which turns toward the pointer.
    muzzle->transform()->SetPosition({-6, -1});
    weapon = gun->AddComponent<Weapon>();
    weapon->spawnPos = muzzle->transform();
    laser = gun->AddComponent<Laser>();
    line = gun->AddComponent<eng::LineRenderer>();
    line->SetEnabled(false);
    laser->lineRenderer = line;
    laser->laserPos = gun->transform();
    laser->target = marker->transform();
    weapon->laser = laser;
    weapon->projectileTemplate = eng::Prefab("Bullet", [this] { return MakeBullet(bounces); });

    auto* canvasGo = eng::GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<eng::Canvas>();
    button = eng::GameObject::CreateUI("Button", canvasGo->transform());
    static_cast<eng::RectTransform*>(button->transform())->Place({0, 1}, {200, 200}, {0, 0});
    button->AddComponent<eng::Image>();
  }

  static eng::GameObject* MakeBullet(float bounces) {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Bullet");
    go->SetTag("Bullet");
    go->SetLayer(PhysicsLayers::BulletSolid);
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetGravityScale(0);
    // At speed 20 a physics step of 0.02 seconds covers 0.4 units, more than a 0.3 thick wall,
    // which a discrete check could jump over.
    rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    go->AddComponent<eng::CircleCollider2D>(0.1f);
    auto* trig = eng::GameObject::Create("BulletTrigger", go->transform());
    trig->SetTag("Bullet");
    trig->SetLayer(PhysicsLayers::BulletTrigger);
    trig->AddComponent<eng::CircleCollider2D>(0.12f)->SetIsTrigger(true);
    auto* b = go->AddComponent<Bullet>();
    b->rb = rb;
    b->bounceNumber = bounces;
    b->speed = 20;
    b->destroyVFXTemplate = eng::Prefab("Splinters", [] {
      ++breaks;
      return eng::GameObject::Create("Splinters");
    });
    return go;
  }

  eng::Vector2 Screen(eng::Vector2 world) const {
    eng::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void Press(eng::Vector2 world) { h.PointerDown(Screen(world)); h.Step(); }
  void Drag(eng::Vector2 world) { h.PointerMove(Screen(world)); h.Step(); }
  void Release(eng::Vector2 world) { h.PointerUp(Screen(world)); h.Step(); }
  void Tap(eng::Vector2 world) { Press(world); Release(world); }

  // The pointers dangle once a bullet is destroyed; hold an eng::Ref to follow one across steps.
  std::vector<Bullet*> Bullets() { return eng::FindObjectsOfType<Bullet>(); }
};

// The position is the centre and the size is the full extent: x = -9 with width 0.3 spans -9.15 to
// -8.85. The tag doubles as the object's name.
inline eng::GameObject* Wall(eng::Vector2 at, eng::Vector2 size, const char* tag = "Wall") {
  eng::Staging staging;
  auto* w = eng::GameObject::Create(tag);
  w->SetTag(tag);
  w->SetLayer(PhysicsLayers::Level);
  w->transform()->SetPosition(at);
  w->AddComponent<eng::BoxCollider2D>(size);
  return w;
}

}  // namespace rangerig
