// Environments that fail: a chosen operation after some calls, writes that fail or fall short,
// reads that stop. Install them with platform::ScopedEnvironment.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace orbeline::test {

// Forwards everything to the real environment except one operation, which succeeds for its
// first `after` calls and then fails with error for good (or, when once, for one call only).
class FailingEnvironment : public platform::ForwardingEnvironment {
 public:
  enum class Operation {
    kOpen,
    kRead,
    kReadAt,
    kWrite,
    kClose,
    kFileStatus,
    kSync,
    kTruncate,
    kLock,
    kPathStatus,
    kLinkStatus,
    kCanonicalPath,
    kChangeMode,
    kRename,
    kRenameNoReplace,
    kUnlink,
    kMakeDirectory,
    kRemoveDirectory,
    kListDirectory,
    kCurrentDirectory,
    kLocalTime,
    kStatusWithoutLinks,
  };
  explicit FailingEnvironment(Operation op, int after = 0, int error = EIO, bool once = false)
      : ForwardingEnvironment(platform::RealEnvironment()),
        op_(op),
        after_(after),
        error_(error),
        once_(once) {}

  // Calls of the chosen operation so far, failed ones included.
  int calls() const { return calls_; }
  int failures() const { return failures_; }

  int Open(const char* p, int f, mode_t m) override {
    return Fails(Operation::kOpen) ? -1 : inner_.Open(p, f, m);
  }
  ssize_t Read(int fd, void* d, std::size_t n) override {
    return Fails(Operation::kRead) ? -1 : inner_.Read(fd, d, n);
  }
  ssize_t ReadAt(int fd, void* d, std::size_t n, off_t o) override {
    return Fails(Operation::kReadAt) ? -1 : inner_.ReadAt(fd, d, n, o);
  }
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    return Fails(Operation::kWrite) ? -1 : inner_.Write(fd, d, n);
  }
  int Close(int fd) override {
    // The descriptor is released even when the close is reported to fail.
    if (Fails(Operation::kClose)) {
      const int saved = errno;
      inner_.Close(fd);
      errno = saved;
      return -1;
    }
    return inner_.Close(fd);
  }
  int FileStatus(int fd, struct stat* st) override {
    return Fails(Operation::kFileStatus) ? -1 : inner_.FileStatus(fd, st);
  }
  int Sync(int fd) override { return Fails(Operation::kSync) ? -1 : inner_.Sync(fd); }
  int Truncate(int fd, off_t n) override {
    return Fails(Operation::kTruncate) ? -1 : inner_.Truncate(fd, n);
  }
  int Lock(int fd, bool exclusive) override {
    return Fails(Operation::kLock) ? -1 : inner_.Lock(fd, exclusive);
  }
  int PathStatus(const char* p, struct stat* st) override {
    return Fails(Operation::kPathStatus) ? -1 : inner_.PathStatus(p, st);
  }
  int LinkStatus(const char* p, struct stat* st) override {
    return Fails(Operation::kLinkStatus) ? -1 : inner_.LinkStatus(p, st);
  }
  int StatusWithoutLinks(const char* p, struct stat* st) override {
    return Fails(Operation::kStatusWithoutLinks) ? -1 : inner_.StatusWithoutLinks(p, st);
  }
  bool CanonicalPath(const char* p, std::string& o) override {
    return Fails(Operation::kCanonicalPath) ? false : inner_.CanonicalPath(p, o);
  }
  int ChangeMode(const char* p, mode_t m) override {
    return Fails(Operation::kChangeMode) ? -1 : inner_.ChangeMode(p, m);
  }
  int Rename(const char* a, const char* b) override {
    return Fails(Operation::kRename) ? -1 : inner_.Rename(a, b);
  }
  int RenameNoReplace(const char* a, const char* b) override {
    return Fails(Operation::kRenameNoReplace) ? -1 : inner_.RenameNoReplace(a, b);
  }
  int Unlink(const char* p) override { return Fails(Operation::kUnlink) ? -1 : inner_.Unlink(p); }
  int MakeDirectory(const char* p, mode_t m) override {
    return Fails(Operation::kMakeDirectory) ? -1 : inner_.MakeDirectory(p, m);
  }
  int RemoveDirectory(const char* p) override {
    return Fails(Operation::kRemoveDirectory) ? -1 : inner_.RemoveDirectory(p);
  }
  bool ListDirectory(const char* p, std::vector<std::string>& n) override {
    return Fails(Operation::kListDirectory) ? false : inner_.ListDirectory(p, n);
  }
  bool ListDirectoryEntries(const char* p, std::vector<platform::DirectoryEntry>& e) override {
    return Fails(Operation::kListDirectory) ? false : inner_.ListDirectoryEntries(p, e);
  }
  bool CurrentDirectory(std::string& p) override {
    return Fails(Operation::kCurrentDirectory) ? false : inner_.CurrentDirectory(p);
  }
  bool LocalTime(std::time_t t, struct tm* out) override {
    return Fails(Operation::kLocalTime) ? false : inner_.LocalTime(t, out);
  }

 private:
  bool Fails(Operation op) {
    if (op != op_) return false;
    if (calls_++ < after_ || (once_ && failures_ > 0)) return false;
    ++failures_;
    errno = error_;
    return true;
  }

  Operation op_;
  int after_;
  int error_;
  bool once_;
  int calls_ = 0;
  int failures_ = 0;
};

// Every write fails, or stores only its first half and then reports a full device.
class FailingWrites : public platform::ForwardingEnvironment {
 public:
  enum class Mode { kFail, kShort };
  explicit FailingWrites(Mode mode)
      : ForwardingEnvironment(platform::RealEnvironment()), mode_(mode) {}
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    if (mode_ == Mode::kShort && !refused_ && n > 1) {
      refused_ = true;
      return inner_.Write(fd, d, n / 2);
    }
    errno = mode_ == Mode::kFail ? EIO : ENOSPC;
    return -1;
  }

 private:
  Mode mode_;
  bool refused_ = false;
};

// Reads succeed until after_bytes have been delivered, then fail: for good, or (once) just the
// one read, after which the file reads on as if nothing had happened.
class FailingReads : public platform::ForwardingEnvironment {
 public:
  explicit FailingReads(std::size_t after_bytes, bool once = false)
      : ForwardingEnvironment(platform::RealEnvironment()), left_(after_bytes), once_(once) {}
  ssize_t Read(int fd, void* d, std::size_t n) override {
    if (left_ == 0 && !spent_) {
      spent_ = once_;
      errno = EIO;
      return -1;
    }
    const ssize_t got = inner_.Read(fd, d, spent_ ? n : std::min(n, left_));
    if (got > 0 && !spent_) left_ -= static_cast<std::size_t>(got);
    return got;
  }

 private:
  std::size_t left_;
  bool once_;
  bool spent_ = false;
};

// A file system that keeps no extended attributes: every one of their operations says ENOTSUP.
class NoExtendedAttributes : public platform::ForwardingEnvironment {
 public:
  NoExtendedAttributes() : ForwardingEnvironment(platform::RealEnvironment()) {}
  ssize_t GetAttribute(const char*, const char*, void*, std::size_t) override { return Refuse(); }
  int SetAttribute(const char*, const char*, const void*, std::size_t) override { return Refuse(); }
  int RemoveAttribute(const char*, const char*) override { return Refuse(); }

 private:
  static int Refuse() {
    errno = ENOTSUP;
    return -1;
  }
};

}  // namespace orbeline::test
