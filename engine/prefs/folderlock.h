#pragma once
#include <memory>
#include <string>

namespace eng {

// An advisory lock on a data folder, held while it lives: the file
// "ricochet.lock" beside the saved store, locked with flock. Two copies of
// the game on one folder would each write the money from their own stale
// value; the second copy asks for the lock, is refused and stays out.
// The lock goes with the process, so a crashed copy never leaves it behind.
class FolderLock {
 public:
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // The lock on `dir` (made if missing), or null with `error` set: another
  // process holds it, or the file cannot be opened.
  static std::unique_ptr<FolderLock> Acquire(const std::string& dir, std::string& error);

  static constexpr const char* kFileName = "ricochet.lock";

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
