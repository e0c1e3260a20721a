/*
 * Forwards each virtual file call to the matching POSIX function and hands back its result with
 * errno untouched; nothing is retried here.
 */
#include "engine/storage/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace engine {

int FileOps::Open(const char* path, int flags, int mode) { return ::open(path, flags, mode); }
ssize_t FileOps::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::Fsync(int fd) { return ::fsync(fd); }
int FileOps::Close(int fd) { return ::close(fd); }
int FileOps::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::Link(const char* from, const char* to) { return ::link(from, to); }
int FileOps::Unlink(const char* path) { return ::unlink(path); }

// One shared instance, built on first use, whose address stays valid for callers that keep a
// pointer.
FileOps& FileOps::Real() {
  static FileOps real;
  return real;
}

}  // namespace engine
