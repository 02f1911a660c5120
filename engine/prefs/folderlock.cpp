/*
 * Takes an exclusive flock on a file inside the data folder. Acquire hands the open descriptor to
 * the FolderLock it returns, whose destructor unlocks and closes it.
 */
#include "engine/prefs/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {

FolderLock::~FolderLock() {
  flock(fd_, LOCK_UN);
  close(fd_);
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& dir, std::string& error) {
  std::error_code ec;
  // The result is not checked here: if the folder is missing, open fails and sets the error.
  std::filesystem::create_directories(dir, ec);
  std::string path = (std::filesystem::path(dir) / kFileName).string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    int why = errno;
    close(fd);
    error = why == EWOULDBLOCK ? "the game is already running with the data folder " + dir
                               : "cannot lock " + path + ": " + std::strerror(why);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

}  // namespace eng
