#pragma once
#include <string>

#include "engine/core/component.h"

// The "more games" button; the host decides whether it shows and what it opens.
class MoreGameManager : public eng::Behaviour {
  ENG_COMPONENT(MoreGameManager)

 public:
  std::string TestValue = "-1";
  bool FirstEnable = false;  // the click listener has been added

  void OnEnable() override;
  void setMoreGame(const std::string& value);
};
