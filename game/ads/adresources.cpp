/*
 * Builds the two ad screen templates in code and registers their builders by name.
 * CommonToast::Toast and CrazyBoxManager::CreateCarzyBox call RegisterAdResources before they load
 * a template, so neither depends on start-up order. The builders put each component where the
 * runtime code looks for it: labels and images sit below their owners, and references such as
 * progressBar and icon are filled in by hand.
 */
#include "game/ads/adresources.h"

#include <memory>
#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/core/resources.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/commontoast.h"
#include "game/ads/crazybox.h"
#include "game/localization/localizor.h"

namespace {

// A key with no translation is shown as it is, so the English keys double as fallback text.
std::string Loc(const char* key) { return Localizor::GetLoc(key).value_or(key); }

// The cast is unchecked: pass only objects made with CreateUI, as the builders below do.
eng::RectTransform* Rect(eng::GameObject* go) { return static_cast<eng::RectTransform*>(go->transform()); }

eng::GameObject* Child(const char* name, eng::GameObject* parent) {
  return eng::GameObject::CreateUI(name, parent->transform());
}

// Taps pass through the label, so text lying over a button does not swallow them.
eng::Text* Label(eng::GameObject* go, std::string text, int size) {
  auto* t = go->AddComponent<eng::Text>();
  t->SetText(std::move(text));
  t->fontSize = size;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

eng::Sprite BoxIcon() {
  // Built on the first call, then copied out to each caller. The pieces are sized to meet: the box
  // ends at 0.1 + 1.25 = 1.35, inside the lid that starts at 1.25, and the ribbon ends at 0.1 +
  // 1.65 = 1.75, level with the lid's top.
  static eng::Sprite icon = [] {
    using eng::Shape;
    const eng::Color wood = eng::Color::Hex(0x9A5B2E), lid = eng::Color::Hex(0xB8733B);
    const eng::Color ribbon = eng::Color::Hex(0xF2C230), edge = eng::Color::Hex(0x5A3418);
    std::vector<Shape> shapes{
        Shape::RoundedBox({0.1f, 0.1f, 1.8f, 1.25f}, 0.12f, wood).Outlined(edge, 0.06f),
        Shape::RoundedBox({0.0f, 1.25f, 2.0f, 0.5f}, 0.1f, lid).Outlined(edge, 0.06f),
        Shape::Box({0.85f, 0.1f, 0.3f, 1.65f}, ribbon),
        Shape::Ellipse({0.72f, 1.9f}, {0.22f, 0.14f}, ribbon),
        Shape::Ellipse({1.28f, 1.9f}, {0.22f, 0.14f}, ribbon),
    };
    return eng::Sprite::FromShapes("crazybox_icon", {2, 2.05f}, std::move(shapes));
  }();
  return icon;
}

eng::GameObject* BuildToast() {
  eng::GameObject* root = eng::GameObject::CreateUI("Toast");
  // Sorted above the reward box's 800, so a toast stays visible over that overlay.
  root->AddComponent<eng::Canvas>()->sortingOrder = 900;

  eng::GameObject* panel = Child("ToastPanel", root);
  Rect(panel)->Place({0.5f, 0.5f}, {900, 110}, {0, -120});
  auto* back = panel->AddComponent<eng::Image>();
  back->color = eng::Color{0, 0, 0, 0.7f};
  back->raycastTarget = false;
  // Sits on the child, not the canvas: CommonToast moves its own object and destroys its parent
  // when done.
  panel->AddComponent<CommonToast>();

  eng::GameObject* label = Child("Text", panel);
  Rect(label)->Stretch(12);
  Label(label, "", 44);
  return root;
}

eng::GameObject* BuildCrazyBox() {
  eng::GameObject* root = eng::GameObject::CreateUI("CrazyBoxCanvas");
  root->AddComponent<eng::Canvas>()->sortingOrder = 800;
  auto* manager = root->AddComponent<CrazyBoxManager>();

  // Hidden until the gate allows it; ShowCarzyBox switches it on.
  eng::GameObject* panel = Child("CrazyBoxPanel", root);
  Rect(panel)->Stretch();
  panel->AddComponent<eng::Image>()->color = eng::Color{0, 0, 0, 0.6f};  // catches taps behind it
  manager->carzyBoxPanel = panel;

  eng::GameObject* title = Child("Title", panel);
  Rect(title)->Place({0.5f, 0.5f}, {900, 100}, {0, 330});
  Label(title, Loc("Reward box"), 64)->fontStyle = eng::FontStyle::Bold;

  eng::GameObject* boxGo = Child("Box", panel);
  Rect(boxGo)->Place({0.5f, 0.5f}, {700, 520}, {0, -20});
  auto* box = boxGo->AddComponent<CrazyBox>();

  eng::GameObject* icon = Child("Icon", boxGo);
  Rect(icon)->Place({0.5f, 0.5f}, {300, 300}, {0, 70});
  auto* iconImage = icon->AddComponent<eng::Image>();
  iconImage->sprite = BoxIcon();
  iconImage->preserveAspect = true;
  auto* tap = icon->AddComponent<eng::Button>();
  tap->onClick.AddPersistentListener(box, &CrazyBox::OnClickBox);
  // OnClickBox looks for this component on the icon to play "Box"; without it taps still count.
  icon->AddComponent<eng::Animation>();
  box->icon = icon;

  eng::GameObject* bar = Child("Bar", boxGo);
  Rect(bar)->Place({0.5f, 0.5f}, {600, 44}, {0, -150});
  auto* barBack = bar->AddComponent<eng::Image>();
  barBack->color = eng::Color::Hex(0x2B2B2B);
  barBack->raycastTarget = false;
  eng::GameObject* fill = Child("Fill", bar);
  Rect(fill)->Stretch(4);
  auto* fillImage = fill->AddComponent<eng::Image>();
  fillImage->color = eng::Color::Hex(0xF2C230);
  // Filled mode makes fillAmount the visible share of the bar, so the goal of 0.6 shows as 60 % of
  // its width.
  fillImage->type = eng::Image::Type::Filled;
  fillImage->fillMethod = eng::Image::FillMethod::Horizontal;
  fillImage->fillAmount = 0;
  fillImage->raycastTarget = false;
  box->progressBar = fillImage;

  eng::GameObject* bonus = Child("Bonus", boxGo);
  Rect(bonus)->Place({0.5f, 0.5f}, {700, 80}, {0, -230});
  box->bonusText = Label(bonus, Loc("Congratulations!"), 52);

  // Only the panel starts hidden. The root stays active because CreateCarzyBox expects the
  // manager's Awake to have set the instance when Instantiate returns.
  panel->SetActive(false);
  return root;
}

}  // namespace

void RegisterAdResources() {
  if (!eng::Resources::FindTemplate("Toast")) eng::Resources::RegisterTemplate("Toast", &BuildToast);
  if (!eng::Resources::FindTemplate("CrazyBoxDemo/CrazyBoxCanvas"))
    eng::Resources::RegisterTemplate("CrazyBoxDemo/CrazyBoxCanvas", &BuildCrazyBox);
}
