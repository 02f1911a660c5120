#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/host/hostbridge.h"
#include "engine/host/recordinghost.h"
#include "engine/prefs/settings.h"
#include "engine/testing/harness.h"
#include "game/ads/adcensor.h"
#include "game/ads/admanager.h"
#include "game/ads/crazybox.h"
#include "game/ads/debugger.h"
#include "game/ads/nativetimer.h"

namespace adstest {

// Unix seconds of a Beijing wall-clock time, computed without the code under test.
inline int64_t Beijing(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return static_cast<int64_t>(timegm(&t)) - 8 * 3600;
}

// The device clock reads this moment from now on.
inline void At(int64_t stamp) {
  ADCensor::deviceClock = [stamp] { return stamp; };
}

// Sets TZ for a scope.
class ScopedTZ {
 public:
  explicit ScopedTZ(const char* tz) {
    if (const char* old = getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTZ() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// A clean ad subsystem: class defaults, no answers, a recording host, a
// settings file of its own and no data folder.
struct AdsTest : ::testing::Test {
  eng::testing::Harness h;
  std::shared_ptr<eng::RecordingHost> host = std::make_shared<eng::RecordingHost>();
  eng::ScopedHost scopedHost{host};
  std::string configDir;
  std::string savedDataRoot = eng::Resources::dataRoot();

  AdsTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ricochet-ads-XXXXXX").string();
    configDir = mkdtemp(tmpl.data()) ? tmpl : std::string();
    eng::Settings::ResetForTesting();
    eng::Settings::Open(configDir);
    eng::Resources::SetDataRoot("");
    ResetAds();
  }

  ~AdsTest() override {
    ResetAds();
    eng::Settings::ResetForTesting();
    eng::Resources::SetDataRoot(savedDataRoot);
    std::error_code ec;
    if (!configDir.empty()) std::filesystem::remove_all(configDir, ec);
  }

  static void ResetAds() {
    ADCensor::ResetState();
    ADManager::ResetState();
    Debugger::debugMode = false;
    NativeTimer::existTimer = false;
    CrazyBoxManager::instance.Reset();
    // A Saturday morning in a year with a calendar, unless a test says otherwise.
    At(Beijing(2025, 3, 15, 10));
  }

};

}  // namespace adstest
