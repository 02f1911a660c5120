#include "game/weapons/explosive.h"

#include <unordered_map>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "game/level/enemy.h"
#include "game/level/gamemanager.h"
#include "game/level/hostages.h"
#include "game/level/ragdollparts.h"

void Explosive::Start() { isDeathVFXEnabled = ragdoll::DeathEffectsEnabled(); }

namespace {

// What the blasts of this frame have already done. A chain of blasts in one
// frame reaches the same bodies again and again: one splash per body part is
// all anyone sees, and pushes that pile up past a sane speed only make the
// physics step crawl (and throw the body through walls).
struct FrameTally {
  struct Pushed {
    eng::Vector2 sum;  // the force the blasts of this frame gave the body
    float most = 0;    // the largest force that keeps it within kMaxBlastSpeed
  };
  // A body part caught this frame, with what a catch needs found once: the
  // ragdoll it belongs to (walking up a part's parents and asking each for
  // its owner costs more than the rest of a catch), the ragdoll's first body
  // and that body's pushes. Entries of both maps stay put until the frame ends.
  struct Part {
    eng::Ref<eng::Behaviour> owner;
    eng::Ref<eng::Rigidbody2D> body;
    Pushed* pushed = nullptr;
    bool splashed = false;
  };
  int64_t frame = -1;
  std::unordered_map<int, Part> parts;
  std::unordered_map<int, Pushed> pushed;
  std::unordered_map<int, eng::Ref<eng::Rigidbody2D>> firstBody;  // of each ragdoll caught

  static FrameTally& Now() {
    static FrameTally tally;
    if (tally.frame != eng::Runtime::framesRun()) {
      tally.frame = eng::Runtime::framesRun();
      tally.parts.clear();
      tally.pushed.clear();
      tally.firstBody.clear();
    }
    return tally;
  }

  Pushed& PushesOf(const eng::Rigidbody2D& body) {
    auto [it, fresh] = pushed.try_emplace(body.GetInstanceID());
    if (fresh) it->second.most = body.mass() * Explosive::kMaxBlastSpeed / eng::Time::fixedDeltaTime;
    return it->second;
  }

  // The part's entry, its owner and the owner's first body (the root first,
  // then depth-first) looked up on first sight. An enemy's part and a
  // hostage's part are different objects, so one table serves both kinds.
  template <typename Owner>
  Part& PartOf(eng::Collider2D& obj) {
    auto [it, fresh] = parts.try_emplace(obj.GetInstanceID());
    Part& part = it->second;
    if (!fresh) return part;
    auto* owner = obj.gameObject()->GetComponentInParent<Owner>();
    part.owner = owner;
    if (!owner) return part;
    eng::Ref<eng::Rigidbody2D>& first = firstBody[owner->GetInstanceID()];
    if (!first) first = owner->template GetComponentInChildren<eng::Rigidbody2D>();
    part.body = first;
    if (eng::Rigidbody2D* body = first.get()) part.pushed = &PushesOf(*body);
    return part;
  }
};

// The part of `push` the body still takes this frame: the pushes add up as
// forces do, and their sum stops where it would speed the body up by more
// than kMaxBlastSpeed over the step it acts in.
eng::Vector2 Allowed(FrameTally::Pushed& p, eng::Vector2 push) {
  eng::Vector2 sum = p.sum + push;
  float length = sum.magnitude();
  if (length > p.most) sum = sum * (p.most / length);
  eng::Vector2 allowed = sum - p.sum;
  p.sum = sum;
  return allowed;
}

// `force` straight away from `centre`, within what the body still takes.
void PushAway(eng::Vector3 centre, float force, eng::Rigidbody2D& body, FrameTally::Pushed& pushes) {
  eng::Vector2 p = body.position();
  eng::Vector2 v = eng::Vector2{p.x - centre.x, p.y - centre.y}.normalized();
  if (v == eng::Vector2::zero()) return;  // at the centre (every blast's own body)
  body.AddForce(Allowed(pushes, v * force), eng::ForceMode2D::Force);
}

}  // namespace

void Explosive::Push(eng::Rigidbody2D& body) {
  PushAway(transform()->position(), force, body, FrameTally::Now().PushesOf(body));
}

template <typename Owner, typename Report>
void Explosive::Catch(eng::Collider2D& obj, Report report) {
  FrameTally::Part& part = FrameTally::Now().PartOf<Owner>(obj);
  auto* owner = static_cast<Owner*>(part.owner.get());
  if (!owner) return;
  owner->TakeDamage(kDamage);
  report(owner);
  if (!std::exchange(part.splashed, true))
    ragdoll::SpawnDeathEffect(isDeathVFXEnabled, deathVFXTemplate, obj.transform()->position());
  eng::Rigidbody2D* body = part.body.get();
  if (!body) return;
  PushAway(transform()->position(), force, *body, *part.pushed);
  eng::Debug::Log(body->gameObject()->name());
}

void Explosive::HandleEnemy(eng::Collider2D& obj) {
  Catch<Enemy>(obj, [](Enemy* enemy) {
    if (GameManager::Instance) GameManager::Instance->RemoveEnemy(enemy);
  });
}

void Explosive::HandleHostage(eng::Collider2D& obj) {
  Catch<Hostages>(obj, [](Hostages*) {
    if (GameManager::Instance) GameManager::Instance->LoseGame();
  });
}

void Explosive::ApplyForceToObject(eng::Collider2D& obj) {
  if (auto* body = obj.gameObject()->GetComponent<eng::Rigidbody2D>()) Push(*body);
}

ENG_REGISTER(Game, "", Explosive, eng::Behaviour) {
  t.Field("force", &Explosive::force).Field("isDeathVFXEnabled", &Explosive::isDeathVFXEnabled);
}
