#pragma once
#include <string>

#include "engine/web/webrequest.h"

// The ad subsystem's settings (keys of the app's settings file). None of the
// endpoints or account values has a built-in value: with one missing, its
// look-up fails at once and the rule keeps its restrictive default.
//
//   "ads.regionEndpoint"  base URL of the region look-up ("https://host"; "/getIp" is appended)
//   "ads.timeEndpoint"    base URL of the network-time service ("/api/time/getapi.php" is appended)
//   "ads.timeId"          the time service's account id (digits)
//   "ads.timeKey"         the time service's account key (digits)
//   "ads.mailSuffix"      what follows the support mailbox name ("@example.com")
//   "web.caFile"          a PEM file of trusted certificates instead of the system store
//   "web.connectTimeoutMs", "web.timeoutMs"   request time-outs
struct AdSettings {
  static std::string RegionEndpoint();
  static std::string TimeEndpoint();
  static std::string TimeId();
  static std::string TimeKey();
  static std::string MailSuffix();
  // The engine's request defaults with the settings' trust file and time-outs.
  static eng::WebRequestOptions RequestOptions();

  // The full look-up URLs; empty (and `error` set) when not configured.
  static std::string RegionUrl(std::string* error);
  static std::string TimeUrl(std::string* error);
};
