#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Text;
}

// The customer-service e-mail line; the host supplies the mailbox name.
class EmailManager : public eng::Behaviour {
  ENG_COMPONENT(EmailManager)

 public:
  eng::Ref<eng::Text> EmailNum;
  std::string TestValue = "-1";

  void OnEnable() override;
  // The host's answer: "-1" hides the line, anything else is the mailbox name.
  void setEmail(const std::string& value);
};
