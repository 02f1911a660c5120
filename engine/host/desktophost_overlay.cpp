// The look of the desktop host's advertisement placeholder.
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/host/desktophost.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// The cast is unchecked, so the object must have a RectTransform, as those made by CreateUI do.
RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

Text* Label(GameObject* parent, const char* name, std::string text, int size, Vector2 offset, Vector2 box) {
  GameObject* go = GameObject::CreateUI(name, parent->transform());
  RectOf(go)->Place({0.5f, 0.5f}, box, offset);
  auto* t = go->AddComponent<Text>();
  t->SetText(std::move(text));
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::white();
  // Labels stay out of pointer hits, so the one on the close button does not cover it.
  t->raycastTarget = false;
  return t;
}

}  // namespace

// Builds the panel under root, then its labels and the close button, which carries its own label
// as a child. The ad's offer, remaining time and countdown format must be set before the call,
// since the first texts are made from them here.
void DesktopHost::DefaultDecorate(GameObject* root, AdPlaceholder* ad, const DesktopHostConfig& texts) {
  // Above every game canvas, and it swallows the pointer like a real ad.
  root->AddComponent<Canvas>()->sortingOrder = 10000;
  auto* dim = root->AddComponent<Image>();
  dim->color = Color{0, 0, 0, 0.85f};

  GameObject* panel = GameObject::CreateUI("Panel", root->transform());
  RectOf(panel)->Place({0.5f, 0.5f}, {1100, 560});
  auto* back = panel->AddComponent<Image>();
  back->color = Color::Hex(0x1F3A5F);

  Label(panel, "Title", texts.titleText, 72, {0, 170}, {1000, 100})->fontStyle = FontStyle::Bold;
  Label(panel, "Offer", ad->offer, 44, {0, 80}, {1000, 60})->color = Color::Hex(0xFFE14A);
  Text* countdown = Label(panel, "Countdown", ad->CountdownText(), 56, {0, -20}, {1000, 80});
  // AdPlaceholder::Update rewrites this label on each run; the other labels keep their first text.
  ad->countdownLabel = countdown;

  GameObject* close = GameObject::CreateUI("Close", panel->transform());
  RectOf(close)->Place({0.5f, 0.5f}, {320, 100}, {0, -180});
  close->AddComponent<Image>()->color = Color::Hex(0xD9534F);
  auto* button = close->AddComponent<Button>();
  // Close clears the reward flag before destroying the object, so a press ends the ad without a
  // post.
  button->onClick.AddListener(ad, [ad] { ad->Close(); });
  Label(close, "Text", texts.closeText, 44, {0, 0}, {320, 100});
}

}  // namespace eng
