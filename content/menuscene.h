#pragma once
// Scene 0, the menu, built in pieces: the map view, the level-select
// panels, the shop, and the smaller panels. Each piece hangs its objects
// under the canvas and hands the controller what it needs.
#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class UIManager;

namespace content {

void BuildMenuScene();

namespace menu {

// The level-select panel of map `mapIndex`, inactive, wired into `ui`.
eng::GameObject* BuildLevelPanel(eng::Transform* canvas, UIManager* ui, int mapIndex);
// The shop panel, inactive.
eng::GameObject* BuildShopPanel(eng::Transform* canvas, UIManager* ui, eng::Transform* moneyPanel);
// The settings panel with the host's menu entries, inactive.
eng::GameObject* BuildSettingPanel(eng::Transform* canvas, UIManager* ui);
// The other-mission panel beside the map view.
eng::GameObject* BuildOtherMissionPanel(eng::Transform* canvas, UIManager* ui);
// The line that ShowHint writes to.
void BuildHintLine(eng::Transform* canvas);
// The pop-up the repeating timer shows: an offer of the reward box.
void RegisterMenuTemplates();
// A short line near the bottom of the screen that goes after a while.
void ShowHint(const std::string& text);
// `text` with its "%d" replaced by `n`.
std::string WithNumber(const std::string& text, int n);

}  // namespace menu
}  // namespace content
