#pragma once
// The command line of `ricochet`: one table of flags, parsed into Options.
// To add a flag, add a row to the table in options.cpp (or call AddFlag
// before parsing). A row without its own `apply` stores its value in
// Options::extra under the flag's name, so a tool can read it with
// options.Has("--replay") / options.Get("--replay").
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool verbose = false;  // every log line on standard error, not only warnings and errors
  int64_t frames = -1;   // stop after this many frames; -1 = no bound
  double seconds = -1;   // stop after this much frame time; -1 = no bound
  std::string screenshot;
  std::string dataDir;      // saved store and log; default: UserDirs::Data()
  std::string configDir;    // settings.json; default: UserDirs::Config()
  std::string gameDataDir;  // levels, texts...; default: see GameDataDirectory()
  std::string lang;         // "cn", "en" or "" (the game's own choice)
  int scene = 0;
  int width = 0, height = 0;  // --size: window size, or the headless picture size
  int jobs = 0;               // --jobs: processes of the level check; 0 = one per core
  bool version = false;
  bool help = false;
  std::map<std::string, std::string> extra;  // flags without their own field

  bool Has(const std::string& flag) const { return extra.count(flag) > 0; }
  std::string Get(const std::string& flag, const std::string& fallback = "") const {
    auto it = extra.find(flag);
    return it == extra.end() ? fallback : it->second;
  }
};

struct Flag {
  std::string name;       // "--frames"
  std::string valueName;  // "N"; empty for a switch
  std::string help;
  // Stores the value; returns an error text ("" when fine). When empty the
  // value goes to Options::extra.
  std::function<std::string(Options&, const std::string& value)> apply;
  bool headlessOnly = false;  // listed under the headless tools in --help
  // The value may be left out ("--verify-levels" alone, or followed by
  // another flag); it is then empty.
  bool optionalValue = false;
  // Takes one value or more: the arguments up to the next flag, kept in
  // Options::extra joined by newlines.
  bool manyValues = false;
};

const std::vector<Flag>& Flags();
void AddFlag(Flag flag);

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was fine
};
// `args` without the program name. Accepts "--flag value" and "--flag=value".
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText(const std::string& program);
std::string VersionText();

}  // namespace app
