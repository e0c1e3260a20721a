#pragma once
// The file-system calls a crash-safe write is made of, behind one seam so that tests can fail
// or stop a write at any step. The real one is the operating system's; it has no state.
#include <sys/types.h>

#include <cstddef>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;
  // Each behaves as its POSIX namesake: -1 with errno set on failure.
  virtual int Open(const char* path, int flags, int mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Link(const char* from, const char* to);
  virtual int Unlink(const char* path);

  static FileOps& Real();
};

}  // namespace engine
