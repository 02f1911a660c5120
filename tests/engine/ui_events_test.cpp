// The UI event system: what is under the pointer, and click delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/recttransform.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/eventsystem.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace eng;

namespace {

// A 1920x1080 screen, so canvas units and screen pixels coincide.
struct UiRig {
  // As a member, the harness is built before the constructor body creates the canvas and is still
  // there while the destructor body runs.
  eng::testing::Harness h;
  Canvas* canvas;
  UiRig() {
    Screen::SetSize(1920, 1080);
    auto* go = GameObject::CreateUI("Canvas");
    canvas = go->AddComponent<Canvas>();
  }
  // The screen size is shared by all tests, and one case below halves it, so it is put back here.
  ~UiRig() { Screen::SetSize(1920, 1080); }

  // A widget with an image, placed by its centre in canvas units.
  GameObject* Widget(const std::string& name, Transform* parent, Vector2 centre, Vector2 size = {200, 100}) {
    auto* go = GameObject::CreateUI(name, parent ? parent : canvas->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Anchored to the parent's lower-left corner with the pivot in the middle, the anchored
    // position is the centre measured from that corner. A default widget at {500, 500} covers x
    // 400 to 600 and y 450 to 550.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    go->AddComponent<Image>();
    return go;
  }
  // A full-screen group holder.
  GameObject* Group(const std::string& name, Transform* parent) {
    auto* go = GameObject::CreateUI(name, parent ? parent : canvas->transform());
    // Filling the parent keeps the coordinates of children equal to canvas coordinates.
    static_cast<RectTransform*>(go->transform())->Stretch();
    go->AddComponent<CanvasGroup>();
    return go;
  }
  // Moves the pointer, runs one frame and then asks. A change made after this call is therefore
  // tested without a further frame.
  bool Over(Vector2 p) {
    h.PointerMove(p);
    h.Step();
    return EventSystem::current()->IsPointerOverGameObject();
  }
};

}  // namespace

TEST(UiEvents, PointerOverUiRespectsGroupsActiveStateAndTargets) {
  struct Case {
    const char* name;
    bool outerBlocks, innerBlocks, innerIgnoresParents;
    bool outerInteractable;
    bool widgetActive, parentActive, imageEnabled, raycastTarget;
    bool innerGroupEnabled;
    bool over;
  };
  // The first row is the base. The others flip one flag, except the two rows where the inner group
  // ignores the outer one or is disabled: these also turn off the blocking that must then have no
  // effect.
  const Case cases[] = {
      {"plain widget", true, true, false, true, true, true, true, true, true, true},
      {"inner group lets rays through", true, false, false, true, true, true, true, true, true, false},
      {"outer group lets rays through", false, true, false, true, true, true, true, true, true, false},
      {"inner group ignores the outer one", false, true, true, true, true, true, true, true, true, true},
      {"disabled inner group has no say", true, false, false, true, true, true, true, true, false, true},
      {"non-interactable still blocks", true, true, false, false, true, true, true, true, true, true},
      {"inactive widget", true, true, false, true, false, true, true, true, true, false},
      {"inactive parent", true, true, false, true, true, false, true, true, true, false},
      {"disabled image", true, true, false, true, true, true, false, true, true, false},
      {"not a raycast target", true, true, false, true, true, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps the flags and objects of one case out of the next.
    UiRig ui;
    GameObject* outer = ui.Group("Outer", nullptr);
    GameObject* inner = ui.Group("Inner", outer->transform());
    // Sits between the groups and the widget, so a parent can be made inactive while both groups
    // stay active.
    GameObject* holder = GameObject::CreateUI("Holder", inner->transform());
    static_cast<RectTransform*>(holder->transform())->Stretch();
    GameObject* w = ui.Widget("W", holder->transform(), {500, 500});
    auto* og = outer->GetComponent<CanvasGroup>();
    auto* ig = inner->GetComponent<CanvasGroup>();
    og->blocksRaycasts = c.outerBlocks;
    og->interactable = c.outerInteractable;
    ig->blocksRaycasts = c.innerBlocks;
    ig->ignoreParentGroups = c.innerIgnoresParents;
    ig->SetEnabled(c.innerGroupEnabled);
    w->SetActive(c.widgetActive);
    holder->SetActive(c.parentActive);
    w->GetComponent<Image>()->SetEnabled(c.imageEnabled);
    w->GetComponent<Image>()->raycastTarget = c.raycastTarget;
    EXPECT_EQ(ui.Over({500, 500}), c.over) << c.name;
    // The groups and the holder cover this point too, but they have no image, so they must not
    // count as UI under the pointer.
    EXPECT_FALSE(ui.Over({900, 900})) << c.name << " (away from the widget)";
  }
}

TEST(UiEvents, TopmostWidgetWinsAcrossCanvasesAndSiblings) {
  UiRig ui;
  // A covers x 400 to 600 and B covers 450 to 650: at 540 they overlap, at 420 there is only A.
  GameObject* a = ui.Widget("A", nullptr, {500, 500});
  GameObject* b = ui.Widget("B", nullptr, {550, 500});  // later sibling: on top
  EXPECT_EQ(EventSystem::current()->RaycastScreenPoint({540, 500}), b);
  EXPECT_EQ(EventSystem::current()->RaycastScreenPoint({420, 500}), a);
  // A second canvas with a higher sorting order covers the first.
  auto* top = GameObject::CreateUI("Top")->AddComponent<Canvas>();
  top->sortingOrder = 5;
  // Covers x 410 to 430 and y 490 to 510, right over the point where A was found.
  GameObject* c = ui.Widget("C", top->transform(), {420, 500}, {20, 20});
  EXPECT_EQ(EventSystem::current()->RaycastScreenPoint({420, 500}), c);
  // The next lookup has to follow the new order although no frame has run since the change.
  top->sortingOrder = -5;
  EXPECT_EQ(EventSystem::current()->RaycastScreenPoint({420, 500}), a);
  // Text labels do not catch the pointer unless asked to.
  auto* label = GameObject::CreateUI("Label", a->transform());
  label->AddComponent<Text>()->SetText("Play");
  // The label now fills A and is its child, so it would be the one found if it caught rays.
  static_cast<RectTransform*>(label->transform())->Stretch();
  EXPECT_EQ(EventSystem::current()->RaycastScreenPoint({420, 500}), a);
}

TEST(UiEvents, TouchByFingerId) {
  UiRig ui;
  ui.Widget("W", nullptr, {500, 500});
  // The mouse pointer waits on an empty spot, so a hit for finger 7 can only come from the touch.
  ui.h.PointerMove({1500, 900});
  ui.h.TouchDown(7, {500, 500});
  ui.h.Step();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(7));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(8));  // no such finger
  ui.h.TouchMove(7, {1000, 100});
  ui.h.Step();
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(7));
}

namespace {
struct ClickRig : UiRig {
  Button* button;
  int clicks = 0;
  ClickRig() {
    // The button shares its object with the widget's image, which is what the pointer hits.
    button = ui().Widget("Button", nullptr, {500, 500})->AddComponent<Button>();
    // The listener keeps a pointer to this rig, so a rig must stay where it was built and not be
    // copied.
    button->onClick.AddListener([this] { ++clicks; });
    h.Step();
  }
  UiRig& ui() { return *this; }
};
}  // namespace

TEST(UiEvents, ClickNeedsPressAndReleaseOnTheSameButton) {
  struct Path {
    const char* name;
    std::vector<Vector2> points;  // down at the first, moves, up at the last
    int clicks;
  };
  // The button covers x 400 to 600 and y 450 to 550, so on and on2 are inside it and off is
  // outside.
  const Vector2 on{500, 500}, on2{560, 520}, off{1200, 800};
  // Only the places of press and release decide: leaving in between does not cancel the click if
  // the pointer is back before the release.
  const Path paths[] = {
      {"tap", {on}, 1},
      {"press and release inside", {on, on2}, 1},
      {"press on, release off", {on, off}, 0},
      {"press off, release on", {off, on}, 0},
      {"leave and come back", {on, off, on2}, 1},
  };
  for (const Path& p : paths) {
    ClickRig r;
    r.h.PointerDown(p.points.front());
    // A frame runs after each input, so the press, every move and the release are handled one by
    // one. With a single point the loop is skipped and the release follows at the same place.
    r.h.Step();
    for (size_t i = 1; i < p.points.size(); ++i) {
      r.h.PointerMove(p.points[i]);
      r.h.Step();
    }
    r.h.PointerUp(p.points.back());
    r.h.Step(2);
    EXPECT_EQ(r.clicks, p.clicks) << p.name;
    // The pressed object is forgotten after each path, also after those that end without a click.
    EXPECT_EQ(EventSystem::current()->currentPressed(), nullptr) << p.name;
  }
}

TEST(UiEvents, ButtonsThatMayNotInteractIgnoreClicks) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything; they get the
    // button as an argument.
    void (*lock)(Button*);
  };
  const Case cases[] = {
      {"not interactable", [](Button* b) { b->interactable = false; }},
      {"group not interactable",
       [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
      {"component disabled", [](Button* b) { b->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    ClickRig r;
    // The lock comes after the rig's first frame, so it has to work on a button that is already
    // live.
    c.lock(r.button);
    r.h.Click({500, 500});
    EXPECT_EQ(r.clicks, 0) << c.name;
    // Still over the UI: a locked button must not let a tap through to the game.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject()) << c.name;
  }
}

TEST(UiEvents, ListenersRemovedThenAddedRunExactlyOnce) {
  ClickRig r;
  int persistentCalls = 0;
  struct Counter : Behaviour {
    ENG_COMPONENT(Counter)
   public:
    int* calls = nullptr;
    void Hit() { ++*calls; }
  };
  auto* counter = r.button->gameObject()->AddComponent<Counter>();
  counter->calls = &persistentCalls;
  // Bound to a component and a member function, unlike the lambdas, which are run-time listeners.
  // RemoveAllListeners drops only the latter.
  r.button->onClick.AddPersistentListener(counter, &Counter::Hit);
  // The rig's own listener adds 1 and this one adds 100, so a wrong total shows which of them
  // survived.
  r.button->onClick.AddListener([&] { r.clicks += 100; });

  int rewired = 0;
  // Wiring the same button twice in a row, as a level loader does on every load.
  for (int load = 0; load < 2; ++load) {
    // Removing before adding is what keeps the count at one: after the second round only the
    // newest lambda is left.
    r.button->onClick.RemoveAllListeners();
    r.button->onClick.AddListener([&] { ++rewired; });
  }
  r.h.Click({500, 500});
  EXPECT_EQ(rewired, 1);
  EXPECT_EQ(r.clicks, 0);            // the original run-time listeners are gone
  EXPECT_EQ(persistentCalls, 1);     // the scene's own listener stays
  // The persistent listener is not part of this count.
  EXPECT_EQ(r.button->onClick.GetRuntimeListenerCount(), 1);

  // A listener that rewires the button while it runs: the new listener
  // starts with the next click.
  int second = 0;
  r.button->onClick.RemoveAllListeners();
  r.button->onClick.AddListener([&] {
    // This removes the very listener that is running. Its next line still uses its captures, so
    // the event has to keep the lambda alive until it returns.
    r.button->onClick.RemoveAllListeners();
    r.button->onClick.AddListener([&] { ++second; });
  });
  r.h.Click({500, 500});
  EXPECT_EQ(second, 0);
  // The outer listener is gone by now, so this click runs only the one it added, and second goes
  // from 0 to 1.
  r.h.Click({500, 500});
  EXPECT_EQ(second, 1);

  // A listener owned by a destroyed component is skipped.
  int owned = 0;
  // The owner lives on an object of its own, so destroying it leaves the button in place to be
  // clicked.
  auto* owner = GameObject::Create("Owner")->AddComponent<Counter>();
  r.button->onClick.AddListener(owner, [&] { ++owned; });
  DestroyImmediate(owner->gameObject());
  r.h.Click({500, 500});
  EXPECT_EQ(owned, 0);
}

namespace {
// Counts presses and clicks separately, so a test can see that both kinds of event arrive, and how
// often.
class Tapper : public Behaviour, public IPointerClickHandler, public IPointerDownHandler {
  ENG_COMPONENT(Tapper)
 public:
  int downs = 0, taps = 0;
  void OnPointerDown(const PointerEventData&) override { ++downs; }
  void OnPointerClick(const PointerEventData&) override { ++taps; }
};
}  // namespace

TEST(UiEvents, ClicksReachHandlersOnParents) {
  UiRig ui;
  GameObject* box = ui.Widget("Box", nullptr, {800, 300});
  auto* tapper = box->AddComponent<Tapper>();
  // With its own image out of the way, the box can only be reached through its child.
  box->GetComponent<Image>()->raycastTarget = false;
  ui.Widget("Icon", box->transform(), {25, 25}, {50, 50});  // child image in the box's lower-left corner
  // The box covers x 700 to 900 and y 250 to 350, and the icon is placed from its lower-left
  // corner, so this centre is {725, 275}.
  Vector2 icon = Canvas::RectOf(static_cast<RectTransform*>(box->transform()->GetChild(0))).center();
  ui.h.Click(icon);
  // The icon has no handler of its own, so the events go up to the box, once each.
  EXPECT_EQ(tapper->taps, 1);
  EXPECT_EQ(tapper->downs, 1);
  // The box's own image does not catch rays: away from the icon, nothing.
  ui.h.Click({800, 300});
  EXPECT_EQ(tapper->taps, 1);
}

TEST(UiEvents, ClonedButtonKeepsSceneListenersOnItsOwnCopy) {
  UiRig ui;
  struct Panel : Behaviour {
    ENG_COMPONENT(Panel)
   public:
    int hits = 0;
    void Hit() { ++hits; }
  };
  GameObject* root = GameObject::CreateUI("Root", ui.canvas->transform());
  static_cast<RectTransform*>(root->transform())->Stretch();
  auto* panel = root->AddComponent<Panel>();
  auto* button = ui.Widget("B", root->transform(), {300, 300})->AddComponent<Button>();
  button->onClick.AddPersistentListener(panel, &Panel::Hit);
  int runtime = 0;
  button->onClick.AddListener([&] { ++runtime; });

  // The panel and the button are both inside the copied tree, so the copied listener can be
  // pointed at the copied panel. Copying comes before hiding the original, which leaves the copy
  // active.
  GameObject* copy = Instantiate(root, ui.canvas->transform());
  // The original lies at the same place; once hidden, it cannot take the click meant for the copy.
  root->SetActive(false);
  ui.h.Step();
  ui.h.Click({300, 300});
  EXPECT_EQ(copy->GetComponent<Panel>()->hits, 1);
  // A listener still bound to the original panel would be counted here.
  EXPECT_EQ(panel->hits, 0);
  EXPECT_EQ(runtime, 0);  // run-time listeners belong to whoever added them
}

// A widget that removes itself at once when the pointer lifts (a dismiss
// strip): the event system must not read it afterwards for the click.
TEST(UiEvents, HandlerThatDestroysItsObjectOnReleaseEndsTheClickQuietly) {
  class Dismiss : public Behaviour, public IPointerUpHandler, public IPointerClickHandler {
    ENG_COMPONENT(Dismiss)
   public:
    void OnPointerUp(const PointerEventData&) override { DestroyImmediate(gameObject()); }
    void OnPointerClick(const PointerEventData&) override { ADD_FAILURE() << "clicked after it was gone"; }
  };
  UiRig ui;
  GameObject* strip = ui.Widget("Strip", nullptr, {300, 300});
  strip->AddComponent<Dismiss>();
  // Turns false once the object is destroyed; the raw pointer would dangle and could not be
  // tested.
  Ref<GameObject> alive(strip);
  ui.h.Click({300, 300});
  EXPECT_FALSE(alive);
  EXPECT_EQ(EventSystem::current()->currentPressed(), nullptr);
}

// What the pointer is over is worked out once per frame and kept; every kind
// of change that can move, show, hide or re-order a target must retire that
// answer at once, within the same frame.
TEST(UiEvents, AChangeInTheSameFrameIsSeenByTheNextQuestion) {
  struct Case {
    const char* name;
    bool overBefore;
    void (*change)(UiRig&, GameObject* widget, GameObject* panel);
  };
  auto rt = [](GameObject* go) { return static_cast<RectTransform*>(go->transform()); };
  // The table holds plain function pointers, so its lambdas cannot capture the local rt. A static
  // variable can be used without capture.
  static decltype(rt) R = rt;
  const Case cases[] = {
      {"a panel is shown", false, [](UiRig&, GameObject*, GameObject* p) { p->SetActive(true); }},
      {"the widget is hidden", true, [](UiRig&, GameObject* w, GameObject*) { w->SetActive(false); }},
      {"its image is disabled", true, [](UiRig&, GameObject* w, GameObject*) { w->GetComponent<Image>()->SetEnabled(false); }},
      {"it stops being a target", true, [](UiRig&, GameObject* w, GameObject*) { w->GetComponent<Image>()->raycastTarget = false; }},
      {"a group lets rays through", true,
       [](UiRig&, GameObject* w, GameObject*) { w->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"it moves away", true, [](UiRig&, GameObject* w, GameObject*) { R(w)->SetAnchoredPosition({1500, 900}); }},
      {"it shrinks", true, [](UiRig&, GameObject* w, GameObject*) { R(w)->sizeDelta = {10, 10}; }},
      {"it is scaled down", true, [](UiRig&, GameObject* w, GameObject*) { R(w)->SetLocalScale({0.05f, 0.05f, 1}); }},
      {"its anchors move", true, [](UiRig&, GameObject* w, GameObject*) { R(w)->anchorMin = R(w)->anchorMax = {1, 1}; }},
      {"it is destroyed at once", true, [](UiRig&, GameObject* w, GameObject*) { DestroyImmediate(w); }},
      {"its canvas is disabled", true, [](UiRig& ui, GameObject*, GameObject*) { ui.canvas->SetEnabled(false); }},
      {"the screen halves", true, [](UiRig&, GameObject*, GameObject*) { Screen::SetSize(960, 540); }},
      {"the canvas lays out at another size", true,
       [](UiRig& ui, GameObject*, GameObject*) { ui.canvas->referenceResolution = Vector2{3840, 2160}; }},
      {"it moves under a hidden panel", true,
       [](UiRig&, GameObject* w, GameObject* p) { w->transform()->SetParent(p->transform(), false); }},
  };
  for (const Case& c : cases) {
    UiRig ui;
    GameObject* widget = ui.Widget("W", nullptr, {520, 500});
    // Covers x 450 to 1350 and y 400 to 1000, so once shown it contains the tested point {600,
    // 500}.
    GameObject* panel = ui.Widget("Panel", nullptr, {900, 700}, {900, 600});
    panel->SetActive(false);
    // The case that starts with nothing under the pointer needs the widget gone as well, or the
    // panel would make no difference.
    if (!c.overBefore) widget->SetActive(false);
    ASSERT_EQ(ui.Over({600, 500}), c.overBefore) << c.name;  // off the centre, so shrinking uncovers it
    // Asking twice with no change in between makes sure a kept answer exists for the change to
    // retire.
    ASSERT_EQ(EventSystem::current()->IsPointerOverGameObject(), c.overBefore) << c.name << " (asked again)";
    c.change(ui, widget, panel);
    // No frame runs between the change and this question. Each case turns the answer round: shrunk
    // to 10 units, for example, the widget covers only x 515 to 525 and misses 600.
    EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(), !c.overBefore) << c.name;
  }
}

namespace {
// Asks in Update, after the event pass of the same frame ran the click.
struct HitAsker : Behaviour {
  ENG_COMPONENT(HitAsker)
 public:
  GameObject* hit = nullptr;
  // Asks by position and stores the result, so the test can read after Step() what was found
  // during the frame.
  void Update() override { hit = EventSystem::current()->RaycastScreenPoint(Input::pointerPosition()); }
};
}  // namespace

TEST(UiEvents, APanelShownByAClickHandlerIsWhatTheRestOfTheFrameSees) {
  UiRig ui;
  GameObject* w = ui.Widget("Open", nullptr, {300, 300});
  auto* button = w->AddComponent<Button>();
  // Covers x 0 to 600 and y 100 to 500, and as the later sibling it lies above the button once
  // shown.
  GameObject* panel = ui.Widget("Panel", nullptr, {300, 300}, {600, 400});  // covers the button
  panel->SetActive(false);
  button->onClick.AddListener([panel] { panel->SetActive(true); });
  auto* asker = GameObject::Create("Asker")->AddComponent<HitAsker>();
  ui.h.PointerDown({300, 300});
  ui.h.Step();
  // The baseline: while the panel is hidden, the same question finds the button.
  ASSERT_EQ(asker->hit, w);
  // The release is looked up at the button (and remembered), the click opens
  // the panel over it, and the same point asked again later that frame
  // must find the panel.
  ui.h.PointerUp({300, 300});
  ui.h.Step();
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(asker->hit, panel);
}

TEST(UiEvents, AReleasesPlaceIsJudgedBeforeItsClickClosesThePanel) {
  UiRig ui;
  GameObject* panel = ui.Widget("Offer", nullptr, {300, 300});
  // The panel hides itself in its own click, so after the release nothing is left under the
  // pointer.
  panel->AddComponent<Button>()->onClick.AddListener([panel] { panel->SetActive(false); });
  EventSystem* es = EventSystem::current();
  ui.h.Click({300, 300});
  ASSERT_FALSE(panel->activeSelf());
  EXPECT_FALSE(es->IsPointerOverGameObject()) << "nothing is there now";
  // The two answers differ on purpose: one is about now, the other was kept from the moment of
  // release, before the click ran.
  EXPECT_TRUE(es->lastReleaseWasOnUI()) << "but the release was the panel's";
  // Same point as before, but the panel is hidden now, so this press and its release land on
  // nothing.
  ui.h.PointerDown({300, 300});
  ui.h.Step();
  EXPECT_FALSE(es->lastReleaseWasOnUI()) << "a new press starts afresh";
  ui.h.PointerUp({300, 300});
  ui.h.Step();
  EXPECT_FALSE(es->lastReleaseWasOnUI()) << "released where no widget is";
}
