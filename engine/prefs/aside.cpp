/*
 * Moves a file out of the way under a time-stamped name, and replaces a file's contents through a
 * temporary file and a rename. Both end by syncing the containing folder, because a rename
 * survives a power cut only once the directory itself is on disk.
 */
#include "engine/prefs/aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace eng::prefs_detail {
namespace {

bool Exists(const std::string& p) {
  // lstat does not follow links, so a dangling symlink also counts as a taken name.
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// "prefs.db" gives ".", "/prefs.db" gives "/" and "/a/b" gives "/a".
std::string Folder(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& path) {
  int fd = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

AsideResult MoveAside(const std::string& path, const std::string& tag,
                      const std::vector<std::string>& companionSuffixes) {
  AsideResult r;
  std::string base = path + "." + tag + "-" + Stamp();
  std::string target = base;
  // Never overwrite an earlier moved-aside file, not even one from the same second.
  for (int n = 2; n < 1000; ++n) {
    // A name is free only if the file and its companions can all use it, so they keep matching
    // names.
    bool taken = Exists(target);
    for (const auto& s : companionSuffixes) taken = taken || Exists(target + s);
    if (!taken) break;
    target = base + "-" + std::to_string(n);
  }
  // The main file goes first: if it cannot move, the companions stay beside it.
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    r.error = std::strerror(errno);
    return r;
  }
  for (const auto& s : companionSuffixes) {
    if (Exists(path + s)) std::rename((path + s).c_str(), (target + s).c_str());
  }
  SyncFolder(path);
  r.ok = true;
  r.newPath = target;
  return r;
}

std::string WriteFileAtomically(const std::string& path, const std::string& data) {
  // The process id keeps two processes from writing the same temporary file.
  std::string tmp = path + ".tmp-" + std::to_string(getpid());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot create ") + tmp + ": " + std::strerror(errno);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop advances by what was written; an
    // interrupted call is repeated.
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
      close(fd);
      unlink(tmp.c_str());
      return err;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename gives it the real name. close runs even when fsync
  // failed, so the descriptor is not leaked.
  int synced = fsync(fd);
  int closed = close(fd);
  if (synced != 0 || closed != 0) {
    std::string err = std::string("cannot flush ") + tmp + ": " + std::strerror(errno);
    unlink(tmp.c_str());
    return err;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = std::string("cannot replace ") + path + ": " + std::strerror(errno);
    unlink(tmp.c_str());
    return err;
  }
  SyncFolder(path);
  return {};
}

}  // namespace eng::prefs_detail
