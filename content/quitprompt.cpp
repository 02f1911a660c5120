#include "content/quitprompt.h"

#include "content/art/stock.h"
#include "content/uikit.h"
#include "engine/core/application.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/input/input.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"

using namespace eng;
using namespace uikit;

namespace content {

class QuitPrompt : public Behaviour {
  ENG_COMPONENT(QuitPrompt)

 public:
  Ref<GameObject> panel;

  void Update() override {
    if (!Input::GetKeyDown(Key::Escape) && !Input::GetKeyDown(Key::AndroidBack)) return;
    if (panel) panel->SetActive(!panel->activeSelf());
  }
  void Close() {
    if (panel) panel->SetActive(false);
  }
  void Confirm() { Application::Quit(); }
};

void AddQuitPrompt(Transform* view) {
  Staging staging;
  // A canvas of its own above the menu's panels and the money bar, so no
  // button of the map view is pressed, or left undimmed, while it asks.
  GameObject* root = Fill("QuitPrompt", uikit::Canvas("QuitCanvas", 20)->transform());
  Picture(root, art::Get("white"), Color(0.05f, 0.06f, 0.1f, 0.6f), true);  // nothing behind it is pressed
  GameObject* card = Node("Card", root->transform(), {0.5f, 0.5f}, {820, 420});
  Picture(card, RoundedPanel(Color::Hex(0x5fb8ff), Color::Hex(0x2f6fc0), 40));
  Label(Node("Question", card->transform(), {0.5f, 1}, {760, 120}, {0, -60}), L("Quit the game?"), 64);
  Button* yes = MakeButton("YesButton", card->transform(), {0.5f, 0}, {300, 120}, {-170, 50}, L("Yes"), kRed, 52);
  Button* no = MakeButton("NoButton", card->transform(), {0.5f, 0}, {300, 120}, {170, 50}, L("No"), kGreen, 52);
  root->SetActive(false);

  // On the map view, so back asks only there; the view stays active while
  // the question is hidden.
  auto* prompt = view->gameObject()->AddComponent<QuitPrompt>();
  prompt->panel = root;
  yes->onClick.AddPersistentListener(prompt, &QuitPrompt::Confirm);
  no->onClick.AddPersistentListener(prompt, &QuitPrompt::Close);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::QuitPrompt, eng::Behaviour) {
  t.Method("Close", &content::QuitPrompt::Close).Method("Confirm", &content::QuitPrompt::Confirm);
}
