#include "content/templates.h"

#include <cmath>

#include "content/art/stock.h"
#include "content/helpers.h"
#include "content/templates/parts.h"
#include "content/templates/registry.h"
#include "engine/audio/audioclip.h"
#include "engine/audio/audiosource.h"
#include "engine/core/gameobject.h"
#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "engine/render/linerenderer.h"
#include "engine/render/spriterenderer.h"
#include "game/level/physicslayers.h"
#include "game/props/bom.h"
#include "game/props/buttonpress.h"
#include "game/props/movingobstacle.h"
#include "game/props/rope2dcreator.h"
#include "game/props/ropeline.h"
#include "game/props/rotateobject.h"
#include "game/props/spawntarget.h"
#include "game/props/springpad.h"
#include "game/props/trapbutton.h"
#include "game/weapons/explosive.h"

using namespace eng;

namespace content {

namespace {

Sprite SwitchSprite() {
  if (Sprites::Has("switch")) return art::Get("switch");
  Sprite s = Sprite::FromShapes(
      "switch", {1, 0.4f},
      {Shape::RoundedBox({0.02f, 0, 0.96f, 0.16f}, 0.04f, Color::Hex(0x6d7680)).Outlined(kInk, 0.03f),
       Shape::Ellipse({0.5f, 0.17f}, {0.32f, 0.2f}, Paint::Radial({0.42f, 0.26f}, 0.3f, Color::Hex(0xff7a6b), Color::Hex(0xc9281b)))
           .Outlined(kInk, 0.03f)},
      {0.5f, 0.2f});
  Sprites::Register(s);
  return s;
}

Vector2 SizeOr(const templates::Entry& e, Vector2 fallback) { return e.size ? *e.size : fallback; }

// A file's world point in the prop's own space (its root sits on the
// entry's place, turned by its angle).
Vector2 Local(const templates::Entry& e, Vector2 world) {
  float a = -e.angle * 3.14159265f / 180;
  Vector2 d = world - e.pos;
  return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}

template <typename T>
T Param(const templates::Entry& e, const std::string& key, T fallback) {
  for (auto& [k, v] : e.params) {
    if (k != key) continue;
    if (auto* f = std::get_if<float>(&v)) return static_cast<T>(*f);
    if (auto* d = std::get_if<double>(&v)) return static_cast<T>(*d);
    if (auto* i = std::get_if<int32_t>(&v)) return static_cast<T>(*i);
    if (auto* l = std::get_if<int64_t>(&v)) return static_cast<T>(*l);
  }
  return fallback;
}

// A solid bar bullets bounce off and ragdolls are hurt against.
GameObject* Bar(const char* name, Transform* parent, Vector2 size) {
  auto* go = GameObject::Create(name, parent);
  go->SetTag("Wall");
  go->SetLayer(PhysicsLayers::Level);
  go->AddComponent<BoxCollider2D>(size);
  AddSprite(go, art::Get("wall_metal"), size, 2);
  return go;
}

GameObject* BuildBomb(const templates::Entry&) {
  Staging staging;
  auto* go = GameObject::Create("Bomb");
  AddSprite(go, art::Get("bomb"), {0.7f, 0.85f}, 3);
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetMass(1);
  rb->SetAngularDrag(1);
  go->AddComponent<CircleCollider2D>(0.32f)->SetSharedMaterial(PhysicsMaterial2D{0.6f, 0.1f});
  auto* bom = go->AddComponent<Bom>();
  bom->radius = 3.5f;
  bom->explosionEffect = Template("Effects/Explosion");
  bom->destroyVFXTemplate = Template("Effects/BoxBreak");
  auto* ex = go->AddComponent<Explosive>();
  ex->deathVFXTemplate = Template("Effects/Blood");
  go->AddComponent<AudioSource>();
  go->AddComponent<ImpactSound>()->clip = SoundBank::Get("grenade_bounce");
  PrepareBlastSounds();
  return go;
}

GameObject* BuildSwitch(const templates::Entry& e) {
  Staging staging;
  auto* go = GameObject::Create("Switch");
  Vector2 size = SizeOr(e, {1, 0.3f});
  AddSprite(go, SwitchSprite(), {size.x, size.y * 1.33f}, 2);
  go->AddComponent<BoxCollider2D>(size);
  go->AddComponent<ButtonPress>();
  return go;
}

void BindSwitch(GameObject* prop, const std::string& name, GameObject* target) {
  auto* press = prop->GetComponent<ButtonPress>();
  if (name == "bom") press->bom = target->GetComponent<Bom>();
  if (name == "remove") press->trapObject1 = target;
  if (name == "reveal") {
    press->trapObject2 = target;
    target->SetActive(false);  // waits hidden until the switch is touched
  }
}

// A metal plate on a sensor: a bullet through the sensor slides the plate
// to its pressed place (the first of `points`; else its own height down),
// dropping whatever stood on it.
GameObject* BuildTrapButton(const templates::Entry& e) {
  Staging staging;
  Vector2 size = SizeOr(e, {2, 0.3f});
  auto* root = GameObject::Create("TrapButton");
  auto* button = GameObject::Create("Button", root->transform());
  button->AddComponent<BoxCollider2D>(Vector2{size.x, size.y + 0.3f})->SetIsTrigger(true);
  Bar("Plate", button->transform(), size);
  auto* pressed = GameObject::Create("Pressed", root->transform());
  Vector2 at = e.points.empty() ? Vector2{0, -size.y} : Local(e, e.points[0]);
  pressed->transform()->SetLocalPosition({at.x, at.y, 0});
  auto* trap = button->AddComponent<TrapButton>();
  trap->pressedPosition = pressed->transform();
  trap->pressSpeed = 2;
  return root;
}

// A metal bar that shuttles through `points` (world units), starting where
// the entry puts it and heading for the second point first.
GameObject* BuildMovingObstacle(const templates::Entry& e) {
  Staging staging;
  auto* root = GameObject::Create("MovingObstacle");
  auto* ways = GameObject::Create("Ways", root->transform());
  for (size_t i = 0; i < e.points.size(); ++i) {
    Vector2 p = Local(e, e.points[i]);
    GameObject::Create("Point" + std::to_string(i), ways->transform())->transform()->SetLocalPosition({p.x, p.y, 0});
  }
  auto* block = Bar("Block", root->transform(), SizeOr(e, {2, 0.4f}));
  auto* mover = block->AddComponent<MovingObstacle>();
  mover->ways = ways;
  mover->speed = 2;
  return root;
}

GameObject* BuildRopeSegment(float radius) {
  Staging staging;
  auto* seg = GameObject::Create("RopeSegment");
  // A bullet or a blast through the rope breaks it where it hits.
  seg->SetTag("CanDestroyBox");
  auto* rb = seg->AddComponent<Rigidbody2D>();
  rb->SetMass(0.1f);
  rb->SetAngularDrag(2);
  seg->AddComponent<CircleCollider2D>(radius);
  seg->AddComponent<HingeJoint2D>();
  return seg;
}

// A rope hanging from the first of `points` to the second, holding there the
// object its "load" reference names.
GameObject* BuildRope(const templates::Entry& e) {
  Staging staging;
  auto* root = GameObject::Create("Rope");
  auto* line = root->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.07f;
  line->startColor = line->endColor = Color::Hex(0xc9a66b);
  line->sortingOrder = 4;
  auto* rope = root->AddComponent<Rope2DCreator>();
  rope->segmentsCount = std::clamp(Param<int32_t>(e, "Rope2DCreator.segmentsCount", 8), 2, 40);
  Vector2 a = e.points.size() > 0 ? Local(e, e.points[0]) : Vector2{0, 0};
  Vector2 last = e.points.size() > 1 ? Local(e, e.points[1]) : Vector2{0, -2};
  // Segments stop a step short of B: B lies one step past the far point, so
  // the last segment sits on it, where the load hangs.
  float n = static_cast<float>(rope->segmentsCount);
  Vector2 b = a + (last - a) * (n / (n - 1));
  auto end = [&](const char* name, Vector2 p) {
    auto* go = GameObject::Create(name, root->transform());
    go->transform()->SetLocalPosition({p.x, p.y, 0});
    return go->transform();
  };
  rope->pointA = end("A", a);
  rope->pointB = end("B", b);
  float step = (b - a).magnitude() / static_cast<float>(rope->segmentsCount);
  float radius = std::max(0.08f, step * 0.45f);
  rope->hingeTemplate = Prefab("RopeSegment", [radius] { return BuildRopeSegment(radius); });
  rope->Generate();
  root->AddComponent<RopeLine>();
  return root;
}

// The load hangs from the rope's last segment by a hinge on its own body
// (a ragdoll by its head).
void BindRope(GameObject* prop, const std::string& name, GameObject* target) {
  if (name != "load") return;
  auto* rope = prop->GetComponent<Rope2DCreator>();
  if (rope->segments.empty() || !rope->segments.back()) return;
  rope->trackedObject = target->transform();
  Rigidbody2D* body = nullptr;
  if (Transform* head = target->transform()->Find("Head")) body = head->gameObject()->GetComponent<Rigidbody2D>();
  if (!body) body = target->GetComponentInChildren<Rigidbody2D>();
  if (!body) return;
  auto* hinge = body->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(rope->segments.back()->gameObject()->GetComponent<Rigidbody2D>());
}

GameObject* BuildSpinner(const templates::Entry& e) {
  Staging staging;
  auto* bar = Bar("Spinner", nullptr, SizeOr(e, {3, 0.3f}));
  bar->AddComponent<RotateObject>();
  return bar;
}

GameObject* BuildSpawner(const templates::Entry&) {
  Staging staging;
  auto* go = GameObject::Create("Spawner");
  auto* point = GameObject::Create("SpawnPoint", go->transform());
  auto* spawner = go->AddComponent<SpawnTarget>();
  spawner->enemyTemplate = Template("Enemy");
  spawner->spawnPoint = point->transform();
  return go;
}

Sprite SpringPadSprite() {
  if (Sprites::Has("spring_pad")) return art::Get("spring_pad");
  std::vector<Shape> pad;
  // Two coil springs between a steel base and the orange plate bodies land on.
  for (float x : {0.27f, 0.73f}) {
    std::vector<Vector2> coil;
    for (int i = 0; i <= 6; ++i) coil.push_back({x + (i % 2 ? 0.1f : -0.1f), 0.1f + 0.19f * static_cast<float>(i) / 6});
    pad.push_back(Shape::Line(coil, 0.07f, kInk));
    pad.push_back(Shape::Line(coil, 0.04f, Color::Hex(0xb9c2cc)));
  }
  pad.push_back(Shape::RoundedBox({0.04f, 0, 0.92f, 0.11f}, 0.04f, Color::Hex(0x4f545c)).Outlined(kInk, 0.03f));
  pad.push_back(Shape::RoundedBox({0, 0.28f, 1, 0.12f}, 0.05f,
                                  Paint::Linear({0, 0.28f}, Color::Hex(0xd97a1e), {0, 0.4f}, Color::Hex(0xffc36b)))
                    .Outlined(kInk, 0.03f));
  Sprite s = Sprite::FromShapes("spring_pad", {1, 0.4f}, std::move(pad), {0.5f, 0});
  Sprites::Register(s);
  return s;
}

// A block whose top throws bodies up; the picture stands on its bottom edge
// so the squash keeps it on the floor.
GameObject* BuildSpringPad(const templates::Entry& e) {
  Staging staging;
  Vector2 size = SizeOr(e, {1.2f, 0.4f});
  auto* go = GameObject::Create("SpringPad");
  go->SetLayer(PhysicsLayers::Level);
  go->AddComponent<BoxCollider2D>(size)->SetSharedMaterial(PhysicsMaterial2D{0.4f, 0});
  auto* look = GameObject::Create("Look", go->transform());
  look->transform()->SetLocalPosition({0, -size.y / 2, 0});
  AddSprite(look, SpringPadSprite(), size, 2);
  go->AddComponent<SpringPad>()->look = look->AddComponent<Animator>();
  return go;
}

}  // namespace

void RegisterPropTemplates() {
  templates::Register({"Bomb", BuildBomb});
  templates::Register({"Switch", BuildSwitch, {"bom", "remove", "reveal"}, BindSwitch});
  templates::Register({"TrapButton", BuildTrapButton});
  templates::Register({"MovingObstacle", BuildMovingObstacle});
  templates::Register({"Rope", BuildRope, {"load"}, BindRope});
  templates::Register({"Spinner", BuildSpinner});
  templates::Register({"Spawner", BuildSpawner});
  templates::Register({"SpringPad", BuildSpringPad});
}

}  // namespace content
