// Back at the top of the game asks before quitting.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/ui/button.h"
#include "tests/game/level/shipped_rig.h"

namespace {

// Goes round the prompt three times with Escape or AndroidBack, refusing twice, by the No button
// and by a second back, before Yes is pressed.
TEST(QuitPrompt, BackInTheMenuAsksAndOnlyYesQuits) {
  shipped::Play p;
  eng::SceneManager::LoadSceneNow(0);
  p.h.Step(2);
  // The prompt starts hidden, so it is reached through its canvas and can be checked before it has
  // been shown.
  auto* prompt = eng::GameObject::Find("QuitCanvas")->transform()->Find("QuitPrompt");
  ASSERT_TRUE(prompt);
  auto shown = [&] { return prompt->gameObject()->activeSelf(); };
  auto press = [&](const char* button) {
    prompt->Find("Card")->Find(button)->gameObject()->GetComponent<eng::Button>()->onClick.Invoke();
    p.h.Step();
  };
  EXPECT_FALSE(shown());

  p.h.PressKey(eng::Key::Escape);
  EXPECT_TRUE(shown()) << "back asks";
  press("NoButton");
  EXPECT_FALSE(shown());
  p.h.PressKey(eng::Key::AndroidBack);
  EXPECT_TRUE(shown()) << "the phone's back key asks too";
  p.h.PressKey(eng::Key::Escape);
  EXPECT_FALSE(shown()) << "back again is a no";
  // Neither way of refusing may have left a quit request behind.
  EXPECT_FALSE(eng::Application::quitRequested);

  p.h.PressKey(eng::Key::Escape);
  press("YesButton");
  EXPECT_TRUE(eng::Application::quitRequested);
  // The flag is static and outlives this test, so it is cleared for the tests that follow.
  eng::Application::quitRequested = false;
}

}  // namespace
