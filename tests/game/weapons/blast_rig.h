#pragma once
// Small pieces for explosion tests: counted effects, bombs, grenades,
// enemies, crates and plain bodies built by hand, without gravity so only
// the blast moves anything.
#include <string>

#include "engine/physics/physics.h"
#include "game/level/enemy.h"
#include "game/level/hostages.h"
#include "game/props/bom.h"
#include "game/weapons/explosive.h"
#include "game/weapons/nade.h"
#include "tests/game/level/level_rig.h"

namespace blastrig {

struct Counter {
  int made = 0;
  eng::Prefab Prefab(const char* name) {
    return eng::Prefab(name, [this, name] {
      ++made;
      return eng::GameObject::Create(name);
    });
  }
};

struct Blast : levelrig::Rig {
  static constexpr float kPartGap = 0.7f;
  Counter explosions, breaks, deaths;

  Blast() { eng::Physics2D::SetGravity({0, 0}); }

  eng::Rigidbody2D* Body(eng::GameObject* go, float radius, bool dynamic = true) {
    auto* rb = go->AddComponent<eng::Rigidbody2D>();
    rb->SetBodyType(dynamic ? eng::RigidbodyType2D::Dynamic : eng::RigidbodyType2D::Kinematic);
    go->AddComponent<eng::CircleCollider2D>(radius);
    return rb;
  }
  Explosive* AddExplosive(eng::GameObject* go) {
    auto* e = go->AddComponent<Explosive>();
    e->deathVFXTemplate = deaths.Prefab("Death");
    return e;
  }
  Bom* MakeBomb(eng::Vector2 at, float radius, bool withExplosive = true) {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Bomb");
    go->transform()->SetPosition(at);
    Body(go, 0.3f, false);
    auto* b = go->AddComponent<Bom>();
    b->radius = radius;
    b->explosionEffect = explosions.Prefab("Boom");
    b->destroyVFXTemplate = breaks.Prefab("Splinters");
    if (withExplosive) AddExplosive(go);
    return b;
  }
  Nade* MakeNade(eng::Vector2 at, float radius, bool withExplosive) {
    eng::Staging staging;
    auto* go = eng::GameObject::Create("Grenade");
    go->SetTag("Nade");
    go->transform()->SetPosition(at);
    Body(go, 0.2f);
    auto* n = go->AddComponent<Nade>();
    n->radius = radius;
    n->explosionEffect = explosions.Prefab("Boom");
    n->destroyVFXTemplate = breaks.Prefab("Splinters");
    if (withExplosive) AddExplosive(go);
    return n;
  }
  // An enemy (or hostage) root with `parts` small parts side by side from
  // `at` to the right, kPartGap apart, each with its own body.
  template <typename Owner>
  Owner* MakeRagdoll(eng::Vector2 at, float health, int parts, const char* tag) {
    eng::Staging staging;
    auto* root = eng::GameObject::Create(tag);
    root->transform()->SetPosition(at);
    auto* owner = root->AddComponent<Owner>();
    owner->maxHealth = owner->currentHealth = health;
    for (int i = 0; i < parts; ++i) {
      auto* part = eng::GameObject::Create("Part" + std::to_string(i), root->transform());
      part->SetTag(tag);
      part->transform()->SetPosition({at.x + kPartGap * static_cast<float>(i), at.y});
      Body(part, 0.2f);
    }
    return owner;
  }
  eng::GameObject* MakeCrate(eng::Vector2 at) {
    auto* go = eng::GameObject::Create("Crate");
    go->SetTag("CanDestroyBox");
    go->transform()->SetPosition(at);
    Body(go, 0.3f);
    return go;
  }
  eng::Rigidbody2D* MakePlain(eng::Vector2 at) {
    auto* go = eng::GameObject::Create("Barrel");
    go->transform()->SetPosition(at);
    return Body(go, 0.3f);
  }
  // One fixed step, so forces added by a blast show as velocity.
  void Settle() { h.Advance(0.021f); }
};

}  // namespace blastrig
