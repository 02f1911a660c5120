/*
 * Simulates and draws 2D particles. Update does not move anything: it notes the frame's time step
 * and the emitter's place in pending_, and CatchUp later replays those notes through Step.
 * Whatever reads or changes the particles or the clock catches up first, so callers see the state
 * as if each frame had been stepped at once. Presets only fill in settings; Play starts the clock,
 * and Draw turns each live particle into a mesh, a line or a ring.
 */
#include "engine/render/particlesystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/time/time.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Visits the systems GetComponentsInChildren would list, in its order,
// without building the list: every effect made plays its hierarchy. Stops at
// the first for which `fn` answers true, and says whether one did.
template <typename Fn>
bool AnyInChildren(const GameObject* go, Fn&& fn) {
  // An inactive object hides its whole subtree, so group calls such as Play and Stop do not reach
  // systems below it.
  if (!go->activeInHierarchy()) return false;
  for (auto& c : go->components())
    if (auto* ps = ComponentCast<ParticleSystem>(c.get()); ps && fn(ps)) return true;
  for (Transform* child : go->transform()->children())
    if (AnyInChildren(child->gameObject(), fn)) return true;
  return false;
}

// Every system a preset sets up draws on "Effects": its id is looked up by
// name once, and again only after the layer list is redefined. An unknown
// name goes through SetSortingLayerName each time, which says so.
void UseEffectsLayer(Renderer& r) {
  static constexpr const char* kLayer = "Effects";
  static unsigned seen = 0;
  static int id = -1;
  // A negative id also forces a new lookup, so a layer name that was unknown is tried again on the
  // next call.
  if (id < 0 || seen != SortingLayer::generation()) {
    seen = SortingLayer::generation();
    id = SortingLayer::Exists(kLayer) ? SortingLayer::NameToID(kLayer) : -1;
  }
  if (id < 0) r.SetSortingLayerName(kLayer);
  else r.sortingLayerID = id;
}

// Unit shapes shared by every system; edges stay soft at any size because
// the soft rim is measured in pixels.
const Mesh& UnitCircle() {
  // Built on the first call and then kept. The diameter is 1, so scaling by a particle's size
  // makes it that many world units across.
  static Mesh m = [] {
    Mesh out;
    MeshBuilder b(out, 120);
    b.FillEllipse({0, 0}, {0.5f, 0.5f}, Color::white());
    return out;
  }();
  return m;
}
const Mesh& UnitPuff() {
  static Mesh m = [] {
    Mesh out;
    // No soft rim here: the gradient already fades to zero alpha at the edge.
    MeshBuilder b(out, 120, false);
    b.FillEllipse({0, 0}, {0.5f, 0.5f}, Paint::Radial({0, 0}, 0.5f, Color::white(), Color::white().WithAlpha(0)));
    return out;
  }();
  return m;
}
const Mesh& UnitBlob() {
  static Mesh m = [] {
    Mesh out;
    MeshBuilder b(out, 120);
    // The gradient's centre lies off the middle, so one side looks lit. This is why Draw keeps
    // blobs unrotated.
    b.FillEllipse({0, 0}, {0.5f, 0.5f}, Paint::Radial({-0.14f, 0.14f}, 0.64f, Color::white(), Color{0.72f, 0.6f, 0.55f, 1}));
    return out;
  }();
  return m;
}
const Mesh& UnitSquare() {
  static Mesh m = [] {
    Mesh out;
    MeshBuilder b(out, 40);
    b.FillPolygon(b.RectContour({-0.5f, -0.5f, 1, 1}), Color::white());
    return out;
  }();
  return m;
}
}  // namespace

// Keys must be in ascending time order, since nothing sorts them here. Before the first key and
// after the last, the end colours hold. With keys at 0, 0.7 and 1, t = 0.35 falls in the first
// span with u = 0.5, an even mix of its two colours.
Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      float u = span > 0 ? (t - keys[i - 1].first) / span : 1;
      return Color::Lerp(keys[i - 1].second, keys[i].second, u);
    }
  }
  return keys.back().second;
}

// A xorshift generator, seeded on the first draw. Zero would stay zero for good, so it serves as
// the "not seeded" mark and a zero seed is replaced by 1. Changing randomSeed has no effect while
// rng_ is non-zero.
float ParticleSystem::Random01() {
  if (rng_ == 0) {
    uint32_t seed = randomSeed ? randomSeed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 12345u;
    rng_ = seed ? seed : 1;
  }
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

ParticleSystem::Place ParticleSystem::EmitterPlace() const {
  if (!transform()) return {{0, 0}, 0};
  Vector3 p = transform()->position();
  return {{p.x, p.y}, transform()->eulerAngles().z};
}

// Adds one particle, or nothing once maxParticles is reached. The order of the random draws
// matters: swapping two of them changes what a given seed produces.
void ParticleSystem::SpawnOne(Place at) {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  auto pick = [&](MinMax m) { return Lerp(m.min, m.max, Random01()); };
  Vector2 origin = at.origin;
  // The spread is centred on the direction: 90 with a spread of 70 gives angles from 55 to 125
  // degrees, before the emitter's own turn is added.
  float ang = (direction + at.turn + (Random01() - 0.5f) * spread) * kPi / 180.0f;
  Particle p;
  Vector2 dir{std::cos(ang), std::sin(ang)};
  // The square root spreads particles evenly over the disc's area. A draw of 0.25 lands at half
  // the radius, which encloses a quarter of the area; without the root they would crowd the
  // centre.
  float r = radius * std::sqrt(Random01());
  float ra = Random01() * 2 * kPi;
  p.position = Vector2{origin.x, origin.y} + Vector2{std::cos(ra), std::sin(ra)} * r;
  p.velocity = dir * pick(startSpeed);
  // The floor keeps the lifetime above zero, because Draw divides by it.
  p.lifetime = std::max(0.01f, pick(startLifetime));
  p.size = pick(startSize);
  p.rotation = pick(startRotation);
  p.angularVelocity = pick(angularVelocity);
  if (!startColors.empty()) {
    // With 5 colours a draw of 0.5 gives 2.5, so index 2; the min holds the index to the last
    // colour.
    size_t i = std::min(startColors.size() - 1, static_cast<size_t>(Random01() * static_cast<float>(startColors.size())));
    p.color = startColors[i];
  } else {
    p.color = startColor;
  }
  particles_.push_back(p);
}

// Works on a stopped system too. Catching up first keeps steps noted earlier from ageing or moving
// the new particles.
void ParticleSystem::Emit(int count) {
  CatchUp();
  Place at = EmitterPlace();
  for (int i = 0; i < count; ++i) SpawnOne(at);
}

// Replays the noted steps oldest first, each with its own time step and emitter place. It is const
// because the const queries need it.
void ParticleSystem::CatchUp() const {
  if (pending_.empty()) return;
  // Never a truly const object: components live in their game objects.
  auto* self = const_cast<ParticleSystem*>(this);
  // Out of pending_ first, so a step that asks for the particles finds
  // nothing left to catch up on; a step only simulates, so it never notes more.
  self->stepping_.swap(self->pending_);
  for (const PendingStep& s : self->stepping_) self->Step(s.dt, {s.origin, s.turn});
  // Clearing keeps the storage, so the two swapped lists can go on reusing their memory.
  self->stepping_.clear();
}

// A noted step may be the one that ends a system that does not loop, so playing_ is out of date
// until the notes are replayed.
bool ParticleSystem::isPlaying() const {
  CatchUp();
  return playing_;
}
bool ParticleSystem::isEmitting() const { return isPlaying(); }
int ParticleSystem::particleCount() const { return static_cast<int>(particles().size()); }
float ParticleSystem::time() const {
  CatchUp();
  return time_;
}
// The reference is to the live list: a later spawn, step or clear can invalidate references to its
// elements.
const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
  CatchUp();
  return particles_;
}

// Restarts the clock and re-arms the burst, but leaves live particles in place and the random
// sequence running on. Catching up first lets the old notes play out under the old state instead
// of using up the new burst.
void ParticleSystem::Play(bool withChildren) {
  CatchUp();
  playing_ = true;
  burstNoted_ = false;
  time_ = 0;
  emitCarry_ = 0;
  burstDone_ = false;
  if (withChildren && gameObject())
    AnyInChildren(gameObject(), [this](ParticleSystem* c) {
      // The walk already visits the whole subtree, so each system is asked to play alone;
      // answering false keeps the walk going.
      if (c != this) c->Play(false);
      return false;
    });
}

// Without `clear`, live particles keep moving until their lifetimes run out; only emission ends.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  CatchUp();
  playing_ = false;
  if (clear) particles_.clear();
  if (withChildren && gameObject())
    AnyInChildren(gameObject(), [this, clear](ParticleSystem* c) {
      if (c != this) c->Stop(false, clear);
      return false;
    });
}

// Does not stop the system: one that is playing goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
  CatchUp();
  particles_.clear();
  if (withChildren && gameObject())
    AnyInChildren(gameObject(), [this](ParticleSystem* c) {
      if (c != this) c->Clear(false);
      return false;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  CatchUp();
  if (playing_ || !particles_.empty()) return true;
  return withChildren && gameObject() &&
         AnyInChildren(gameObject(), [this](const ParticleSystem* c) { return c != this && c->IsAlive(false); });
}

// Steps at once, after any steps already noted, so time stays in order.
void ParticleSystem::Simulate(float dt) {
  CatchUp();
  Step(dt, EmitterPlace());
}

// Emits first, then moves everything, so new particles are aged and moved by the full step in
// which they appear.
void ParticleSystem::Step(float dt, Place at) {
  if (dt < 0) dt = 0;
  if (playing_) {
    if (!burstDone_) {
      burstDone_ = true;
      for (int i = 0; i < burstCount; ++i) SpawnOne(at);
    }
    float before = time_;
    time_ += dt;
    // A system that does not loop emits only for the part of the step inside its duration: at time
    // 0.08 with duration 0.1, a step of 0.05 counts as 0.02.
    float emitFor = loop ? dt : std::max(0.0f, std::min(time_, duration) - before);
    emitCarry_ += rateOverTime * emitFor;
    // The fraction is carried over so slow rates still emit: a rate of 10 over 0.25 s gives 2.5,
    // so 2 spawn now and 0.5 waits.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) SpawnOne(at);
    if (time_ >= duration) {
      if (loop) {
        // Keeps the overshoot: 1.1 s with a duration of 1 becomes 0.1. A zero duration must not
        // reach fmod. The re-armed burst fires in the next step, and a step spanning several
        // cycles still re-arms just one.
        time_ = duration > 0 ? std::fmod(time_, duration) : 0;
        burstDone_ = false;
      } else {
        playing_ = false;
      }
    }
  }
  // Clamped so that strong drag in a long step stops a particle instead of reversing it: drag 4
  // over 0.3 s would otherwise give -0.2.
  float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    // Tests the lower edge, using the starting size without endSizeMultiplier. A rising particle
    // is let through, so one emitted below the ground can come up.
    if (p.position.y - p.size * 0.5f < groundY && p.velocity.y <= 0) {
      p.position.y = groundY + p.size * 0.5f;
      p.velocity = {0, 0};
      p.angularVelocity = 0;
    }
  }
  // The survivors keep their order, so older particles are still drawn beneath newer ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

// Tells Update whether the coming step may need the emitter's place. A one-shot burst needs it
// only in the first step noted after Play; a loop can burst again, and a stream can emit at any
// step.
bool ParticleSystem::EmitsInNextStep() const {
  // Stopped stays stopped until Play, which catches up first.
  return playing_ && (loop || rateOverTime > 0 || !burstNoted_);
}

void ParticleSystem::Update() {
  if (!playing_ && particles_.empty() && pending_.empty()) return;  // nothing out, nothing to come
  // The place is read now because the emitter may have moved by the time the step is replayed.
  Place at = EmitsInNextStep() ? EmitterPlace() : Place{{0, 0}, 0};
  // Must follow the choice of place: set earlier, it would make a one-shot burst spawn at (0, 0).
  burstNoted_ = burstNoted_ || playing_;
  // Tested on each call because CatchUp swaps in the other list, which starts with no storage.
  if (pending_.capacity() == 0) pending_.reserve(kMaxPending);
  pending_.push_back({useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime, at.origin, at.turn});
  // Bounds the list when nobody asks for the particles for a long time.
  if (pending_.size() >= kMaxPending) CatchUp();
}

bool ParticleSystem::WorldBounds(Rect& out) const {
  CatchUp();
  if (particles_.empty()) {
    out = {1e30f, 1e30f, 0, 0};  // nothing to draw anywhere
    return true;
  }
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, big = 0;
  for (const Particle& p : particles_) {
    x0 = std::min(x0, p.position.x);
    y0 = std::min(y0, p.position.y);
    x1 = std::max(x1, p.position.x);
    y1 = std::max(y1, p.position.y);
    // The largest margin found is used on all sides. It allows for growth over the lifetime and
    // for a spark's tail: size 0.2, end multiplier 2 and speed 4 give 0.4 + 0.2 = 0.6.
    big = std::max(big, p.size * std::max(1.0f, endSizeMultiplier) + p.velocity.magnitude() * 0.05f);
  }
  out = {x0 - big, y0 - big, x1 - x0 + 2 * big, y1 - y0 + 2 * big};
  return true;
}

void ParticleSystem::Draw(Painter& painter, const Camera&) {
  CatchUp();
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c = p.color * colorOverLifetime.Evaluate(t);
    // Skips particles too faint to see before any transform or mesh work is spent on them.
    if (c.a <= 0.003f) continue;
    float size = p.size * Lerp(1, endSizeMultiplier, t);
    if (size <= 0) continue;
    switch (particleShape) {
      case ParticleShape::Circle:
      case ParticleShape::Puff:
      case ParticleShape::Blob:
        painter.PushTransform(Affine2::TRS(p.position, 0, {size, size}));
        painter.DrawMesh(particleShape == ParticleShape::Puff ? UnitPuff()
                         : particleShape == ParticleShape::Blob ? UnitBlob()
                                                                : UnitCircle(),
                         c);
        painter.PopTransform();
        break;
      case ParticleShape::Square:
      case ParticleShape::Splinter: {
        Vector2 s = particleShape == ParticleShape::Square ? Vector2{size, size} : Vector2{size, size * 0.28f};
        painter.PushTransform(Affine2::TRS(p.position, p.rotation, s));
        painter.DrawMesh(UnitSquare(), c);
        painter.PopTransform();
        break;
      }
      // A streak trailing behind the motion, with its head at the particle's position. Size 0.2 at
      // speed 10 gives a length of 0.55. A particle almost at rest has no usable direction, so it
      // points along +x instead of dividing by zero.
      case ParticleShape::Spark: {
        Vector2 v = p.velocity;
        float speed = v.magnitude();
        Vector2 dir = speed > 1e-4f ? v / speed : Vector2{1, 0};
        float len = size + speed * 0.035f;
        Vector2 pts[2] = {p.position - dir * len, p.position};
        painter.Polyline(pts, size * 0.1f, size * 0.3f, c.WithAlpha(0), c, false, true);
        break;
      }
      case ParticleShape::Ring:
        painter.StrokeCircle(p.position, size / 2, std::max(0.02f, size * 0.06f), c);
        break;
    }
  }
}

// ---- presets ---------------------------------------------------------------------

const char* ParticleSystem::PresetName(ParticlePreset preset) {
  switch (preset) {
    case ParticlePreset::BloodDrops: return "BloodDrops";
    case ParticlePreset::ExplosionFlash: return "ExplosionFlash";
    case ParticlePreset::ExplosionSmoke: return "ExplosionSmoke";
    case ParticlePreset::Explosion: return "Explosion";
    case ParticlePreset::Splinters: return "Splinters";
    case ParticlePreset::MetalSparks: return "MetalSparks";
    case ParticlePreset::Dust: return "Dust";
    case ParticlePreset::Confetti: return "Confetti";
  }
  return "Particles";
}

// Overwrites the look and emission settings but leaves live particles, the clock, groundY,
// playOnAwake and randomSeed alone. burstCount and particleShape get no default here, so each case
// has to set both.
void ParticleSystem::ApplyPreset(ParticlePreset preset) {
  // Start from the defaults, then: one burst, no stream, effects layer.
  startLifetime = MinMax{1};
  startSpeed = MinMax{5};
  startSize = MinMax{0.1f};
  startRotation = MinMax{0};
  angularVelocity = MinMax{0};
  startColor = Color::white();
  startColors.clear();
  colorOverLifetime = {};
  endSizeMultiplier = 1;
  gravity = {0, 0};
  drag = 0;
  radius = 0;
  maxParticles = 1000;
  sortingOrder = 0;
  loop = false;
  rateOverTime = 0;
  // Emission ends after a tenth of a second, while the particles live out their own lifetimes.
  duration = 0.1f;
  spread = 360;
  direction = 90;
  UseEffectsLayer(*this);
  switch (preset) {
    case ParticlePreset::BloodDrops:
      burstCount = 18;
      startLifetime = {0.45f, 0.9f};
      startSpeed = {1.5f, 5.5f};
      startSize = {0.07f, 0.17f};
      gravity = {0, -9.81f};
      endSizeMultiplier = 0.6f;
      colorOverLifetime.keys = {{0, Color::Hex(0xc41414)}, {0.7f, Color::Hex(0x9e0b0b)}, {1, Color::Hex(0x7a0606, 0)}};
      particleShape = ParticleShape::Circle;
      break;
    case ParticlePreset::ExplosionFlash:
      // A soft glow that swells past the blast radius and fades fast.
      burstCount = 1;
      startLifetime = 0.22f;
      startSpeed = 0;
      startSize = 4.0f;
      endSizeMultiplier = 2.6f;
      colorOverLifetime.keys = {{0, Color::Hex(0xfff6c8, 0.95f)}, {0.4f, Color::Hex(0xffc45a, 0.55f)}, {1, Color::Hex(0xff8a2a, 0)}};
      particleShape = ParticleShape::Puff;
      sortingOrder = 3;
      break;
    case ParticlePreset::ExplosionSmoke:
      burstCount = 16;
      startLifetime = {0.8f, 1.6f};
      startSpeed = {0.6f, 3.2f};
      startSize = {0.9f, 1.7f};
      endSizeMultiplier = 2.4f;
      gravity = {0, 1.2f};
      drag = 1.6f;
      radius = 0.5f;
      // Starts fully transparent and reaches 0.9 alpha at 12% of the lifetime, so the smoke fades
      // in rather than popping up.
      colorOverLifetime.keys = {{0, Color::Hex(0x3f3a36, 0)}, {0.12f, Color::Hex(0x4a4440, 0.9f)}, {0.5f, Color::Hex(0x6d6966, 0.6f)},
                                {1, Color::Hex(0x9a9794, 0)}};
      particleShape = ParticleShape::Puff;
      sortingOrder = 1;
      break;
    case ParticlePreset::Explosion:
      // A cartoon fireball: hot puffs thrown out and slowed, then a glow,
      // smoke and sparks.
      burstCount = 12;
      startLifetime = {0.25f, 0.5f};
      startSpeed = {1, 4.5f};
      startSize = {0.7f, 1.4f};
      endSizeMultiplier = 1.9f;
      drag = 4;
      radius = 0.3f;
      colorOverLifetime.keys = {{0, Color::Hex(0xfffbe6)}, {0.25f, Color::Hex(0xffe066)}, {0.6f, Color::Hex(0xff8a2a, 0.9f)},
                                {1, Color::Hex(0x8a2a10, 0)}};
      particleShape = ParticleShape::Blob;
      sortingOrder = 2;
      // Beside it on the same object (they all sit at its centre): a blast
      // makes one object instead of four, and a chain makes thirty blasts.
      if (gameObject() && gameObject()->GetComponents<ParticleSystem>().size() == 1) {
        for (ParticlePreset child : {ParticlePreset::ExplosionFlash, ParticlePreset::ExplosionSmoke, ParticlePreset::MetalSparks}) {
          auto* ps = gameObject()->AddComponent<ParticleSystem>();
          ps->ApplyPreset(child);
          if (child == ParticlePreset::MetalSparks) {
            // These must come after ApplyPreset, which would overwrite them.
            ps->burstCount = 22;
            ps->startSpeed = {5, 12};
          }
        }
      }
      break;
    case ParticlePreset::Splinters:
      burstCount = 14;
      startLifetime = {0.6f, 1.2f};
      startSpeed = {2, 6.5f};
      startSize = {0.14f, 0.34f};
      startRotation = {0, 360};
      angularVelocity = {-720, 720};
      gravity = {0, -9.81f};
      radius = 0.3f;
      colorOverLifetime.keys = {{0, Color::Hex(0xc08a4e)}, {0.75f, Color::Hex(0x9c6a36)}, {1, Color::Hex(0x8a5a2b, 0)}};
      particleShape = ParticleShape::Splinter;
      break;
    case ParticlePreset::MetalSparks:
      burstCount = 16;
      startLifetime = {0.2f, 0.45f};
      startSpeed = {4, 9};
      startSize = {0.12f, 0.22f};
      gravity = {0, -6};
      colorOverLifetime.keys = {{0, Color::Hex(0xfff3b0)}, {0.5f, Color::Hex(0xffb43c)}, {1, Color::Hex(0xff5a14, 0)}};
      particleShape = ParticleShape::Spark;
      sortingOrder = 3;
      break;
    case ParticlePreset::Dust:
      burstCount = 8;
      startLifetime = {0.5f, 1.0f};
      startSpeed = {0.3f, 1.2f};
      startSize = {0.3f, 0.6f};
      endSizeMultiplier = 1.8f;
      spread = 160;
      colorOverLifetime.keys = {{0, Color::Hex(0xcfc3ac, 0.7f)}, {1, Color::Hex(0xcfc3ac, 0)}};
      particleShape = ParticleShape::Puff;
      break;
    case ParticlePreset::Confetti:
      burstCount = 70;
      startLifetime = {1.6f, 2.6f};
      startSpeed = {5, 11};
      spread = 70;
      startSize = {0.14f, 0.24f};
      startRotation = {0, 360};
      angularVelocity = {-540, 540};
      gravity = {0, -6};
      drag = 0.9f;
      startColors = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3bceac), Color::Hex(0x4d9de0),
                     Color::Hex(0xa66cff)};
      // White leaves the picked start colour unchanged, as Draw multiplies the two; only the alpha
      // falls, over the last fifth of the lifetime.
      colorOverLifetime.keys = {{0, Color::white()}, {0.8f, Color::white()}, {1, Color::white().WithAlpha(0)}};
      particleShape = ParticleShape::Square;
      break;
  }
}

// The position is set before Play so the first noted step bursts in the right place. Play(true)
// also starts the systems that a preset added to the same object, though under an inactive parent
// only the returned one starts.
ParticleSystem* ParticleSystem::CreateEffect(ParticlePreset preset, Vector3 position, Transform* parent) {
  GameObject* go = GameObject::Create(PresetName(preset), parent);
  go->transform()->SetPosition(position);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->ApplyPreset(preset);
  ps->Play(true);
  return ps;
}

// Reading particleCount or isAlive through reflection also replays the noted steps.
ENG_REGISTER(Engine, "eng", ParticleSystem, eng::Behaviour) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Property("particleCount", [](const ParticleSystem& p) { return static_cast<int32_t>(p.particleCount()); })
      .Property("isAlive", [](const ParticleSystem& p) { return p.IsAlive(); });
}

}  // namespace eng
