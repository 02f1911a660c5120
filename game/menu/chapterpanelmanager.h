#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/math/vector3.h"
#include "game/level/savekeys.h"

namespace eng {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

// The chapter intro shown when a level opens a chapter: title and map name,
// two pictures sliding in, a pause and a fade. The gun is off meanwhile.
class ChapterPanelManager : public eng::Behaviour {
  ENG_COMPONENT(ChapterPanelManager)

 public:
  struct ChapterInfo {
    std::string chapter;
    std::string map;
  };

  eng::Ref<eng::CanvasGroup> panelCanvasGroup;
  eng::Ref<eng::GameObject> panel;
  float fadeDuration = 1;
  eng::Ref<eng::RectTransform> imageLeft;
  eng::Ref<eng::GameObject> imageRightContainer;
  std::vector<eng::Prefab> rightImageParentTemplates;
  std::vector<eng::Prefab> cityImageTemplates;
  eng::Ref<eng::Transform> rightImageParentContainer;
  eng::Ref<eng::Transform> cityImageParentContainer;
  float moveDuration = 1;
  eng::Ref<eng::Text> chapterText;
  eng::Ref<eng::Text> mapText;

  // The chapter table: level index -> titles, in table order (the position
  // selects the image templates).
  static const std::vector<std::pair<int, ChapterInfo>>& chapterData();
  // Position of the row for `levelIndex`, or -1.
  static int RowOf(int levelIndex);
  // The chapter table's index of a mode's level: its number, FriendlyFire's
  // counted after the 240 of the other modes.
  static int ChapterIndex(GameMode mode, int levelNumber);
  // Position of the row of the chapter the index falls in (the last row
  // starting at or before it), or -1 before the first.
  static int RowHolding(int levelIndex);

  void Start() override;
  void Initialize(int levelIndex);

  eng::GameObject* currentRightImage() const { return currentRightImage_.get(); }
  eng::GameObject* currentCityImage() const { return currentCityImage_.get(); }
  int levelIndex() const { return levelIndex_; }

 private:
  void ChooseImages(int row);
  void ResetPanel();
  eng::Routine SlideIn();
  eng::Routine FadeOut();

  eng::Ref<eng::GameObject> currentRightImage_;
  eng::Ref<eng::GameObject> currentCityImage_;
  eng::Vector3 leftImageStartPos_, rightImageStartPos_, leftImageEndPos_, rightImageEndPos_;
  int32_t levelIndex_ = 0;
  bool laidOut_ = false;  // Start has recorded where the pictures end
};
