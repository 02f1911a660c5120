/*
 * Polls input and settings every frame and turns them into page changes, closed panels, timed
 * hints and mute flags. A page turn runs from Turn, which stops at the ends, to ShowPage, which
 * switches the page objects, builds a page's buttons once and then refreshes them. Hints reach the
 * HintLine through its static Instance, set in Awake. The music source, where wanted, shares the
 * object of the sound settings.
 */
#include "content/menukeys.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audiosource.h"
#include "engine/core/application.h"
#include "engine/core/findobjects.h"
#include "engine/input/input.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "game/ads/clearpackagedata.h"
#include "game/menu/levelselection.h"
#include "game/menu/setting.h"
#include "game/menu/uimanager.h"

using namespace eng;

namespace content {

// ---- level pages --------------------------------------------------------------------

void LevelPages::OnEnable() { ShowPage(page); }

void LevelPages::Update() {
  int by = 0;
  float wheel = Input::mouseScrollDelta().y;
  if (wheel < 0 || Input::GetKeyDown(Key::PageDown) || Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::Right)) by = 1;
  // Checked second, so backward wins when both directions come in one frame; several presses in a
  // frame still turn just one page.
  if (wheel > 0 || Input::GetKeyDown(Key::PageUp) || Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Left)) by = -1;
  if (by) Turn(by);
}

void LevelPages::Turn(int by) {
  // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs low
  // <= high. With 3 pages, turning on from page 2 gives 2 again, so nothing is shown anew.
  int next = std::clamp(page + by, 0, std::max(0, static_cast<int>(pages.size()) - 1));
  if (next != page) ShowPage(next);
}

void LevelPages::ShowPage(int index) {
  page = std::clamp(index, 0, std::max(0, static_cast<int>(pages.size()) - 1));
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == page);
  filled_.resize(pages.size());
  if (page < static_cast<int>(pages.size()) && pages[page] && fill && !filled_[page]) {
    // Marked before the call, so showing the page again from inside `fill` would not build its
    // buttons twice.
    filled_[page] = true;
    fill(page, pages[page]->transform());
  }
  if (page < static_cast<int>(pages.size()) && pages[page])
    for (LevelButton* b : pages[page]->GetComponentsInChildren<LevelButton>()) {
      b->UpdateLevelStatus();
      b->UpdateLevelImage();
    }
  if (pageText) pageText->SetText(std::to_string(page + 1) + " / " + std::to_string(pages.size()));
}

// ---- escape -------------------------------------------------------------------------

void MenuKeys::Update() {
  if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::AndroidBack)) Back();
}

// Closes one thing per press, trying the question, settings, shop and level panels in that order;
// with none open it does nothing.
void MenuKeys::Back() {
  UIManager* m = ui.get();
  if (!m) return;
  // The account question sits on the menu's canvas, not on the settings:
  // back answers it "no" before the settings behind it close.
  for (ClearPackageData* entry : FindObjectsOfType<ClearPackageData>())
    if (entry->pop && entry->pop->activeSelf()) return entry->pop->SetActive(false);
  if (m->settingPanel && m->settingPanel->activeSelf()) return m->TurnOffSettingPanel();
  if (m->shopPanel && m->shopPanel->activeSelf()) return m->TurnOffShopPanel();
  for (auto& panel : m->levelSelectionPanels)
    if (panel && panel->activeSelf()) return m->BackMapButton();
}

// ---- hints --------------------------------------------------------------------------

void HintLine::Awake() { Instance = this; }

void HintLine::Update() {
  if (left_ <= 0) return;
  left_ -= Time::unscaledDeltaTime;
  if (left_ <= 0 && box) box->SetActive(false);
}

void HintLine::Show(const std::string& text) {
  if (!label || !box) return;
  label->SetText(text);
  box->SetActive(true);
  // A hint shown over another replaces its text and starts the full time again.
  left_ = seconds;
}

// ---- sound --------------------------------------------------------------------------

void AudioSettings::Update() {
  AudioListener::effectsMuted = !Setting::IsOn(0);
  AudioListener::musicMuted = !Setting::IsOn(1);
}

namespace {

// A slow, quiet loop of plucked chords: four bars of a I-vi-IV-V progression.
AudioClip MenuMusic() {
  // Made when first played: a headless run never plays it.
  static AudioClip clip = AudioClip::OnFirstUse("menu_music", [] {
    const int rate = 22050;
    const float beat = 0.5f;
    const float chords[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}};
    const int beatsPerChord = 4;
    // 16 beats of half a second: 176400 samples, 8 seconds.
    std::vector<float> samples(static_cast<size_t>(rate * beat * beatsPerChord * 4), 0.0f);
    for (int c = 0; c < 4; ++c)
      for (int b = 0; b < beatsPerChord; ++b) {
        // Beats 0 to 2 play the chord's three notes; beat 3 wraps to the first, an octave up:
        // 523.2 Hz in the first chord.
        const float f = chords[c][b % 3] * (b == 3 ? 2.0f : 1.0f);
        const size_t start = static_cast<size_t>((c * beatsPerChord + b) * beat * rate);
        // A note rings for 1.6 beats (17640 samples against 11025 a beat), so it overlaps the next
        // and has to be added, not assigned. The second test cuts the last note at the buffer's
        // end.
        for (size_t i = 0; i < static_cast<size_t>(beat * rate * 1.6f) && start + i < samples.size(); ++i) {
          float t = static_cast<float>(i) / rate;
          float env = std::exp(-t * 3.5f);
          samples[start + i] += 0.12f * env * (std::sin(6.2831853f * f * t) + 0.3f * std::sin(6.2831853f * 2 * f * t));
        }
      }
    return samples;
  }, 22050);
  return clip;
}

}  // namespace

void AddMenuKeys(UIManager* ui) {
  GameObject::Create("MenuKeys")->AddComponent<MenuKeys>()->ui = ui;
}

void AddAudioSettings(bool withMusic) {
  auto* go = GameObject::Create("AudioSettings");
  go->AddComponent<AudioSettings>();
  if (!withMusic) return;
  // The menu calls this inside its Staging block, which holds back waking until the fields below
  // are set.
  auto* music = go->AddComponent<AudioSource>();
  music->clip = MenuMusic();
  music->loop = true;
  music->music = true;
  music->volume = 0.5f;
  music->playOnAwake = true;
}

}  // namespace content

ENG_REGISTER(Game, "content", content::LevelPages, eng::Behaviour) {
  t.Field("page", &content::LevelPages::page)
      .Method("NextPage", &content::LevelPages::NextPage)
      .Method("PreviousPage", &content::LevelPages::PreviousPage);
}
ENG_REGISTER(Game, "content", content::MenuKeys, eng::Behaviour) { t.Method("Back", &content::MenuKeys::Back); }
ENG_REGISTER(Game, "content", content::HintLine, eng::Behaviour) {}
ENG_REGISTER(Game, "content", content::AudioSettings, eng::Behaviour) {}
