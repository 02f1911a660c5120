#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace content {

// The win panel's own rules, on its root: the "Double money" offer is made
// for a real win and goes once its video has paid; a skip (which shows the
// panel with +0 and no win) offers no doubling and shows no praise. After
// the last level, with no Next, Menu and Restart stand centred as a pair.
class WinPanelOffers : public eng::Behaviour {
  ENG_COMPONENT(WinPanelOffers)

 public:
  eng::Ref<eng::GameObject> doubleMoney;
  eng::Ref<eng::Text> praise;
  eng::Ref<eng::GameObject> menu, restart, next;
  float buttonSpacing = 320;

  void OnEnable() override;
  void Update() override;

 private:
  void PlaceButtons();

  int paidWhenShown_ = 0;
};

}  // namespace content
