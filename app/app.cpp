/*
 * Carries one run of the game from parsed options to an exit code. Run serves two text conversions
 * first, then checks for a display, locks the data folder, opens log, progress, settings and game
 * data, picks the language and hands over to the headless loop here or the windowed one. After the
 * loop it tells the components that the game is quitting, saves and closes. The order matters: the
 * log file lies in the locked folder, the language comes from the settings, and the stores stay
 * open until the runtime is torn down.
 */
#include "app/app.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/desktop.h"
#include "app/stopsignal.h"
#include "content/levelscene.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/folderlock.h"
#include "engine/prefs/playerprefs.h"
#include "engine/prefs/settings.h"
#include "engine/prefs/userdirs.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/host/desktophost.h"
#include "engine/host/hostbridge.h"
#include "game/ads/desktopads.h"
#include "automation/tools.h"
#include "game/localization/chinesecharcterextractor.h"
#include "game/localization/languageselector.h"
#include "tools/debugdraw/compositeauthoring.h"

namespace app {

namespace fs = std::filesystem;
using eng::Screen;

namespace {

// On Linux /proc/self/exe links to the running binary. A failed read gives an empty path, which
// makes GameDataDirectory skip the folders near the executable.
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// Either sign is enough. The error_code overloads turn an unreadable path into false instead of an
// exception.
bool LooksLikeGameData(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "levels", ec) || fs::exists(dir / "Localizing.xml", ec);
}

// Frames for the options' bound: --frames, or --seconds at the fixed frame
// time, whichever ends first; -1 when unbounded.
int64_t FrameBound(const Options& o, double frameSeconds) {
  int64_t bound = o.frames;
  if (o.seconds >= 0) {
    // Part of a frame counts as a whole one: 0.11 s at 1/60 s is 6.6, so 7 frames. Taking off 1e-6
    // keeps a quotient a hair above a whole number from costing one more.
    auto bySeconds = static_cast<int64_t>(std::ceil(o.seconds / frameSeconds - 1e-6));
    bound = bound < 0 ? bySeconds : std::min(bound, bySeconds);
  }
  return bound;
}

// Flags that were not given read as empty strings, so Has is used where a flag may be present with
// an empty value.
automation::ToolOptions ToolsOf(const Options& o) {
  automation::ToolOptions t;
  t.script = o.Get("--script");
  t.replay = o.Get("--replay");
  t.record = o.Get("--record");
  t.outDir = o.Get("--out");
  t.saveJournal = o.Get("--save-journal");
  t.checkJournal = o.Get("--check-save-journal");
  // Two fields, because --verify-levels may stand alone: Has says the check is wanted, Get names
  // the mode and is empty for all of them.
  t.verify = o.Has("--verify-levels");
  t.verifyMode = o.Get("--verify-levels");
  t.json = o.Has("--json");
  if (o.Has("--solve")) {
    std::string files = o.Get("--solve");
    // ParseOptions joins the file names with newlines. For "a.json\nb.json" the first newline is
    // at 6, so "a.json" is taken and the search goes on at 7; there the end of the text, 13,
    // serves as the last break, and 14 ends the loop. Empty pieces are skipped.
    for (size_t at = 0; at <= files.size();) {
      size_t nl = std::min(files.find('\n', at), files.size());
      if (nl > at) t.solve.push_back(files.substr(at, nl - at));
      at = nl + 1;
    }
  }
  t.write = o.Has("--write");
  t.contactSheet = o.Get("--contact-sheet");
  t.generate = o.Get("--generate");
  t.seed = std::atoi(o.Get("--seed", "1").c_str());  // checked as read
  t.jobs = o.jobs;
  return t;
}

// Each frame gets the same 1/60 s whatever the real clock says, so --seconds counts game time, not
// waiting time.
int RunHeadless(const Options& o) {
  constexpr float kFrame = 1.0f / 60.0f;
  int w = o.width > 0 ? o.width : 1920, h = o.height > 0 ? o.height : 1080;
  Screen::SetSize(w, h);
  eng::Input::EnsureSubsystem();
  // A tool replaces the rest of this function: it starts with the screen size and input ready, and
  // its result is the exit code.
  if (automation::IsTool(ToolsOf(o))) return automation::RunTool(ToolsOf(o), std::cout, std::cerr);
  eng::SceneManager::LoadSceneNow(o.scene);
  int64_t bound = FrameBound(o, kFrame);
  // A bound of 0 runs no frame; a negative one runs until a stop signal or a quit request.
  for (int64_t i = 0; bound < 0 || i < bound; ++i) {
    if (StopRequested() || eng::Application::quitRequested) break;
    eng::Runtime::Get().Frame(kFrame);
    if (i == 0) ReportFirstFrame();
  }
  if (!o.screenshot.empty()) {
    if (!eng::RenderToPng(o.screenshot, w, h)) return 1;
    eng::Debug::Log("Screenshot written to " + o.screenshot);
  }
  return 0;
}

}  // namespace

void ReportFirstFrame() {
  static const bool wanted = std::getenv("RICOCHET_REPORT_FIRST_FRAME") != nullptr;
  if (!wanted) return;
  std::fputs("first frame presented\n", stdout);
  // Output to a pipe is buffered, so without the flush a waiting benchmark would see the line
  // late.
  std::fflush(stdout);
}


// The window, audio and language code looks these keys up by name, with fallback values that
// repeat the ones here, so change both together.
const char* DefaultSettingsJson() {
  return R"({
  "window.width": 1280,
  "window.height": 720,
  "window.fullscreen": false,
  "window.vsync": true,
  "audio.enabled": true,
  "audio.volume": 1.0,
  "camera.shake": true,
  "lang": "",
  "ads": "rewarded",
  "ads.regionEndpoint": "",
  "ads.timeEndpoint": "",
  "ads.timeId": "",
  "ads.timeKey": "",
  "ads.mailSuffix": "",
  "host.email": "",
  "host.policyUrl": "",
  "host.moreGameUrl": ""
})";
}

// A folder named by --game-data is returned unchecked; Run only logs a warning when it lacks
// levels and texts.
std::string GameDataDirectory(const Options& o) {
  if (!o.gameDataDir.empty()) return o.gameDataDir;
  fs::path exe = ExecutableDir();
  if (!exe.empty()) {
    for (fs::path candidate : {exe / "data", exe / RICOCHET_DATA_FROM_BIN})
      if (LooksLikeGameData(candidate)) return fs::weakly_canonical(candidate).string();
  }
  return RICOCHET_SOURCE_DATA;
}

// Exit codes: 2 when no window can be opened, 64 for a bad --mode and --level pair, 1 for a data
// folder that can't be locked, an unknown scene or a failed screenshot, else what the loop or tool
// returned.
int Run(const Options& o, const std::string& program) {
  using namespace eng;
  if (o.Has("--extract-chars")) return RunExtractChars(o.Get("--extract-chars"));
  if (o.Has("--convert-composites")) return debugdraw::ConvertComposites(o.Get("--convert-composites"), std::cout, std::cerr);
  // Both loops ask StopRequested between frames, so a stop request leaves through the saving and
  // closing below.
  InstallStopHandlers();
  // Scripts, replays and level checks always run headless, and never on the
  // player's saved progress unless --data-dir names a store.
  const bool tool = automation::IsTool(ToolsOf(o));
  // The copy has headless set, so the second call passes this test and the recursion ends there.
  if (tool && !o.headless) {
    Options headless = o;
    headless.headless = true;
    return Run(headless, program);
  }

  // The window question first: a machine without a display learns how to
  // run headless before anything else happens.
  if (!o.headless) {
    std::string reason = NoDisplayReason();
    if (!reason.empty()) {
      std::fprintf(stderr,
                   "%s: cannot open a window: %s\n"
                   "To run without a window, use headless mode, for example:\n"
                   "  %s --headless --seconds 5 --screenshot shot.png\n"
                   "(see %s --help)\n",
                   program.c_str(), reason.c_str(), program.c_str(), program.c_str());
      return 2;
    }
  }

  // An empty dataDir stands for a tool run without --data-dir: no lock, no log file, and progress
  // kept in memory only.
  std::string dataDir = o.dataDir.empty() ? (tool ? std::string() : UserDirs::Data()) : o.dataDir;
  std::string configDir = o.configDir.empty() ? UserDirs::Config() : o.configDir;
  // One copy of the game per data folder, held until the store is closed; a
  // second copy leaves without touching the folder (log file included).
  std::unique_ptr<FolderLock> folderLock;
  if (!dataDir.empty()) {
    std::string why;
    folderLock = FolderLock::Acquire(dataDir, why);
    if (!folderLock) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
      return 1;
    }
  }
  Debug::SetStderrLevel(o.verbose ? LogType::Log : LogType::Warning);
  if (!dataDir.empty()) Debug::OpenLogFile(dataDir);
  Debug::Log(VersionText() + (o.headless ? " (headless)" : ""));

  if (dataDir.empty()) PlayerPrefs::OpenInMemory();
  else PlayerPrefs::Open(dataDir);
  Settings::Open(configDir, DefaultSettingsJson());
  std::string gameData = GameDataDirectory(o);
  Resources::SetDataRoot(gameData);
  if (LooksLikeGameData(gameData)) Debug::Log("Game data: " + gameData);
  else Debug::LogWarning("Game data folder " + gameData + " has no levels or texts");

  Application::isHeadless = o.headless;
  Application::requestedLanguage = o.lang;
  // Chosen once, before the first scene: --lang, then the settings file,
  // then the system locale.
  auto given = [](const std::string& v) { return v.empty() ? std::nullopt : std::optional<std::string>(v); };
  ApplyStartupLanguage(ChooseStartupLanguage(given(o.lang), given(Settings::GetString("lang", ""))));
  // The host answers ad and menu calls (its placeholder texts are in the
  // language just chosen); on a phone the Android activity takes this place.
  HostBridge::Install(MakeDesktopHost());
  content::RegisterGameScenes();
  if (!o.headless) {
    // Tab asks for a rewarded video, so the ad path can be tried by hand.
    auto* adDebug = GameObject::Create("AdDebug");
    // Keeps the key handler alive when the level scene replaces the menu.
    DontDestroyOnLoad(adDebug);
    adDebug->AddComponent<RewardedVideoDebugKey>();
  }
  Options start = o;
  if (o.Has("--mode") || o.Has("--level")) {
    // Chosen the way the menu chooses: the selection is written and saved,
    // and the level scene follows the menu's first frame.
    std::string error;
    char* end = nullptr;
    std::string levelText = o.Get("--level");
    long level = std::strtol(levelText.c_str(), &end, 10);
    // strtol stops at the first character that isn't a digit, so "3x" leaves end on the x and is
    // refused. The clamp keeps a huge number from wrapping into a valid level when it is cut to
    // int.
    if (!o.Has("--mode") || levelText.empty() || *end != '\0') error = "--mode and --level go together (--mode Classic --level 3)";
    else content::PlayLevel(o.Get("--mode"), static_cast<int>(std::clamp<long>(level, INT_MIN, INT_MAX)), &error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return 64;
    }
    start.scene = 0;
  }
  // The number of scenes is known only after RegisterGameScenes, so the parser can't make this
  // check.
  if (o.scene >= SceneManager::sceneCountInBuildSettings()) {
    std::fprintf(stderr, "%s: there is no scene %d\n", program.c_str(), o.scene);
    return 1;
  }

  // Tools get the --record path through ToolOptions instead.
  if (!tool && o.Has("--record")) automation::StartRecording(o.Get("--record"));
  int rc = o.headless ? RunHeadless(start) : RunWindowed(start);
  automation::FinishRecording();

  // Walks a copy, since a quit handler may create or destroy components and so change the list
  // itself.
  for (Component* c : std::vector<Component*>(Runtime::Get().components()))
    if (c && c->IsAlive()) c->OnApplicationQuit();
  // Comes after the quit handlers so that what they store is saved too. A failure is logged but
  // leaves the exit code as it is.
  if (!PlayerPrefs::Save()) Debug::LogError("Progress could not be saved on quit");
  Settings::Save();
  Runtime::Get().Reset();
  PlayerPrefs::Close();
  Settings::Close();
  Debug::CloseLogFile();
  return rc;
}

}  // namespace app
