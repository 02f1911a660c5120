// The cost of the physics layer over bare Box2D: the battle scene (6 ragdolls
// of 10 bodies and 9 hinges, 40 boxes, 20 walls, 10 bullets) stepped 1,000
// times through the engine, with every contact dispatched to listening
// components, and the same world built and stepped with Box2D alone.
// Target: the engine's step within 1.15 times the bare step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/mathf.h"
#include "engine/testing/harness.h"
#include "game/level/physicslayers.h"
#include "tests/helpers/physics_scene.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;

struct BareWorld {
  b2World world{b2Vec2(0, -9.81f)};
  int bodies = 0;
};

uint16 Category(int layer) { return static_cast<uint16>(1u << layer); }
uint16 Mask(int layer) { return static_cast<uint16>(Physics2D::GetLayerCollisionMask(layer) & 0xffff); }

void DirectMass(b2Body* b, float m) {
  b2MassData md;
  b->GetMassData(&md);
  float c2 = b2Dot(md.center, md.center);
  float central = (md.I - md.mass * c2) * (m / md.mass);
  md.I = central + m * c2;
  md.mass = m;
  b->SetMassData(&md);
}

b2Fixture* AddFixture(b2Body* b, const b2Shape& s, int layer, float friction = 0.4f, float restitution = 0,
                      bool sensor = false) {
  b2FixtureDef fd;
  fd.shape = &s;
  fd.density = 1;
  fd.friction = friction;
  fd.restitution = restitution;
  fd.isSensor = sensor;
  fd.filter.categoryBits = Category(layer);
  fd.filter.maskBits = Mask(layer);
  return b->CreateFixture(&fd);
}

// A dynamic body as the engine makes one when its Rigidbody2D wakes: no
// shapes yet, mass 1.
b2Body* Dynamic(b2World& w, b2Vec2 p) {
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position = p;
  b2Body* b = w.CreateBody(&bd);
  b->SetAngularDamping(0.05f);
  b->ResetMassData();
  DirectMass(b, 1);
  return b;
}

// The battle scene with Box2D alone: the same shapes, masses, joints and
// filters, made in the order the engine makes them (bodies as components
// wake; then, at the first step, static bodies and shapes in the order the
// colliders were added, masses, joints), so that both worlds run the very
// same simulation.
void BuildBare(BareWorld& bw) {
  using namespace physics_scene;
  b2World& w = bw.world;
  b2BodyDef ground;
  w.CreateBody(&ground);  // the engine's anchor for joints to the world
  struct Pending {
    b2Body* body;
    int layer;
    bool circle;
    float w, h, friction, restitution;
    bool sensor;
  };
  std::vector<Pending> shapes;
  struct Hinge {
    b2Body *a, *b;
    b2Vec2 anchor;
    float lo, hi;
  };
  std::vector<Hinge> hinges;
  for (const WallSpec& s : Walls()) shapes.push_back({nullptr, PhysicsLayers::Level, false, s.w, s.h, 0.4f, 0, false});
  std::vector<b2Vec2> wallAt;
  for (const WallSpec& s : Walls()) wallAt.emplace_back(s.x, s.y);
  for (int r = 0; r < 6; ++r) {
    Vector2 o = RagdollOrigin(r);
    std::vector<b2Body*> parts;
    for (const PartSpec& p : RagdollParts()) {
      b2Vec2 at(o.x + p.x, o.y + p.y);
      b2Body* b = Dynamic(w, at);
      shapes.push_back({b, PhysicsLayers::Ragdoll, p.circle, p.w, p.h, 0.4f, 0, false});
      if (p.parent >= 0) {
        // Worked out as the engine does: through the part's transform, then its root's.
        b2Vec2 anchor(((p.ax - p.x) + p.x) + o.x, ((p.ay - p.y) + p.y) + o.y);
        hinges.push_back({parts[static_cast<size_t>(p.parent)], b, anchor, p.lo, p.hi});
      }
      parts.push_back(b);
      ++bw.bodies;
    }
  }
  for (int i = 0; i < 40; ++i) {
    Vector2 at = BoxPosition(i);
    shapes.push_back({Dynamic(w, b2Vec2(at.x, at.y)), Layers::Default, false, BoxSize(i), BoxSize(i), 0.4f, 0, false});
    ++bw.bodies;
  }
  for (int i = 0; i < 10; ++i) {
    Vector2 at = BulletPosition(i);
    b2Body* b = Dynamic(w, b2Vec2(at.x, at.y));
    b->SetGravityScale(0);
    b->SetFixedRotation(true);
    b->ResetMassData();
    DirectMass(b, 1);
    b->SetBullet(true);
    Vector2 v = BulletVelocity(i);
    b->SetLinearVelocity(b2Vec2(v.x, v.y));
    shapes.push_back({b, PhysicsLayers::BulletSolid, true, kBulletRadius, 0, 0, 1, false});
    shapes.push_back({b, PhysicsLayers::BulletTrigger, true, kBulletRadius * 1.5f, 0, 0.4f, 0, true});
    ++bw.bodies;
  }
  size_t wall = 0;
  for (Pending& p : shapes) {
    if (!p.body) {
      b2BodyDef bd;
      bd.position = wallAt[wall++];
      p.body = w.CreateBody(&bd);
    }
    if (p.circle) {
      b2CircleShape c;
      c.m_radius = p.w;
      AddFixture(p.body, c, p.layer, p.friction, p.restitution, p.sensor);
    } else {
      b2PolygonShape box;
      box.SetAsBox(p.w / 2, p.h / 2);
      AddFixture(p.body, box, p.layer, p.friction, p.restitution, p.sensor);
    }
  }
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) {
      b->ResetMassData();
      DirectMass(b, 1);
    }
  for (const Hinge& h : hinges) {
    b2RevoluteJointDef jd;
    jd.bodyA = h.a;
    jd.bodyB = h.b;
    jd.localAnchorA = h.anchor - h.a->GetPosition();
    jd.localAnchorB = h.anchor - h.b->GetPosition();
    jd.referenceAngle = 0;
    jd.enableLimit = true;
    jd.lowerAngle = h.lo * Mathf::Deg2Rad;
    jd.upperAngle = h.hi * Mathf::Deg2Rad;
    w.CreateJoint(&jd);
  }
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Every dynamic body's position after the run, in the order they were made.
std::vector<b2Vec2> engineEnd, bareEnd;

// Seconds per step.
double EngineRun() {
  eng::testing::Harness h(kDt);
  physics_scene::Battle battle = physics_scene::BuildBattle();
  Physics2D::SyncTransforms();  // colliders and joints built before the clock starts
  auto t0 = Clock::now();
  for (int i = 0; i < kSteps; ++i) Physics2D::Simulate(kDt);
  double t = Seconds(Clock::now() - t0) / kSteps;
  engineEnd.clear();
  for (auto& rb : battle.bodies) engineEnd.emplace_back(rb->position().x, rb->position().y);
  return t;
}

double BareRun() {
  eng::testing::Harness h(kDt);
  PhysicsLayers::Install();  // the masks below are the game's matrix
  auto bw = std::make_unique<BareWorld>();
  BuildBare(*bw);
  auto t0 = Clock::now();
  for (int i = 0; i < kSteps; ++i) bw->world.Step(kDt, 8, 3);
  double t = Seconds(Clock::now() - t0) / kSteps;
  bareEnd.clear();
  for (b2Body* b = bw->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) bareEnd.push_back(b->GetPosition());
  std::reverse(bareEnd.begin(), bareEnd.end());  // Box2D lists the newest first
  return t;
}

// 1 when both worlds ended with every body at the same bits: the engine
// steps the same simulation, it only adds its own work around it.
double SameTrajectory() {
  if (engineEnd.size() != bareEnd.size() || engineEnd.empty()) return 0;
  for (size_t i = 0; i < engineEnd.size(); ++i)
    if (engineEnd[i].x != bareEnd[i].x || engineEnd[i].y != bareEnd[i].y) return 0;
  return 1;
}

// Whole frames of the frame loop (fixed update, physics, contacts, update),
// for the record: what a frame of this scene costs beyond the step itself.
double FrameRun() {
  eng::testing::Harness h(kDt);
  physics_scene::BuildBattle();
  h.Step();
  auto t0 = Clock::now();
  h.Step(kSteps);
  return Seconds(Clock::now() - t0) / kSteps;
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
  double best = 1e9;
  for (auto _ : state) {
    double t = EngineRun();
    best = std::min(best, t);
    state.SetIterationTime(t * kSteps);
  }
  state.counters["us_per_step"] = best * 1e6;
}

void BM_PhysicsStep_BareBox2D(benchmark::State& state) {
  double best = 1e9;
  for (auto _ : state) {
    double t = BareRun();
    best = std::min(best, t);
    state.SetIterationTime(t * kSteps);
  }
  state.counters["us_per_step"] = best * 1e6;
}

void BM_PhysicsFrame_Engine(benchmark::State& state) {
  double best = 1e9;
  for (auto _ : state) {
    double t = FrameRun();
    best = std::min(best, t);
    state.SetIterationTime(t * kSteps);
  }
  state.counters["us_per_frame"] = best * 1e6;
}

// Both worlds side by side, stepped in turn one step at a time (which goes
// first alternates), so that both see the same machine load at the same
// moment; the ratio is of the summed step times.
void BM_PhysicsStep_Ratio(benchmark::State& state) {
  double engine = 0, bare = 0;
  double same = 1;
  for (auto _ : state) {
    eng::testing::Harness h(kDt);
    physics_scene::Battle battle = physics_scene::BuildBattle();
    Physics2D::SyncTransforms();
    auto bw = std::make_unique<BareWorld>();
    BuildBare(*bw);
    double e = 0, b = 0;
    auto timeEngine = [&] {
      auto t0 = Clock::now();
      Physics2D::Simulate(kDt);
      e += Seconds(Clock::now() - t0);
    };
    auto timeBare = [&] {
      auto t0 = Clock::now();
      bw->world.Step(kDt, 8, 3);
      b += Seconds(Clock::now() - t0);
    };
    for (int i = 0; i < kSteps; ++i) {
      if (i % 2) {
        timeEngine();
        timeBare();
      } else {
        timeBare();
        timeEngine();
      }
    }
    engine += e;
    bare += b;
    state.SetIterationTime(e + b);
    engineEnd.clear();
    for (auto& rb : battle.bodies) engineEnd.emplace_back(rb->position().x, rb->position().y);
    bareEnd.clear();
    for (b2Body* body = bw->world.GetBodyList(); body; body = body->GetNext())
      if (body->GetType() == b2_dynamicBody) bareEnd.push_back(body->GetPosition());
    std::reverse(bareEnd.begin(), bareEnd.end());
    same = std::min(same, SameTrajectory());
  }
  double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["engine_us"] = engine / steps * 1e6;
  state.counters["bare_us"] = bare / steps * 1e6;
  state.counters["ratio"] = engine / bare;
  state.counters["target"] = 1.15;
  state.counters["same_bits"] = same;
}

BENCHMARK(BM_PhysicsStep_Engine)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_BareBox2D)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsFrame_Engine)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_Ratio)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
