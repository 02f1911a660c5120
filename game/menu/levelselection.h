#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/savekeys.h"

// A level button of a map's level-select panel. The button's object is
// named with its level number ("1".."240"); the name is its only link to its
// level. It opens once the level before it in the same mode was won, shows
// a lock while closed and the stars earned once open, and pressing an open
// button selects its level and mode and loads the level scene.
//
// One class per mode; they differ only in the keys, the mode and what they log.
class LevelButton : public eng::Behaviour {
 public:
  bool unlocked = false;  // only ever goes from false to true at run time
  eng::Ref<eng::Image> lockImage;
  std::vector<eng::Ref<eng::GameObject>> stars;
  eng::Sprite starSprite;
  eng::Ref<eng::Text> levelText;  // found among the children on first activation

  // First activation: binds the press, finds the label, reads the level number.
  void Start() override;
  // Opens the button when the level before it is won (never closes it).
  void UpdateLevelStatus();
  // The lock while closed; the stars of the level once open.
  void UpdateLevelImage();
  int levelId() const { return levelId_; }
  GameMode mode() const { return Family().mode; }

 protected:
  struct FamilyInfo {
    GameMode mode;
    const char* pressed;  // logged on every press, or null
    const char* closed;   // logged when a closed button is pressed, or null
  };
  virtual const FamilyInfo& Family() const = 0;
  virtual void BindPress() = 0;
  // Extra diagnostics before the status test (level p is the one before).
  virtual void LogStatus(int /*p*/) const {}
  void Press();

 private:
  int32_t levelId_ = 0;
};

class LevelSelection : public LevelButton {
  ENG_COMPONENT(LevelSelection)

 public:
  void PressSelection() { Press(); }

 protected:
  const FamilyInfo& Family() const override;
  void BindPress() override;
};

class HostageLevelSelection : public LevelButton {
  ENG_COMPONENT(HostageLevelSelection)

 public:
  void PressHostageSelection() { Press(); }

 protected:
  const FamilyInfo& Family() const override;
  void BindPress() override;
};

class NadeLevelSelection : public LevelButton {
  ENG_COMPONENT(NadeLevelSelection)

 public:
  void PressNadeSelection() { Press(); }

 protected:
  const FamilyInfo& Family() const override;
  void BindPress() override;
};

class FFLevelSelection : public LevelButton {
  ENG_COMPONENT(FFLevelSelection)

 public:
  void PressFFSelection() { Press(); }
  // Editor set-up: the lock from the child "Lock", the stars from the
  // children "Star1".."Star3" when none are set, the label among the children.
  void Reset();

 protected:
  const FamilyInfo& Family() const override;
  void BindPress() override;
  void LogStatus(int p) const override;
};

// A second friendly-fire button; nothing in the menu refreshes it.
class LevelSelectBtn : public LevelButton {
  ENG_COMPONENT(LevelSelectBtn)

 public:
  void PressFFSelection() { Press(); }

 protected:
  const FamilyInfo& Family() const override;
  void BindPress() override;
};
