// Child process for the saved-store kill test: writes numbered batches into
// the store and acknowledges each one on standard output once Save returned.
// The parent kills it at random moments and checks what survived.
//
//   prefs_writer <data-dir> <first-batch> <keys-per-batch>
//
// Batch b sets, in one Save:
//   batch/<b>/<i>  = b (even i as a number, odd i as text), i < keys-per-batch
//   slot/<i>       = b (the same keys overwritten by every batch)
//   last           = b
//   gone/<b>       = b, and deletes gone/<b-1>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/debug.h"
#include "engine/prefs/playerprefs.h"

namespace {

bool WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <data-dir> <first-batch> <keys-per-batch>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int first = std::atoi(argv[2]);
  const int keys = std::atoi(argv[3]);
  if (!eng::PlayerPrefs::Open(dir)) return 3;

  using eng::PlayerPrefs;
  for (int b = first;; ++b) {
    const std::string prefix = "batch/" + std::to_string(b) + "/";
    for (int i = 0; i < keys; ++i) {
      if (i % 2 == 0)
        PlayerPrefs::SetInt(prefix + std::to_string(i), b);
      else
        PlayerPrefs::SetString(prefix + std::to_string(i), std::to_string(b));
      PlayerPrefs::SetInt("slot/" + std::to_string(i), b);
    }
    PlayerPrefs::SetInt("last", b);
    PlayerPrefs::SetInt("gone/" + std::to_string(b), b);
    PlayerPrefs::DeleteKey("gone/" + std::to_string(b - 1));
    if (!PlayerPrefs::Save()) return 4;

    const std::string ack = std::to_string(b) + "\n";
    if (!WriteAll(ack.data(), ack.size())) return 0;
  }
}
