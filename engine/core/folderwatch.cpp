#include "engine/core/folderwatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace eng {

namespace {
constexpr uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE |
                             IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
}

FolderWatch::FolderWatch(const std::string& folder) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (inotify_add_watch(fd_, folder.c_str(), kEvents | IN_ONLYDIR) < 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  pid_ = getpid();
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

bool FolderWatch::Changed() {
  if (changed_ || fd_ < 0) return true;
  // A forked child shares the parent's event queue: one of them would read
  // the other's news.
  if (getpid() != pid_) return changed_ = true;
  alignas(inotify_event) char buf[4096];
  // Events are queued by the writing call itself, so a change made before
  // this question is always in the queue when it is asked.
  if (read(fd_, buf, sizeof buf) > 0) changed_ = true;
  return changed_;
}

}  // namespace eng
