#pragma once
// The real menu scene in the headless harness on a store in memory, with the
// level scene registered behind it so a chosen level really loads.
#include <string>

#include "content/levelscene.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/nativetimer.h"
#include "game/level/levelads.h"
#include "game/menu/uimanager.h"
#include "game/weapons/inputmanager.h"

namespace menurig {

class Menu {
 public:
  eng::testing::Harness h;

  Menu() {
    eng::PlayerPrefs::ResetForTesting();
    eng::PlayerPrefs::OpenInMemory();
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
    LevelAds::SetHooksForTesting([](LevelAds::Point, std::function<void()>) {}, [](const std::string&) {});
    InputManager::ResetSnapshot();
    NativeTimer::existTimer = false;  // each test's menu starts its own timer
    content::RegisterGameScenes();
  }
  ~Menu() {
    LevelAds::ClearHooksForTesting();
    eng::PlayerPrefs::ResetForTesting();
  }

  // Loads scene 0 and runs its first frame.
  UIManager* Open() {
    eng::SceneManager::LoadSceneNow(0);
    h.Step();
    return ui();
  }
  UIManager* ui() const { return UIManager::Instance.get(); }
  int scene() const { return eng::SceneManager::GetActiveScene()->buildIndex(); }

  static eng::GameObject* Find(const std::string& path) {
    auto slash = path.find('/');
    eng::GameObject* root = eng::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    eng::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  // Presses a button as the pointer would (its click listeners, in order).
  void Press(eng::GameObject* go) {
    ASSERT_TRUE(go);
    go->GetComponent<eng::Button>()->onClick.Invoke();
    h.Step();
  }
  static std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<none>"; }
};

}  // namespace menurig
