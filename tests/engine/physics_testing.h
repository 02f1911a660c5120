/*
 * Tests attach a Recorder to an object, step the world, then query its log or react through its
 * two hooks while the contact is being reported. The free functions build the scene: StaticBox
 * makes a collider without a body, Body adds and configures one, and Ball combines a circle
 * collider with a dynamic body from Body. Created objects are returned as raw pointers, and
 * nothing here destroys them.
 */
#pragma once
// Small scene builders and a contact recorder shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"

namespace physics_testing {

using namespace eng;

// Remembers every contact callback its object hears, in order.
class Recorder : public Behaviour {
  ENG_COMPONENT(Recorder)

 public:
  struct Entry {
    std::string what;  // "enter", "exit", "trigger-enter", "trigger-exit"
    std::string other;
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
    // Time::frameCount when the callback ran; entries from the same frame share it, so their order
    // comes from their place in the log.
    int step;
  };
  std::vector<Entry> log;
  std::function<void(const Collision2D&)> onEnter;
  std::function<void(Collider2D&)> onTrigger;

  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : log) n += e.what == what;
    return n;
  }
  // Returns null if nothing matches. The pointer aims into log, so a later callback that grows the
  // vector can leave it dangling.
  const Entry* First(const std::string& what) const {
    for (auto& e : log)
      if (e.what == what) return &e;
    return nullptr;
  }

  void OnCollisionEnter2D(const Collision2D& c) override {
    // A collision without a game object is logged under an empty name.
    log.push_back({"enter", c.gameObject() ? c.gameObject()->name() : "", c.relativeVelocity(), c.contacts(),
                   static_cast<int>(Time::frameCount)});
    // Runs after the push, so the hook already finds this contact through Count or First.
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    // Exit entries keep the relative velocity but leave contacts empty.
    log.push_back({"exit", c.gameObject() ? c.gameObject()->name() : "", c.relativeVelocity(), {},
                   static_cast<int>(Time::frameCount)});
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    log.push_back({"trigger-enter", other.gameObject()->name(), {}, {}, static_cast<int>(Time::frameCount)});
    if (onTrigger) onTrigger(other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    log.push_back({"trigger-exit", other.gameObject()->name(), {}, {}, static_cast<int>(Time::frameCount)});
  }
};

inline GameObject* StaticBox(const std::string& name, Vector2 center, Vector2 size, int layer = Layers::Default) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition(center);
  go->AddComponent<BoxCollider2D>(size);
  return go;
}

inline Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravityScale = 1) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetBodyType(type);
  rb->SetGravityScale(gravityScale);
  return rb;
}

// Gravity defaults to 0 here but to 1 in Body, so a ball keeps its launch velocity unless the
// caller asks for gravity.
inline GameObject* Ball(const std::string& name, Vector2 at, float radius, Vector2 velocity, float gravityScale = 0,
                        int layer = Layers::Default) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition(at);
  go->AddComponent<CircleCollider2D>(radius);
  Body(go, RigidbodyType2D::Dynamic, gravityScale)->SetVelocity(velocity);
  return go;
}

}  // namespace physics_testing
