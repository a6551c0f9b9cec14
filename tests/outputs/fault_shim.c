// A stand-in for the C library's write, fsync, rename and close, loaded with
// LD_PRELOAD by the fault tests: it makes one call fail.
//   BUG_FAULT="write 3"      the third write fails (EIO)
//   BUG_FAULT="close 1 28"   the first close fails with errno 28 (ENOSPC)
//   BUG_FAULT_LOG=PATH       created when the fault has been injected
// Only calls on descriptors open for writing count (and every rename), so
// that each fault hits an output; standard input, output and error are left
// alone.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int countedCalls[4];

enum { kWrite, kFsync, kRename, kClose };

static const char* const kNames[] = {"write", "fsync", "rename", "close"};

static int isOutput(int fd) {
  if (fd <= 2) return 0;
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// True when this call is the one to fail; errno is then set.
static int injectFault(int function) {
  const char* setting = getenv("BUG_FAULT");
  if (!setting) return 0;
  char name[16];
  int index = 0;
  int error = EIO;
  if (sscanf(setting, "%15s %d %d", name, &index, &error) < 2) return 0;
  if (strcmp(name, kNames[function]) != 0) return 0;
  if (++countedCalls[function] != index) return 0;
  const char* log = getenv("BUG_FAULT_LOG");
  if (log) {
    const int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ssize_t (*realWrite)(int, const void*, size_t) = dlsym(RTLD_NEXT, "write");
      (void)realWrite(fd, setting, strlen(setting));
      int (*realClose)(int) = dlsym(RTLD_NEXT, "close");
      realClose(fd);
    }
  }
  errno = error;
  return 1;
}

ssize_t write(int fd, const void* bytes, size_t size) {
  static ssize_t (*real)(int, const void*, size_t);
  if (!real) real = dlsym(RTLD_NEXT, "write");
  if (isOutput(fd) && injectFault(kWrite)) return -1;
  return real(fd, bytes, size);
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = dlsym(RTLD_NEXT, "fsync");
  if (isOutput(fd) && injectFault(kFsync)) return -1;
  return real(fd);
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (!real) real = dlsym(RTLD_NEXT, "rename");
  if (injectFault(kRename)) return -1;
  return real(from, to);
}

int close(int fd) {
  static int (*real)(int);
  if (!real) real = dlsym(RTLD_NEXT, "close");
  if (isOutput(fd) && injectFault(kClose)) {
    // The descriptor is gone either way, as after a close that reports EIO.
    real(fd);
    return -1;
  }
  return real(fd);
}
