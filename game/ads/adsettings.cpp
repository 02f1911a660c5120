/*
 * Reads the ad settings afresh on each call and turns them into cleaned values, request options
 * and complete look-up URLs. RegionUrl and TimeUrl build on the single getters and check before
 * joining, so a caller gets either a full URL or an empty string with a reason.
 */
#include "game/ads/adsettings.h"

#include <algorithm>
#include <cctype>

#include "engine/prefs/settings.h"

namespace {

std::string Trimmed(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  // base() turns the reverse iterator into the position just past the last non-space; a blank
  // string is already empty here and stays so.
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Drops trailing slashes because the URL builders append paths that begin with one.
std::string Base(const std::string& key) {
  std::string v = Trimmed(eng::Settings::GetString(key));
  while (!v.empty() && v.back() == '/') v.pop_back();
  return v;
}

// Accepts 1 to 32 characters; the plain range test keeps the result independent of the locale.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string AdSettings::RegionEndpoint() { return Base("ads.regionEndpoint"); }
std::string AdSettings::TimeEndpoint() { return Base("ads.timeEndpoint"); }
std::string AdSettings::TimeId() { return Trimmed(eng::Settings::GetString("ads.timeId")); }
std::string AdSettings::TimeKey() { return Trimmed(eng::Settings::GetString("ads.timeKey")); }
std::string AdSettings::MailSuffix() { return eng::Settings::GetString("ads.mailSuffix"); }

eng::WebRequestOptions AdSettings::RequestOptions() {
  eng::WebRequestOptions o = eng::WebRequest::Defaults();
  std::string ca = Trimmed(eng::Settings::GetString("web.caFile"));
  if (!ca.empty()) o.caFile = ca;
  // A zero, negative or missing time-out leaves the engine's default in force.
  int connect = eng::Settings::GetInt("web.connectTimeoutMs", 0);
  if (connect > 0) o.connectTimeoutMs = connect;
  int total = eng::Settings::GetInt("web.timeoutMs", 0);
  if (total > 0) o.timeoutMs = total;
  return o;
}

std::string AdSettings::RegionUrl(std::string* error) {
  std::string base = RegionEndpoint();
  if (base.empty()) {
    if (error) *error = "the region look-up endpoint is not set (setting \"ads.regionEndpoint\")";
    return {};
  }
  return base + "/getIp";
}

std::string AdSettings::TimeUrl(std::string* error) {
  std::string base = TimeEndpoint();
  std::string id = TimeId(), key = TimeKey();
  // The first failing check wins, so a missing endpoint is reported before missing or malformed
  // account values.
  const char* problem = nullptr;
  if (base.empty()) problem = "the network-time endpoint is not set (setting \"ads.timeEndpoint\")";
  else if (id.empty() || key.empty()) problem = "the network-time account values are not set (settings \"ads.timeId\", \"ads.timeKey\")";
  // Digits only: the values go into the query as they are.
  else if (!AllDigits(id) || !AllDigits(key)) problem = "the network-time account values must be digits";
  if (problem) {
    if (error) *error = problem;
    return {};
  }
  return base + "/api/time/getapi.php?id=" + id + "&key=" + key + "&type=1";
}
