#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace eng::test {

/// While alive, this process cannot write a byte into any file (the file-size limit is 0 and
/// SIGXFSZ is ignored, so a write fails with EFBIG). Unlike mode bits this stops root too, and
/// unlike a folder on a temp file's name it cannot be side-stepped by a fresh temp name.
class RefusedWrites {
 public:
  RefusedWrites() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~RefusedWrites() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace eng::test
