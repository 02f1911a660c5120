#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"

namespace eng {

class GameObject;
class Transform;

// A random value between two bounds (equal bounds: a constant).
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Colour by fraction of a particle's life, straight between keys.
struct ColorGradient {
  std::vector<std::pair<float, Color>> keys;  // (time 0..1, colour), sorted by time
  ColorGradient() = default;
  ColorGradient(Color a, Color b) : keys{{0.0f, a}, {1.0f, b}} {}
  Color Evaluate(float t) const;  // white when there are no keys
};

enum class ParticleShape : uint8_t {
  Circle,    // round drop or puff
  Square,    // small quad
  Splinter,  // thin long quad, turned with its rotation
  Spark,     // streak stretched along its velocity
  Ring,      // expanding shock ring
  Puff,      // soft-edged round cloud (smoke, dust)
  Blob,      // round and shaded, lit from the top left (fireballs)
};

enum class ParticlePreset : uint8_t {
  BloodDrops,      // red drops that fall
  ExplosionFlash,  // a bright burst that grows and fades fast
  ExplosionSmoke,  // grey puffs that rise, grow and fade
  Explosion,       // a fireball with its flash, smoke and sparks beside it on one object
  Splinters,       // wood chips that spin and fall
  MetalSparks,
  Dust,
  Confetti,
};

// Bursts and streams of simple particles in world space, drawn as soft
// shapes. Each frame's step is noted (with where the emitter stood) and
// simulated when something draws or asks about the particles, so a run that
// draws nothing (headless) does no particle work, and a picture taken later
// shows exactly what stepping every frame would have shown. Emission lasts `duration` (or forever when
// `loop`); IsAlive() is true while emitting or while particles remain.
class ParticleSystem : public Renderer {
  ENG_COMPONENT(ParticleSystem)

 public:
  struct Particle {
    Vector2 position, velocity;
    float age = 0, lifetime = 1;
    float size = 0.1f;
    float rotation = 0, angularVelocity = 0;  // degrees
    Color color = Color::white();
  };

  // Emission
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // emitted at once when playing starts
  int maxParticles = 1000;
  // Particles
  MinMax startLifetime{1};
  MinMax startSpeed{5};
  MinMax startSize{0.1f};
  MinMax startRotation{0};
  MinMax angularVelocity{0};
  Color startColor = Color::white();          // multiplied by the gradient
  std::vector<Color> startColors;             // when set, each particle picks one (instead of startColor)
  ColorGradient colorOverLifetime;            // empty: constant
  float endSizeMultiplier = 1;                // size scales linearly to this at the end of life
  Vector2 gravity{0, 0};                      // acceleration in world units/s²
  // A floor at this height: falling particles come to rest on it (a splash
  // lands instead of sinking through the ground). None to start with.
  float groundY = -std::numeric_limits<float>::infinity();
  float drag = 0;                             // velocity lost per second, as a fraction
  // Shape of the emitter: directions within `spread` degrees around
  // `direction` degrees (0 = +x, 90 = up), from a disc of `radius`.
  float direction = 90;
  float spread = 360;
  float radius = 0;
  ParticleShape particleShape = ParticleShape::Circle;
  bool useUnscaledTime = false;
  uint32_t randomSeed = 0;  // 0: taken from the instance id (deterministic per run)

  void Play(bool withChildren = true);
  // Stops emitting; particles already out live on unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits n particles now, whether playing or not.
  void Emit(int count);
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const;
  bool isEmitting() const;
  int particleCount() const;
  float time() const;
  const std::vector<Particle>& particles() const;

  void ApplyPreset(ParticlePreset preset);
  // A new object at `position` with a system set up from the preset (the
  // explosion adds children); it plays at once.
  static ParticleSystem* CreateEffect(ParticlePreset preset, Vector3 position, Transform* parent = nullptr);
  static const char* PresetName(ParticlePreset preset);

  // Advances by dt seconds now (Update notes its frames for later instead).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void Draw(Painter& p, const Camera& camera) override;
  bool WorldBounds(Rect& out) const override;

 private:
  // Where the emitter stood during a frame not yet simulated.
  struct PendingStep {
    float dt;
    Vector2 origin;
    float turn;
  };
  // Past this many noted frames (about a second) they are simulated: the
  // list then keeps one small buffer for the system's whole life instead of
  // growing to ten seconds' worth when nothing draws (a headless run).
  static constexpr size_t kMaxPending = 64;
  struct Place {
    Vector2 origin;
    float turn;
  };
  Place EmitterPlace() const;
  // Simulates the noted frames; observers call it first, so it is const.
  void CatchUp() const;
  void Step(float dt, Place at);
  float Random01();
  void SpawnOne(Place at);
  // Where the emitter stands costs a walk up the hierarchy: it is noted only
  // for frames that can emit (a stream, a loop, the burst after Play).
  bool EmitsInNextStep() const;
  std::vector<PendingStep> pending_;
  std::vector<PendingStep> stepping_;  // the noted frames being simulated (it and pending_ keep their room)
  bool burstNoted_ = false;  // a frame since the last Play is noted or simulated
  std::vector<Particle> particles_;
  float time_ = 0;
  float emitCarry_ = 0;
  uint32_t rng_ = 0;
  bool playing_ = false;
  bool burstDone_ = false;
};

}  // namespace eng
