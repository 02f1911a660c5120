#include "game/props/buttonpress.h"

#include "engine/reflection/typeregistry.h"
#include "game/props/bom.h"

void ButtonPress::OnCollisionEnter2D(const eng::Collision2D& /*collision*/) { Press(); }
void ButtonPress::OnTriggerEnter2D(eng::Collider2D& /*other*/) { Press(); }

void ButtonPress::Press() {
  // Two touches in one step: the first has already pressed it.
  if (gameObject()->pendingDestroy()) return;
  if (bom) {
    bom->Explode();
    eng::Destroy(bom->gameObject());
  }
  if (trapObject1) eng::Destroy(trapObject1);
  if (trapObject2) trapObject2->SetActive(true);
  eng::Destroy(gameObject());
}

ENG_REGISTER(Game, "", ButtonPress, eng::Behaviour) {}
