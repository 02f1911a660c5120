#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ads/animationcurve.h"

namespace eng {
class Text;
}

// A short message that floats up and disappears. Toast() makes one from the
// "Toast" template: a canvas whose child carries this component and a label.
class CommonToast : public eng::Behaviour {
  ENG_COMPONENT(CommonToast)

 public:
  // Rise over time, 0..1; the toast lives until the last key.
  AnimationCurve graph{{0, 0}, {0.35f, 0.55f}, {1.6f, 1}};
  float moveDis = 600;  // total rise
  float lengh = 0;
  float age = 0;
  float originY = 0;
  float endY = 0;
  eng::Ref<eng::Text> text;

  static void Toast(const std::string& s);
  void Init(const std::string& tip);

  void Start() override;
  void Update() override;

 private:
  float Height() const;
  void SetHeight(float y);
};
