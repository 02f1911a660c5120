/*
 * Plays the game in an SDL window. The loop reads the waiting events, runs one frame with the
 * measured time, then checks the bounds. Events become input posts for the frame, or changes to
 * the quit and pause flags that the loop reads. Mouse and touch points are converted with the
 * scale that UpdateScreen last set, so it has to run after every change of window size. Close must
 * follow Open even when Open failed halfway.
 */
#include "app/desktop.h"

#include "app/app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/audiosource.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/inputaction.h"
#include "engine/prefs/playerprefs.h"
#include "engine/prefs/settings.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"

namespace app {

namespace {

using namespace eng;

// Keycodes follow the keyboard layout, so W is the key that types w, wherever it sits. For other
// keys out stays unset and the caller must not read it.
bool KeyFor(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_AC_BACK: out = Key::AndroidBack; return true;
    case SDLK_RETURN: case SDLK_KP_ENTER: out = Key::Return; return true;
    case SDLK_r: out = Key::R; return true;
    case SDLK_F3: out = Key::F3; return true;
    case SDLK_F11: out = Key::F11; return true;
    case SDLK_LALT: out = Key::LeftAlt; return true;
    case SDLK_RALT: out = Key::RightAlt; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_w: out = Key::W; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_PAGEUP: out = Key::PageUp; return true;
    case SDLK_PAGEDOWN: out = Key::PageDown; return true;
    default: return false;
  }
}

// Keeps only a reference to the options, so they must outlive it. There is no destructor to free
// the window: each way out of Run has to call Close.
class Desktop {
 public:
  explicit Desktop(const Options& o) : options_(o) {}
  int Run();

 private:
  bool Open();
  void Close();
  void UpdateScreen();
  void Pump();
  void Handle(const SDL_Event& e);
  void SaveAll();
  void SetPaused(bool paused);
  void ToggleFullscreen();
  void RememberSize();
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so one test covers both
  // kinds.
  bool fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

  const Options& options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool quit_ = false;
  bool paused_ = false;
  // What the renderer reports, not what the settings ask for; when false, the loop paces itself.
  bool vsync_ = false;
  // 60 stays in use when the display doesn't tell its rate.
  int refreshHz_ = 60;
  InputAction fullscreenAction_;
};

bool Desktop::Open() {
  // Touches reach the game as touches; the mouse events SDL makes from them
  // are dropped in Handle, so one press never arrives twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // "1" asks for linear filtering. SDL reads the hint when a texture is made, so it is set before
  // the renderer exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Otherwise a fullscreen window could minimise on losing focus, and that would pause the game.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr,
                 "ricochet: cannot open a window: %s\n"
                 "To run without a window: ricochet --headless --seconds 5 --screenshot shot.png\n",
                 SDL_GetError());
    return false;
  }
  // --size wins over the remembered size, and the limits below apply to both: the parser lets
  // 100x100 through, and it opens as 320x180.
  int w = options_.width > 0 ? options_.width : Settings::GetInt("window.width", 1280);
  int h = options_.height > 0 ? options_.height : Settings::GetInt("window.height", 720);
  w = std::clamp(w, 320, 16384);
  h = std::clamp(h, 180, 16384);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Settings::GetBool("window.fullscreen", false)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Ricochet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    std::fprintf(stderr, "ricochet: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  bool wantVsync = Settings::GetBool("window.vsync", true);
  // Vsync is only a wish, and the software fallback doesn't ask for it, so the flags actually
  // granted are read back below.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (wantVsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "ricochet: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Debug::Log(Concat("Window ", w, "x", h, ", renderer ", info.name, vsync_ ? ", vsync" : ""));
  }
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
    refreshHz_ = mode.refresh_rate;
  RenderSystem::AttachWindowRenderer(renderer_);
  UpdateScreen();
  return true;
}

// Null pointers are skipped, so this also cleans up after a failed Open. The render system lets go
// of the renderer before it is destroyed, and the renderer goes before its window.
void Desktop::Close() {
  RenderSystem::DetachWindowRenderer();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  Audio::Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Desktop::UpdateScreen() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Without a usable output size, pixels are taken to equal window points, which makes the scale
  // 1.
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
    dw = ww;
    dh = wh;
  }
  Screen::SetSize(dw, dh);
  // On a high-density display a 1280x720 window may have 2560x1440 pixels, giving a scale of 2
  // both ways. A window of size zero keeps the last scale and avoids dividing by zero.
  if (ww > 0 && wh > 0)
    Screen::SetWindowPointScale(static_cast<float>(dw) / static_cast<float>(ww), static_cast<float>(dh) / static_cast<float>(wh));
}

// Called on losing focus and on minimising too, so progress is stored even if the process is ended
// in the background.
void Desktop::SaveAll() {
  PlayerPrefs::Save();
  Settings::Save();
}

void Desktop::SetPaused(bool paused) {
  // Restored, shown and maximised events can come together; components hear of a real change only
  // once.
  if (paused == paused_) return;
  paused_ = paused;
  Debug::Log(paused ? "Paused (window minimised)" : "Resumed");
  AudioListener::SetPause(paused);
  // A copy, because a pause handler may change the component list.
  for (Component* c : std::vector<Component*>(Runtime::Get().components()))
    if (c && c->IsAlive()) c->OnApplicationPause(paused);
}

// Asks the window for its state rather than keeping a flag, and updates the screen at once so the
// next frame has the new size.
void Desktop::ToggleFullscreen() {
  bool on = !fullscreen();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Settings::SetBool("window.fullscreen", on);
  Settings::Save();
  Debug::Log(on ? "Fullscreen on" : "Fullscreen off");
  UpdateScreen();
}

void Desktop::RememberSize() {
  Uint32 f = SDL_GetWindowFlags(window_);
  // Only a normal window's size is kept; otherwise the fullscreen size would become the window
  // size at the next start.
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;
  Settings::SetInt("window.width", w);
  Settings::SetInt("window.height", h);
}

void Desktop::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // SDL sends this for resizes by the user and by the program alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateScreen();
          RememberSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A key or button let go while another window has the focus sends no event here, so it
          // would seem held for good.
          Input::PostReleaseAll();
          SaveAll();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          Input::PostReleaseAll();
          SaveAll();
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetPaused(false);
          UpdateScreen();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::PostMouseMove(Screen::FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The left button becomes 0; the others keep SDL's numbers, 2 for middle and 3 for right.
      Input::PostMouseButton(e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                             Screen::FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports opposite signs, so a y of 1 is turned back into -1.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::PostMouseWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives finger positions as fractions of the window: 0.5 across 1280 points is 640.
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      Vector2 p = Screen::FromWindowPoint(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      Input::PostTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Key repeat is dropped, so a held key counts as one press until its release.
      if (e.key.repeat) break;
      Key k;
      if (KeyFor(e.key.keysym.sym, k)) Input::PostKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
}

void Desktop::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

int Desktop::Run() {
  if (!Open()) {
    Close();
    return 2;
  }
  if (Settings::GetBool("audio.enabled", true)) Audio::Open();
  // A hand-edited volume of 3 is cut to 1.
  AudioListener::volume = std::clamp(Settings::GetFloat("audio.volume", 1.0f), 0.0f, 1.0f);
  fullscreenAction_ = InputActionAsset::CreateDefault()->FindAction("Fullscreen");

  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 start = SDL_GetPerformanceCounter();
  // Holds references to the locals freq and start, and the runtime is given this clock, so it must
  // be taken away again before Run returns.
  auto seconds = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq); };
  Runtime::Get().SetRealtimeClock(seconds);
  SceneManager::LoadSceneNow(options_.scene);

  // A reported rate below 30 is treated as 30, so the budget is at most 33.3 ms; at 60 Hz it is
  // 16.7 ms.
  const double frameBudget = 1.0 / std::max(30, refreshHz_);
  double last = seconds();
  double played = 0;
  int64_t frames = 0;
  while (!quit_ && !Application::quitRequested && !StopRequested()) {
    Pump();
    // A quit found among the events ends the loop without one more frame.
    if (quit_) break;
    if (paused_) {
      // With a null pointer SDL leaves the event in the queue, so Pump still handles it on the
      // next turn.
      SDL_WaitEventTimeout(nullptr, 100);  // also notices a stop signal soon
      last = seconds();  // no catch-up after a pause
      continue;
    }
    double now = seconds();
    double dt = now - last;
    last = now;
    Runtime::Get().Frame(static_cast<float>(dt));
    if (++frames == 1) ReportFirstFrame();
    // Sums frame times only, so a pause doesn't use up --seconds.
    played += dt;
    if (fullscreenAction_.WasPressedThisFrame()) ToggleFullscreen();
    if (options_.frames >= 0 && frames >= options_.frames) break;
    if (options_.seconds >= 0 && played >= options_.seconds) break;
    // Without vsync, keep to the display's rate instead of spinning.
    if (!vsync_) {
      // At 60 Hz a frame that took 5 ms leaves 11.7 ms and sleeps 11; cutting the fraction asks
      // for slightly too little sleep, not too much.
      double left = frameBudget - (seconds() - now);
      if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
  }
  SaveAll();
  int rc = 0;
  // Has to come before Close, while the renderer still exists.
  if (!options_.screenshot.empty()) rc = RenderToPng(options_.screenshot, Screen::width(), Screen::height()) ? 0 : 1;
  Runtime::Get().SetRealtimeClock(nullptr);
  Close();
  return rc;
}

}  // namespace

std::string NoDisplayReason() {
#if defined(__linux__)
  // A variable that is set but empty counts as missing. This looks only at the environment, so
  // Open can still fail later.
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
#endif
  return {};
}

int RunWindowed(const Options& options) {
  Desktop d(options);
  return d.Run();
}

}  // namespace app
