#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/uievent.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

// The reward-box overlay: a small tapping game. The player fills a bar by
// tapping a box while it drains; 60 % closes the overlay, an empty bar is a
// loss. Whether it may show at all is the ad gate's decision.
class CrazyBoxManager : public eng::Behaviour {
  ENG_COMPONENT(CrazyBoxManager)

 public:
  static inline eng::Ref<CrazyBoxManager> instance;
  eng::UIEvent loseEvent;  // raised when the bar drains to empty
  bool blackAD = true;
  bool dismissOnLose = true;
  eng::Ref<eng::GameObject> carzyBoxPanel;

  // Shows the overlay, creating it from its template first if there is none.
  static void CreateCarzyBox();
  // Shows the existing overlay.
  static void ShowCrazyBox();
  // Removes the overlay.
  static void DestroyCarzyBox();

  void ShowCarzyBox();
  void HideCarzyBox();
  // Whether the ad gate lets this overlay show now.
  bool GateAllows() const;
  // Whether a show asked for now would show the box: the live overlay's
  // answer, or, before there is one, its template's (which asks the gate).
  static bool WouldShow();

  void Awake() override;
};

// The box inside the overlay.
class CrazyBox : public eng::Behaviour {
  ENG_COMPONENT(CrazyBox)

 public:
  eng::Ref<eng::GameObject> icon;   // the box picture; plays "Box" on each tap
  eng::Ref<eng::Image> progressBar; // fill 0..1
  eng::Ref<eng::Text> bonusText;    // hidden whenever the box is enabled
  float hitValue = 0.09f;           // fill added by the next tap
  float decrease = 0.35f;           // drain per second
  float delayTime = 0.2f;           // from reaching the goal to closing
  bool finished = false;

  void OnEnable() override;
  void Update() override;
  // A tap on the box.
  void OnClickBox();

  float fill() const;

 private:
  CrazyBoxManager* Overlay() const;
  eng::Routine CloseAfterGoal();
};

// A scene singleton kept for a timed box display; showing does nothing.
class ShowBoxTimer : public eng::Behaviour {
  ENG_COMPONENT(ShowBoxTimer)

 public:
  static inline eng::Ref<ShowBoxTimer> instance;
  eng::Ref<eng::Transform> box;
  int32_t interval = 0;
  bool areaRestrict = true;

  void Awake() override;
  void Start() override;
  void ShowBox() {}
};
