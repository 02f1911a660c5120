#include "automation/savejournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/automation/scriptrunner.h"
#include "engine/core/jsontext.h"
#include "engine/prefs/playerprefs.h"

namespace automation {
namespace {

using eng::PlayerPrefs;
using nlohmann::json;

struct Journal {
  int fd = -1;
  int saves = 0;
};

Journal& J() {
  static Journal j;
  return j;
}

json StoreValues() { return eng::automation::ScriptRunner::PrefsJson(PlayerPrefs::Keys()); }

// The whole line in as few writes as the kernel allows; a kill part-way
// leaves a last line without its newline, which the check ignores.
void Append(const json& line) {
  std::string text = line.dump() + "\n";
  for (size_t at = 0; at < text.size();) {
    ssize_t n = write(J().fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

void OnSave(PlayerPrefs::SaveStage stage) {
  Journal& j = J();
  if (stage == PlayerPrefs::SaveStage::Committing)
    Append({{"saving", ++j.saves}, {"prefs", StoreValues()}});
  else
    Append({{"saved", j.saves}});
}

// What the journal says the store may hold: the last save seen through, and
// a save seen starting after it.
struct Expected {
  int saved = 0;
  json savedValues = json::object();
  int saving = 0;
  std::optional<json> savingValues;
};

Expected Read(std::istream& in) {
  Expected e;
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // cut off by the kill: its write never finished
    std::optional<json> entry = eng::ParseJson(line);
    if (!entry || !entry->is_object()) continue;
    if (entry->contains("saving") && entry->contains("prefs")) {
      e.saving = entry->value("saving", 0);
      e.savingValues = (*entry)["prefs"];
    } else if (entry->contains("saved") && e.savingValues && entry->value("saved", -1) == e.saving) {
      e.saved = e.saving;
      e.savedValues = std::move(*e.savingValues);
      e.savingValues.reset();
    }
  }
  return e;
}

// Keys whose value in the store differs from `expected` (missing, extra or changed).
json Differences(const json& store, const json& expected) {
  json keys = json::array();
  for (auto& [k, v] : expected.items())
    if (!store.contains(k) || store[k] != v) keys.push_back(k);
  for (auto& [k, v] : store.items())
    if (!expected.contains(k)) keys.push_back(k);
  return keys;
}

}  // namespace

bool StartSaveJournal(const std::string& path, std::string& error) {
  StopSaveJournal();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "the save journal " + path + " cannot be written: " + std::strerror(errno);
    return false;
  }
  J() = Journal{fd, 0};
  // The store as opened is save 0: a kill before the first save must leave it so.
  Append({{"saving", 0}, {"prefs", StoreValues()}});
  Append({{"saved", 0}});
  PlayerPrefs::SetSaveObserver(OnSave);
  return true;
}

void StopSaveJournal() {
  PlayerPrefs::SetSaveObserver({});
  if (J().fd >= 0) close(J().fd);
  J() = Journal{};
}

int CheckSaveJournal(const std::string& path, std::ostream& out, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "the save journal " << path << " cannot be read\n";
    return 2;
  }
  Expected e = Read(in);
  json store = StoreValues();
  json report = {{"saved", e.saved}, {"saving", e.savingValues ? json(e.saving) : json(nullptr)}};
  int rc = 0;
  if (store == e.savedValues) {
    report["store"] = "saved " + std::to_string(e.saved);
  } else if (e.savingValues && store == *e.savingValues) {
    report["store"] = "saving " + std::to_string(e.saving);
  } else {
    report["store"] = "differs";
    report["keys"] = Differences(store, e.savedValues);
    rc = 1;
  }
  out << report.dump() << std::endl;
  return rc;
}

}  // namespace automation
