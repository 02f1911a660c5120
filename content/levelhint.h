#pragma once
// A hint instead of a skip: after a rewarded video, or for money, the next
// shot of the level's stored solution is drawn as a ghost line from where
// the laser sight starts when that shot is aimed to its aim point, for the
// rest of that try. A win with a hint is a win like any other.
#include <cstdint>

#include "content/levelinfo.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/math/vector2.h"
#include "engine/render/linerenderer.h"

namespace content {

struct LevelSceneParts;

class ShotHint : public eng::Behaviour {
  ENG_COMPONENT(ShotHint)

 public:
  static constexpr int32_t kPrice = 50;
  eng::Ref<eng::LineRenderer> line;
  eng::Ref<eng::GameObject> marker;  // at the aim point

  // The hint for money: refused (with a toast) when the balance is short.
  void BuyHint();
  // The hint for a finished rewarded video.
  void WatchForHint();
  // Shows the hint for the level being played now.
  void Reveal();
  bool shown() const { return static_cast<bool>(shownFor_); }
  // Where the ghost line ends: the next shot's aim point (valid while shown).
  eng::Vector2 aim() const { return aim_; }

  void LateUpdate() override;

 private:
  void Hide();
  eng::Ref<LevelInfo> shownFor_;
  eng::Vector2 aim_;
};

// The hint's two buttons in the bottom-left corner and its ghost line.
void BuildShotHint(LevelSceneParts& s);

}  // namespace content
