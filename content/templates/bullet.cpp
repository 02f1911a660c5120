/*
 * Registers the builder for the gun's bullet. The root carries the body, the small solid collider
 * and the scripts, while one child holds the picture and another a larger trigger. Solid and
 * trigger sit on different layers, so walls and ragdolls can be met by different colliders.
 */
#include "content/templates.h"

#include "content/art/stock.h"
#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "engine/core/gameobject.h"
#include "content/helpers.h"
#include "engine/audio/audioclip.h"
#include "engine/physics/physics.h"
#include "engine/render/linerenderer.h"
#include "game/level/physicslayers.h"
#include "game/weapons/bullet.h"

using namespace eng;

namespace content {

void RegisterBulletTemplates() {
  templates::RegisterForCode("Bullet", [] {
    Staging staging;
    GameObject* go = GameObject::Create("Bullet");
    go->SetTag("Bullet");
    go->SetLayer(PhysicsLayers::BulletSolid);
    // The picture sits on a child that turns with the flight.
    auto* look = GameObject::Create("Sprite", go->transform());
    AddSprite(look, art::Get("bullet"), {0.34f, 0.16f}, 30, "Foreground");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(0.2f);
    // Contacts cannot spin the body, so the direction shows only on the picture's child, passed to
    // BulletFeedback below.
    rb->SetFreezeRotation(true);
    // At speed 22 a step of a sixtieth of a second covers about 0.37 units, more than twice the
    // solid collider's width of 0.16, so checks at the end positions alone could miss a thin wall.
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* solid = go->AddComponent<CircleCollider2D>(0.08f);
    solid->SetSharedMaterial(PhysicsMaterial2D{0, 1});
    // The trigger that meets ragdolls sits on its own layer, on a child.
    auto* hit = GameObject::Create("Hitbox", go->transform());
    hit->SetTag("Bullet");
    hit->SetLayer(PhysicsLayers::BulletTrigger);
    // Wider than the solid circle of 0.08, so it reaches a target first.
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
    // The start is thin and fully transparent, the end wide and bright, so the trail fades towards
    // its start.
    trail->startColor = Color(1, 0.95f, 0.7f, 0);
    trail->endColor = Color(1, 0.9f, 0.5f, 0.8f);
    trail->sortingOrder = 29;
    trail->SetSortingLayerName("Foreground");
    auto* fb = go->AddComponent<BulletFeedback>();
    fb->trail = trail;
    fb->sprite = look->transform();
    fb->bounceClip = SoundBank::Get("bounce");
    fb->hitEffect = Template("Effects/Hit");
    return go;
  });
}

}  // namespace content
