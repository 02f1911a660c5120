#pragma once
#include <string>

namespace eng {

// Tells whether anything in one folder may have changed since the watch began
// or was last asked: a file written, created, deleted, renamed or touched, or
// the folder itself removed or moved. It lets what was read from the folder
// be kept without looking at every file again. Where the system cannot watch
// the folder (it does not exist, no watches are left), or in a process forked
// after the watch began, every question answers "changed", so a caller simply
// reads afresh each time.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool watching() const { return fd_ >= 0; }
  // True once something has changed (and from then on: a watch that has seen
  // a change is used up; begin a new one after reading again).
  bool Changed();

 private:
  int fd_ = -1;
  int pid_ = 0;
  bool changed_ = false;
};

}  // namespace eng
