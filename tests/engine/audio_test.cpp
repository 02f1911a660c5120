// Sound without a device: the same behaviour, silently.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audioclip.h"
#include "engine/audio/audiosource.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/testing/harness.h"

using namespace eng;

TEST(Audio, MadeSoundsAreShortCleanAndRepeatable) {
  for (const std::string& name : SoundBank::Names()) {
    AudioClip c = SoundBank::Get(name);
    ASSERT_TRUE(c) << name;
    EXPECT_GT(c.length(), 0.02f) << name;
    EXPECT_LT(c.length(), 2.0f) << name;
    float peak = 0;
    bool finite = true;
    for (float v : c.data()) {
      peak = std::max(peak, std::fabs(v));
      finite = finite && std::isfinite(v);
    }
    EXPECT_TRUE(finite) << name;
    EXPECT_GT(peak, 0.1f) << name << " is (nearly) silent";
    EXPECT_LE(peak, 1.0f) << name << " clips";
    EXPECT_EQ(SoundBank::Get(name), c) << name << " is made once";
  }
  LogCapture log;
  EXPECT_FALSE(SoundBank::Get("kazoo"));
  EXPECT_TRUE(log.Contains("kazoo"));
}

TEST(Audio, SourcesPlayOverlapAndStopWithoutADevice) {
  eng::testing::Harness h(0.05f);
  ASSERT_FALSE(Audio::deviceOpen());
  AudioClip shot = SoundBank::Get("gunshot");  // 0.35 s
  AudioClip boom = SoundBank::Get("explosion");

  auto* go = GameObject::Create("Speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->clip = boom;
  EXPECT_FALSE(src->isPlaying());  // playOnAwake had no clip yet

  // One-shots overlap each other and the source's own clip.
  src->Play();
  src->PlayOneShot(shot);
  src->PlayOneShot(shot, 0.5f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->voiceCount(), 3);
  h.Advance(0.5f);  // the shots are over, the explosion is not
  EXPECT_EQ(src->voiceCount(), 1);
  EXPECT_TRUE(src->isPlaying());
  // Play restarts rather than stacking.
  src->Play();
  EXPECT_EQ(src->voiceCount(), 1);
  h.Advance(boom.length() + 0.1f);
  EXPECT_FALSE(src->isPlaying());

  // A looping clip plays until stopped; pause holds it.
  src->loop = true;
  src->Play();
  h.Advance(3);
  EXPECT_TRUE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());

  // Deactivating or destroying the source stops its sounds.
  src->loop = false;
  src->PlayOneShot(boom);
  go->SetActive(false);
  EXPECT_EQ(src->voiceCount(), 0);
  go->SetActive(true);
  src->PlayOneShot(boom);
  DestroyImmediate(go);
  h.Step();
}

TEST(Audio, PlayOnAwakeStartsACloneToo) {
  eng::testing::Harness h;
  auto* original = GameObject::Create("Jingle");
  original->SetActive(false);
  auto* src = original->AddComponent<AudioSource>();
  src->clip = SoundBank::Get("win");
  int before = Audio::playCount();
  GameObject* copy = Instantiate(original);
  copy->SetActive(true);
  EXPECT_EQ(Audio::playCount(), before + 1);
  EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(src->isPlaying());
}
