/*
 * Freezes the shown picture until a level instance exists, then releases it and removes its own
 * object.
 */
#include "content/levelcurtain.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/rendersystem.h"
#include "game/level/levelmanager.h"

namespace content {
namespace {

class LevelCurtain : public eng::Behaviour {
  ENG_COMPONENT(LevelCurtain)

 public:
  // A level that never comes (a broken selection) must not freeze the window.
  static constexpr int kMaxHeldFrames = 30;

  void Awake() override { eng::RenderSystem::holdPicture = true; }
  void LateUpdate() override {
    LevelManager* lm = LevelManager::Instance.get();
    // The count rises only on frames without a level, and the thirtieth lifts the curtain.
    if ((lm && lm->currentLevelInstance) || ++heldFrames_ >= kMaxHeldFrames) Lift();
  }
  // Also releases the picture when the object is destroyed before Lift has run; the flag is static
  // and would outlive it.
  void OnDestroy() override { eng::RenderSystem::holdPicture = false; }

 private:
  void Lift() {
    eng::RenderSystem::holdPicture = false;
    eng::Destroy(gameObject());
  }
  int heldFrames_ = 0;
};

}  // namespace

void AddLevelCurtain() { eng::GameObject::Create("LevelCurtain")->AddComponent<LevelCurtain>(); }

}  // namespace content

ENG_REGISTER(Game, "content", content::LevelCurtain, eng::Behaviour) {}
