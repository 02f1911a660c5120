#pragma once
#include <string>

#include "engine/core/component.h"

// The privacy-policy button; the host decides whether it shows and what it opens.
class PolicyManager : public eng::Behaviour {
  ENG_COMPONENT(PolicyManager)

 public:
  std::string TestValue = "-1";
  bool FirstEnable = false;  // the click listener has been added

  void OnEnable() override;
  void setPolicy(const std::string& value);
};
