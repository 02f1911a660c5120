#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

// The account-deletion entry: its button opens a yes/no pop-up; "Yes" asks
// the host to delete the account's data. The host decides whether the entry
// is shown at all.
class ClearPackageData : public eng::Behaviour {
  ENG_COMPONENT(ClearPackageData)

 public:
  eng::Ref<eng::GameObject> pop;  // the confirmation; children "Yes" and "No"
  eng::Ref<eng::Button> yes;
  eng::Ref<eng::Button> no;

  void Start() override;
  void OnEnable() override;
  // The host's answer.
  void setClearData(const std::string& value);
};
