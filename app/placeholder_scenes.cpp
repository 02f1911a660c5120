/*
 * Builds two simple scenes from one layout routine, with the scene index choosing the texts, the
 * colours and where the main button leads. Registration hands the scene manager one builder for
 * each index; a builder creates the camera, the canvas and a controller object, then wires the
 * buttons and text labels to that controller. From then on clicks reach it through the button
 * listeners, while its Update polls the input actions, refreshes the pointer text and, in scene 1,
 * turns keys into scene loads.
 */
#include "app/placeholder_scenes.h"

#include <string>

#include "engine/audio/audioclip.h"
#include "engine/audio/audiosource.h"
#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/core/scene.h"
#include "engine/input/inputaction.h"
#include "engine/input/playerinput.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {

namespace {

using namespace eng;

// The cast is unchecked, so pass only objects whose transform is a RectTransform, here those from
// CreateUI.
RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 box, Vector2 offset, Color color = Color::white()) {
  auto* go = GameObject::CreateUI(name, parent);
  // Equal anchors pin the label to one point of its parent, and the offset runs from there to its
  // centre. The pointer text, anchored at {0, 0} with offset {470, 50} and 900 wide, spans x from
  // 20 to 920.
  RT(go)->anchorMin = RT(go)->anchorMax = anchor;
  RT(go)->pivot = {0.5f, 0.5f};
  RT(go)->sizeDelta = box;
  RT(go)->SetAnchoredPosition(offset);
  auto* t = go->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& caption, Vector2 offset,
                   Color color) {
  auto* go = GameObject::CreateUI(name, parent);
  RT(go)->Place({0.5f, 0.5f}, {520, 130}, offset);
  go->AddComponent<Image>()->color = color;
  auto* b = go->AddComponent<Button>();
  auto* t = Label(go->transform(), "Text", caption, 56, {0.5f, 0.5f}, {500, 120}, {});
  t->fontStyle = FontStyle::Bold;
  return b;
}

// Drives the stand-in scenes: counts clicks, shows the pointer, switches scenes.
class PlaceholderCard : public Behaviour {
  ENG_COMPONENT(PlaceholderCard)

 public:
  int sceneIndex = 0;
  int clicks = 0;
  Ref<Text> clickText;
  Ref<Text> pointerText;
  InputAction position, press, back, restart;

  // Takes the actions from a PlayerInput on the same object. BuildCard adds that component first,
  // so the lookup finds it even if Awake runs inside AddComponent.
  void Awake() override {
    if (auto* pi = GetComponent<PlayerInput>()) {
      position = pi->actions()["MousePosition"];
      press = pi->actions()["Mouse"];
      back = pi->actions()["Back"];
      restart = pi->actions()["Restart"];
    }
  }

  void Clicked() {
    ++clicks;
    Debug::Log(Concat("Placeholder button clicked: ", clicks));
    if (clickText) clickText->SetText(Concat("Clicks: ", clicks));
    // The count has already gone up, so clicks 5, 10, 15 and so on play "win" and the others
    // "click".
    if (auto* sfx = GetComponent<AudioSource>()) sfx->PlayOneShot(SoundBank::Get(clicks % 5 == 0 ? "win" : "click"));
  }

  void Update() override {
    if (pointerText) {
      Vector2 p = position.ReadValue<Vector2>();
      pointerText->SetText(Concat("Pointer ", static_cast<int>(p.x), ", ", static_cast<int>(p.y),
                                  press.IsPressed() ? "  <color=#ffd24a>held</color>" : ""));
    }
    if (sceneIndex == 1 && back.WasPressedThisFrame()) SceneManager::LoadScene(0);
    // Loading scene 1 from itself builds a new controller, whose click count starts at 0.
    if (sceneIndex == 1 && restart.WasPressedThisFrame()) SceneManager::LoadScene(1);
  }
};

ENG_REGISTER(Game, "", PlaceholderCard, eng::Behaviour) {
  t.Field("clicks", &PlaceholderCard::clicks).Method("Clicked", &PlaceholderCard::Clicked);
}

void BuildCard(int index) {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = index == 0 ? Color::Hex(0x1d2b45) : Color::Hex(0x2f3b2a);
  camera->backgroundTopColor = index == 0 ? Color::Hex(0x3c5d8f) : Color::Hex(0x5a7247);

  auto* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<Canvas>();
  Transform* c = canvasGo->transform();

  auto* card = GameObject::Create("PlaceholderCard");
  card->AddComponent<PlayerInput>();
  card->AddComponent<AudioSource>()->playOnAwake = false;
  auto* ctl = card->AddComponent<PlaceholderCard>();
  // Set after AddComponent, so Awake may still see 0; Update is what reads it.
  ctl->sceneIndex = index;

  auto* panel = GameObject::CreateUI("Panel", c);
  RT(panel)->Place({0.5f, 0.5f}, {1200, 820}, {0, 0});
  panel->AddComponent<Image>()->color = Color{0, 0, 0, 0.35f};

  Label(c, "Title", index == 0 ? "RICOCHET" : "LEVEL", 150, {0.5f, 0.5f}, {1200, 200}, {0, 270})->fontStyle =
      FontStyle::Bold;
  Label(c, "Subtitle", index == 0 ? "跳弹射击 · placeholder menu" : "关卡 · placeholder level scene", 54,
        {0.5f, 0.5f}, {1200, 90}, {0, 150}, Color::Hex(0xd8e2f0));

  Button* main = MakeButton(c, index == 0 ? "PlayButton" : "BackButton", index == 0 ? "Play  开始" : "Menu  菜单",
                            {0, -10}, index == 0 ? Color::Hex(0x3fa34d) : Color::Hex(0xc0563b));
  // The lambda runs after BuildCard has returned, so it holds index by value; a reference would
  // dangle.
  main->onClick.AddPersistentListener(ctl, [index](Object*) { SceneManager::LoadScene(index == 0 ? 1 : 0); });
  Button* counter = MakeButton(c, "ClickButton", "Click me  点我", {0, -170}, Color::Hex(0x3b6fc0));
  counter->onClick.AddPersistentListener(ctl, &PlaceholderCard::Clicked);

  // Both text refs are null until they are set here, hence the tests in Clicked and Update.
  ctl->clickText = Label(c, "Clicks", "Clicks: 0", 44, {0.5f, 0.5f}, {800, 70}, {0, -300});
  ctl->pointerText = Label(c, "Pointer", "", 36, {0, 0}, {900, 60}, {470, 50}, Color::Hex(0xb0bccc));
  Label(c, "Keys", index == 0 ? "F11 / Alt+Enter: fullscreen" : "Esc: menu   R: restart   F11: fullscreen", 36,
        {1, 0}, {900, 60}, {-470, 50}, Color::Hex(0xb0bccc));
}

}  // namespace

// The indices here must agree with the literals passed to LoadScene and with the sceneIndex tests
// in Update.
void RegisterPlaceholderScenes() {
  SceneManager::RegisterScene(0, "Menu", [] { BuildCard(0); });
  SceneManager::RegisterScene(1, "Level", [] { BuildCard(1); });
}

}  // namespace app
