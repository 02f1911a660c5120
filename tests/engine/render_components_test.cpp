/*
 * Runs lines, particles and animators on a simulated clock and checks the state they report,
 * without looking at pixels. A test makes its Harness before any object, since the harness
 * supplies both the clock and the captured log; Step then runs frames and Advance runs seconds, at
 * 60 frames a second. The particle tests build on each other's idea of being alive: emission,
 * hand-made particles, sibling systems, frozen time, and at last frames simulated late. The
 * animator tests set triggers, advance to a chosen moment inside a clip, and read the alpha or
 * scale it wrote.
 */
#include <gtest/gtest.h>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/render/linerenderer.h"
#include "engine/render/particlesystem.h"
#include "engine/render/spriterenderer.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/canvasgroup.h"

namespace eng {
namespace {

// ---- lines ---------------------------------------------------------------------

TEST(RenderLine, PointsAreKeptAsSetAndBadIndicesChangeNothing) {
  testing::Harness h;
  auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 0);
  line->SetPositionCount(2);
  line->SetPosition(0, {1, 2, 0});
  line->SetPosition(1, {-3, 4.5f, 0});
  EXPECT_EQ(line->GetPosition(0), (Vector3{1, 2, 0}));
  EXPECT_EQ(line->GetPosition(1), (Vector3{-3, 4.5f, 0}));

  // With two points the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
  // first below. Each bad write logs one line and must not grow the line.
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(h.log.Count("LineRenderer.SetPosition index out of bounds!"), 2);
  EXPECT_EQ(line->positionCount(), 2);
  // Reading out of range gives a zero vector rather than failing.
  EXPECT_EQ(line->GetPosition(5), Vector3{});

  // Growing keeps the old points and adds zeros; shrinking drops the tail.
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(1), (Vector3{-3, 4.5f, 0}));
  EXPECT_EQ(line->GetPosition(2), Vector3{});
  // A negative count is taken as zero, which empties the line.
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);

  // SetPositions sets the count as well, here from 0 to 4. The last point equals the first and is
  // still kept, so a closed outline keeps its closing corner.
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  EXPECT_EQ(line->positionCount(), 4);
  EXPECT_EQ(line->GetPosition(2), (Vector3{1, 1, 0}));
}

TEST(RenderLine, LocalPointsFollowTheObject) {
  testing::Harness h;
  GameObject* go = GameObject::Create("Rope");
  go->transform()->SetPosition({2, 1, 0});
  go->transform()->SetLocalScale({2, 2, 1});
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(line->WorldPoints()[1], (Vector3{1, 0, 0}));  // world space by default
  line->useWorldSpace = false;
  // Local points are scaled, then moved: (1, 0, 0) times 2 plus (2, 1, 0) gives (4, 1, 0). The
  // flag acts when WorldPoints is called, so switching it needs no new SetPositions.
  EXPECT_EQ(line->WorldPoints()[0], (Vector3{2, 1, 0}));
  EXPECT_EQ(line->WorldPoints()[1], (Vector3{4, 1, 0}));
}

// ---- particles ---------------------------------------------------------------------

TEST(RenderParticles, BurstIsAliveUntilItsLastParticleDies) {
  testing::Harness h;
  auto* ps = ParticleSystem::CreateEffect(ParticlePreset::BloodDrops, {0, 0, 0});
  // An effect counts as alive before its first frame has run, so code that polls IsAlive to clean
  // up does not remove it too early.
  EXPECT_TRUE(ps->IsAlive());
  h.Step();
  EXPECT_GT(ps->particleCount(), 0);
  h.Advance(0.3f);  // past the emission time, drops still flying
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  h.Advance(1.0f);  // longer than the longest life
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(RenderParticles, StopEmitAndLoopDecideAliveness) {
  testing::Harness h;
  auto* go = GameObject::Create("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  // With no play on awake and a Stop, nothing is emitted on its own, so whatever is alive below
  // comes from Emit alone.
  ps->playOnAwake = false;
  ps->Stop();
  EXPECT_FALSE(ps->IsAlive());

  ps->startLifetime = 0.5f;
  ps->Emit(5);  // emitting by hand needs no Play
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_TRUE(ps->IsAlive());
  h.Advance(0.6f);
  EXPECT_FALSE(ps->IsAlive());

  ps->loop = true;
  ps->duration = 0.2f;
  ps->rateOverTime = 50;
  ps->Play();
  // Two seconds is ten rounds of the 0.2 s duration, so emission must have restarted many times.
  // At 50 a second and 0.5 s of life, about 25 particles are in the air.
  h.Advance(2.0f);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0);
  // Those particles still have up to half a second to live, so being dead at once means that this
  // form of Stop clears them too.
  ps->Stop(true, true);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(RenderParticles, ExplosionStaysAliveWhileItsSmokeLingers) {
  testing::Harness h;
  auto* ps = ParticleSystem::CreateEffect(ParticlePreset::Explosion, {1, 1, 0});
  ASSERT_EQ(ps->gameObject()->GetComponents<ParticleSystem>().size(), 4u);  // the fireball, its flash, smoke and sparks
  h.Advance(0.5f);  // the flash is over, smoke is not
  // IsAlive(false) asks about this system alone, while IsAlive(true) also counts the other three
  // on the object. Cleaning up by the first would cut the smoke short.
  EXPECT_FALSE(ps->IsAlive(false));
  EXPECT_TRUE(ps->IsAlive(true));
  h.Advance(2.0f);
  EXPECT_FALSE(ps->IsAlive(true));
}

TEST(RenderParticles, FrozenTimeFreezesParticlesAndGravityPullsDrops) {
  testing::Harness h;
  auto* ps = ParticleSystem::CreateEffect(ParticlePreset::BloodDrops, {0, 0, 0});
  h.Step();
  // Plain auto makes a copy, so the later frames cannot change these values.
  auto before = ps->particles();
  ASSERT_FALSE(before.empty());
  // timeScale is static and outlives this object, so it goes back to 1 before the ASSERT below,
  // which would leave the test early on a failure.
  Time::timeScale = 0;
  h.Advance(1.0f);
  Time::timeScale = 1;
  ASSERT_EQ(ps->particles().size(), before.size());
  EXPECT_EQ(ps->particles()[0].position, before[0].position);
  h.Step(6);
  // Particles are compared by index, so this relies on no drop dying in those six frames, a tenth
  // of a second.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(ps->particles()[i].velocity.y, before[i].velocity.y);
}

TEST(RenderParticles, SameSeedSameBurst) {
  testing::Harness h;
  auto make = [] {
    auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Splinters);
    // The seed has to be in place before Emit draws from it. Both systems live in the same scene,
    // so equal bursts also show that one does not use up the other's random numbers.
    ps->randomSeed = 42;
    ps->Emit(10);
    return ps;
  };
  auto* a = make();
  auto* b = make();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(a->particles()[static_cast<size_t>(i)].velocity, b->particles()[static_cast<size_t>(i)].velocity);
    EXPECT_EQ(a->particles()[static_cast<size_t>(i)].lifetime, b->particles()[static_cast<size_t>(i)].lifetime);
  }
}

// Frames nobody looked at are simulated when someone does, with the emitter
// where it stood in each of them: the same particles as watching every frame.
TEST(RenderParticles, UnwatchedFramesCatchUpToExactlyWhatWatchedFramesShow) {
  struct Case {
    const char* name;
    bool stream;  // a looping stream, else one burst
  };
  for (Case c : {Case{"looping stream", true}, Case{"one burst", false}}) {
    testing::Harness h;
    auto make = [&](const char* name) {
      auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
      ps->ApplyPreset(ParticlePreset::Splinters);
      ps->randomSeed = 7;
      ps->loop = c.stream;
      ps->duration = 0.5f;
      ps->rateOverTime = c.stream ? 40 : 0;
      ps->Play();
      return ps;
    };
    auto* watched = make("Watched");
    auto* unwatched = make("Unwatched");
    // 90 frames are 1.5 s, three rounds of the 0.5 s duration, so the stream's catching up must
    // cross loop restarts as well.
    for (int i = 0; i < 90; ++i) {
      for (auto* ps : {watched, unwatched}) {
        // The emitter moves 0.1 units and turns 3 degrees each frame; a particle born from the
        // wrong frame's pose would end up visibly elsewhere.
        ps->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        ps->transform()->SetEulerAngles({0, 0, 3.0f * static_cast<float>(i)});
      }
      h.Step();
      // The count can't be negative, so the check itself cannot fail: the call is here to make the
      // watched system simulate this frame.
      ASSERT_GE(watched->particleCount(), 0);  // looks every frame
      // By now 41 frames have passed, and the three extra particles must fall between frames 41
      // and 42 for both systems. Taken in any other order, the random draws and ages would no
      // longer match.
      if (i == 40)
        for (auto* ps : {watched, unwatched}) ps->Emit(3);  // a hand-made burst between the noted frames
    }
    const auto& a = watched->particles();
    const auto& b = unwatched->particles();
    ASSERT_FALSE(a.empty()) << c.name;
    ASSERT_EQ(a.size(), b.size()) << c.name;
    for (size_t i = 0; i < a.size(); ++i) {
      // Exact equality is meant: catching up must repeat the same float steps frame by frame, as
      // one long step would round differently.
      EXPECT_EQ(a[i].position, b[i].position) << c.name << " " << i;
      EXPECT_EQ(a[i].velocity, b[i].velocity) << c.name << " " << i;
      EXPECT_EQ(a[i].age, b[i].age) << c.name << " " << i;
      EXPECT_EQ(a[i].rotation, b[i].rotation) << c.name << " " << i;
    }
    EXPECT_EQ(watched->time(), unwatched->time()) << c.name;
  }
}

// ---- animators ------------------------------------------------------------------

TEST(RenderAnimator, EndThenStartFadeTheCoverInAndOutInTurn) {
  testing::Harness h;  // 60 frames a second
  GameObject* cover = GameObject::CreateUI("Transition");
  auto* group = cover->AddComponent<CanvasGroup>();
  group->alpha = 0;
  auto* anim = cover->AddComponent<Animator>();

  // A level change asks for both in the same frame; the cover must still
  // reach full black before it clears again.
  anim->SetTrigger("End");
  // End starts straight away and is no longer pending, so the list holds just Start, however often
  // it is asked for.
  anim->SetTrigger("Start");
  anim->SetTrigger("Start");  // pending triggers count once
  EXPECT_EQ(anim->pendingTriggers().size(), 1u);
  // 15 frames into a half-second fade the cover is half black, and it already blocks clicks.
  h.Advance(0.25f);
  EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
  EXPECT_TRUE(group->blocksRaycasts);
  // 0.51 s in all, just past the end of the first fade: Start has taken over but has hardly begun
  // to clear, so alpha is still near 1.
  h.Advance(0.26f);
  EXPECT_EQ(anim->currentState(), "Start");
  EXPECT_GT(group->alpha, 0.9f);
  h.Advance(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);  // a clear cover lets clicks through
  EXPECT_FALSE(anim->IsPlaying());
}

TEST(RenderAnimator, BoxPunchReturnsToTheOriginalScaleEvenWhenRetriggered) {
  testing::Harness h;
  GameObject* icon = GameObject::Create("icon");
  icon->transform()->SetLocalScale({2, 2, 1});
  auto* anim = icon->AddComponent<Animator>();
  anim->SetTrigger("Box");
  h.Advance(0.1f);
  EXPECT_GT(icon->transform()->localScale().x, 2.2f);
  // If the second punch took the swollen scale as its base, the icon would stay larger after each
  // quick tap. The base must remain the 2 it had at rest.
  anim->SetTrigger("Box");  // tapped again mid-punch
  h.Advance(0.5f);
  EXPECT_EQ(icon->transform()->localScale(), (Vector3{2, 2, 1}));
}

TEST(RenderAnimator, ASquashScalesEachAxisOnItsOwnOverTheUniformFactor) {
  testing::Harness h;
  // The first key list scales all axes and peaks at 2; the last scales y alone and peaks at 1.5,
  // both at 0.2 s. From a resting (2, 1, 1) that gives x = 2 * 2 = 4 and y = 1 * 2 * 1.5 = 3. A
  // registered clip can be triggered by its name without AddState.
  AnimationClips::Register({"TallPunch", 0.4f, false, {}, {{0, 1}, {0.2f, 2}, {0.4f, 1}}, false, true, {}, {{0, 1}, {0.2f, 1.5f}, {0.4f, 1}}});
  GameObject* pad = GameObject::Create("pad");
  pad->transform()->SetLocalScale({2, 1, 1});
  auto* anim = pad->AddComponent<Animator>();
  anim->SetTrigger("Squash");
  h.Advance(0.08f);
  Vector3 s = pad->transform()->localScale();
  EXPECT_GT(s.x, 2.3f) << "wider";
  EXPECT_LT(s.y, 0.8f) << "flatter";
  EXPECT_EQ(s.z, 1);
  anim->SetTrigger("TallPunch");  // cuts the squash: keeps the scale it started from
  h.Advance(0.2f);
  s = pad->transform()->localScale();
  EXPECT_NEAR(s.x, 4, 0.1f) << "x takes only the uniform factor";
  EXPECT_NEAR(s.y, 3, 0.1f) << "y takes both";
  h.Advance(0.5f);
  EXPECT_EQ(pad->transform()->localScale(), (Vector3{2, 1, 1}));
}

TEST(RenderAnimator, UnknownTriggersAreIgnoredAndAnimationPlayReportsMissingClips) {
  testing::Harness h;
  GameObject* go = GameObject::Create("Fader");
  auto* sr = go->AddComponent<SpriteRenderer>(Sprites::Get("white"));
  auto* animator = go->AddComponent<Animator>();
  // An unknown trigger is dropped silently, while Animation::Play below returns false and logs the
  // name.
  animator->SetTrigger("Nope");
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_TRUE(h.log.lines().empty());

  auto* anim = go->AddComponent<Animation>();
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_TRUE(h.log.Contains("Missing"));
  // With no UI target, fades drive the sprite's alpha.
  EXPECT_TRUE(anim->Play("FadeOut"));
  h.Advance(0.4f);
  EXPECT_FLOAT_EQ(sr->color.a, 0);
  EXPECT_FALSE(anim->isPlaying());
}

TEST(RenderAnimator, StatesMapTriggersToOtherClips) {
  testing::Harness h;
  GameObject* go = GameObject::CreateUI("Panel");
  auto* group = go->AddComponent<CanvasGroup>();
  auto* anim = go->AddComponent<Animator>();
  anim->AddState("Show", "FadeIn");
  // A state can take a clip directly instead of the name of a registered one. Its keys peak at 3
  // after 0.1 s, the moment checked below, so x passes 2 from a resting 1.
  anim->AddState("Wobble", AnimationClip{"Wobble", 0.2f, false, {}, {{0, 1}, {0.1f, 3}, {0.2f, 1}}, false, true});
  anim->SetTrigger("Show");
  h.Advance(0.35f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  anim->SetTrigger("Wobble");
  h.Advance(0.1f);
  EXPECT_GT(go->transform()->localScale().x, 2);
}

}  // namespace
}  // namespace eng
