/*
 * Plays the intro for a level that opens a chapter. Start records where the two pictures belong
 * and moves them outward, then Initialize looks up the chapter, fills the titles, turns the gun
 * off and starts the routines. SlideIn brings the pictures to their recorded places and starts
 * FadeOut, which hides the panel, decides about the gun and resets everything for the next run.
 * The row found in the chapter table also selects the picture templates, so table and template
 * lists must keep the same order.
 */
#include "game/menu/chapterpanelmanager.h"

#include "engine/core/debug.h"
#include "engine/core/recttransform.h"
#include "engine/math/mathf.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/text.h"
#include "game/level/gamemanager.h"
#include "game/localization/localizor.h"

namespace {

// UI pieces are laid out by their anchored position; keep it and the local
// position one and the same while they slide.
eng::Vector3 LocalOf(eng::Transform* t) {
  // A RectTransform's anchored position has only x and y, so z comes from the local position.
  if (auto* rt = dynamic_cast<eng::RectTransform*>(t)) {
    auto a = rt->anchoredPosition();
    return {a.x, a.y, rt->localPosition().z};
  }
  return t->localPosition();
}

void SetLocal(eng::Transform* t, eng::Vector3 p) {
  if (auto* rt = dynamic_cast<eng::RectTransform*>(t)) {
    rt->SetAnchoredPosition({p.x, p.y});
    rt->SetLocalPosition(p);
  } else {
    t->SetLocalPosition(p);
  }
}

void SetCanShot(bool on) {
  if (GameManager::Instance) GameManager::Instance->canShot = on;
}

}  // namespace

// Rows must stay in rising order of level index, because RowHolding stops at the first larger one.
// Chapters start 16 levels apart, and the rows from 241 on belong to FriendlyFire.
const std::vector<std::pair<int, ChapterPanelManager::ChapterInfo>>& ChapterPanelManager::chapterData() {
  static const std::vector<std::pair<int, ChapterInfo>> table = {
      {1, {"CHAPTER 1", "BULLET CITY"}},          {17, {"CHAPTER 2", "SHOGUN'S CASTLE"}},
      {33, {"CHAPTER 3", "GRAVEYARD"}},           {49, {"CHAPTER 4", "FAR WEST"}},
      {65, {"CHAPTER 5", "FOREST"}},              {81, {"CHAPTER 6", "FORTRESS"}},
      {97, {"CHAPTER 7", "PREHISTORY"}},          {113, {"CHAPTER 8", "UNKNOWN PLANET"}},
      {129, {"CHAPTER 9", "PRIVATE SHIP"}},       {145, {"CHAPTER 10", "CASTLE"}},
      {161, {"CHAPTER 11", "ROMAN"}},             {177, {"CHAPTER 12", "SNOW FOREST"}},
      {193, {"CHAPTER 13", "BULLET CITY II"}},    {209, {"CHAPTER 14", "CIRCUS"}},
      {225, {"CHAPTER 15", "PRISON"}},            {241, {"CHAPTER 1", "BULLET CITY II"}},
      {257, {"CHAPTER 2", "SHOGUN'S CASTLE II"}},
  };
  return table;
}

// Matches only a chapter's first level: 17 gives row 1, while 18 gives -1.
int ChapterPanelManager::RowOf(int levelIndex) {
  const auto& t = chapterData();
  for (int i = 0; i < static_cast<int>(t.size()); ++i)
    if (t[i].first == levelIndex) return i;
  return -1;
}

// FriendlyFire level 1 becomes 241, which is row 15; level 17 becomes 257, row 16. In other modes
// the number is used unchanged.
int ChapterPanelManager::ChapterIndex(GameMode mode, int levelNumber) {
  return mode == GameMode::FriendlyFire ? levelNumber + 240 : levelNumber;
}

// Index 20 gives row 1, since 17 is not above it but 33 is. Index 0 stops at once and gives -1; an
// index past the last start stays in the last row.
int ChapterPanelManager::RowHolding(int levelIndex) {
  const auto& t = chapterData();
  int row = -1;
  for (int i = 0; i < static_cast<int>(t.size()) && t[i].first <= levelIndex; ++i) row = i;
  return row;
}

void ChapterPanelManager::Start() {
  laidOut_ = true;
  // The end positions must be read before the pictures are moved below, as the layout in the scene
  // is the only record of them.
  if (imageLeft) leftImageEndPos_ = LocalOf(imageLeft.get());
  if (imageRightContainer) rightImageEndPos_ = LocalOf(imageRightContainer->transform());
  // The left picture waits 500 units to the left of its place and the right one 500 to the right,
  // so they slide towards each other.
  leftImageStartPos_ = leftImageEndPos_ + eng::Vector3(-500, 0, 0);
  rightImageStartPos_ = rightImageEndPos_ + eng::Vector3(500, 0, 0);
  if (imageLeft) SetLocal(imageLeft.get(), leftImageStartPos_);
  if (imageRightContainer) SetLocal(imageRightContainer->transform(), rightImageStartPos_);
  if (panel) panel->SetActive(false);
  if (panelCanvasGroup) panelCanvasGroup->alpha = 0;
}

void ChapterPanelManager::Initialize(int levelIndex) {
  // A restart while the intro is still running starts it over: the old run
  // must not hide the new panel or hand the gun back early.
  StopAllCoroutines();
  // Before Start has run, the recorded positions are still unset, and a reset would move the
  // pictures to them and lose the scene's layout.
  if (laidOut_) ResetPanel();
  levelIndex_ = levelIndex;
  int row = RowOf(levelIndex);
  // Most levels open no chapter; they get the gun at once and no panel.
  if (row < 0) {
    SetCanShot(true);
    return;
  }
  const ChapterInfo& info = chapterData()[row].second;
  if (chapterText) chapterText->SetText(Localizor::GetLoc(info.chapter, true).value_or(""));
  if (mapText) mapText->SetText(Localizor::GetLoc(info.map, true).value_or(""));
  SetCanShot(false);
  eng::Debug::Log("Turn off gun");
  if (panel) panel->SetActive(true);
  if (panelCanvasGroup) panelCanvasGroup->alpha = 1;
  ChooseImages(row);
  StartCoroutine(SlideIn());
}

void ChapterPanelManager::ChooseImages(int row) {
  // The references are cleared as well as the objects destroyed, so a row without a template does
  // not keep pointing at the last chapter's picture.
  if (currentRightImage_) eng::Destroy(currentRightImage_);
  if (currentCityImage_) eng::Destroy(currentCityImage_);
  currentRightImage_.Reset();
  currentCityImage_.Reset();
  auto place = [](eng::GameObject* go) {
    go->transform()->SetLocalRotation(eng::Quaternion::identity());
    SetLocal(go->transform(), eng::Vector3(0, 0, 0));
  };
  // A template list may be shorter than the chapter table or have empty slots; both cases only log
  // a warning, and the intro runs without that picture.
  if (row < static_cast<int>(rightImageParentTemplates.size()) && rightImageParentTemplates[row]) {
    if (auto* go = eng::Instantiate(rightImageParentTemplates[row], rightImageParentContainer.get())) {
      currentRightImage_ = go;
      place(go);
    }
  } else {
    eng::Debug::LogWarning(
        eng::Concat("Không tìm thấy prefab hình ảnh phải phù hợp cho levelIndex: ", levelIndex_));
  }
  if (row < static_cast<int>(cityImageTemplates.size()) && cityImageTemplates[row]) {
    if (auto* go = eng::Instantiate(cityImageTemplates[row], cityImageParentContainer.get())) {
      currentCityImage_ = go;
      place(go);
    }
  } else {
    eng::Debug::LogWarning(
        eng::Concat("Không tìm thấy prefab hình ảnh thành phố phù hợp cho levelIndex: ", levelIndex_));
  }
}

eng::Routine ChapterPanelManager::SlideIn() {
  co_await eng::WaitForSeconds{0.5f};
  float elapsed = 0;
  while (elapsed < moveDuration) {
    elapsed += eng::Time::deltaTime;
    // Clamped because the last frame usually overshoots the duration. At t = 0.5 the left picture
    // is 250 units short of its end position.
    float t = eng::Mathf::Clamp01(elapsed / moveDuration);
    if (imageLeft) SetLocal(imageLeft.get(), leftImageStartPos_ + (leftImageEndPos_ - leftImageStartPos_) * t);
    if (imageRightContainer)
      SetLocal(imageRightContainer->transform(), rightImageStartPos_ + (rightImageEndPos_ - rightImageStartPos_) * t);
    co_await eng::NextFrame{};
  }
  // Sets the exact end positions, also when moveDuration is zero or less and the loop never ran.
  if (imageLeft) SetLocal(imageLeft.get(), leftImageEndPos_);
  if (imageRightContainer) SetLocal(imageRightContainer->transform(), rightImageEndPos_);
  // Runs as a coroutine of this component too, so StopAllCoroutines in Initialize ends the intro
  // in either phase.
  StartCoroutine(FadeOut());
}

eng::Routine ChapterPanelManager::FadeOut() {
  co_await eng::WaitForSeconds{1.0f};
  float elapsed = 0;
  while (elapsed < fadeDuration) {
    elapsed += eng::Time::deltaTime;
    if (panelCanvasGroup) panelCanvasGroup->alpha = 1 - eng::Mathf::Clamp01(elapsed / fadeDuration);
    co_await eng::NextFrame{};
  }
  // Needed when fadeDuration is zero or less, as the loop then never touches alpha.
  if (panelCanvasGroup) panelCanvasGroup->alpha = 0;
  if (panel) panel->SetActive(false);
  // The first level of each mode keeps the gun off until its instruction
  // panel is closed.
  SetCanShot(!(levelIndex_ == 1 || levelIndex_ == 241));
  eng::Debug::Log("Turn on gun");
  // Moves the pictures back out and destroys the chapter's own images, ready for another
  // Initialize.
  ResetPanel();
}

void ChapterPanelManager::ResetPanel() {
  if (currentRightImage_) eng::Destroy(currentRightImage_);
  if (currentCityImage_) eng::Destroy(currentCityImage_);
  currentRightImage_.Reset();
  currentCityImage_.Reset();
  if (imageLeft) SetLocal(imageLeft.get(), leftImageStartPos_);
  if (imageRightContainer) SetLocal(imageRightContainer->transform(), rightImageStartPos_);
  if (panelCanvasGroup) panelCanvasGroup->alpha = 0;
  if (panel) panel->SetActive(false);
}

// The properties expose state for reading; panelShown is false when no panel is assigned.
ENG_REGISTER(Game, "", ChapterPanelManager, eng::Behaviour) {
  t.Field("fadeDuration", &ChapterPanelManager::fadeDuration)
      .Field("moveDuration", &ChapterPanelManager::moveDuration)
      .Property("levelIndex", [](const ChapterPanelManager& c) { return static_cast<int32_t>(c.levelIndex()); })
      .Property("panelShown", [](const ChapterPanelManager& c) { return c.panel ? c.panel->activeSelf() : false; })
      .Property("chapterRows", [](const ChapterPanelManager&) { return static_cast<int32_t>(ChapterPanelManager::chapterData().size()); });
}
