#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Past the file-size limit the kernel raises SIGXFSZ, whose default action ends the game. Blocked on this
// thread for the call and swallowed afterwards, it leaves the write to fail with EFBIG like any other.
class FileSizeSignalBlock {
 public:
  FileSizeSignalBlock() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  ~FileSizeSignalBlock() {
    const int saved = errno;
    sigset_t pending;
    if (!sigismember(&old_, SIGXFSZ) && sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
      const timespec now{};
      sigtimedwait(&set_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved;
  }
  FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
  FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

 private:
  sigset_t set_{};
  sigset_t old_{};
};

// 0, or the errno of the call that failed. `offset` < 0 appends at the file position.
int WriteFully(int fd, std::span<const uint8_t> bytes, int64_t offset) {
  FileSizeSignalBlock block;
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = offset < 0 ? ::write(fd, p, left) : ::pwrite(fd, p, left, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a regular file that takes nothing would loop forever
    p += n;
    left -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return 0;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = target;
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return tmp;
}

// A game killed while writing leaves its temporary file behind; the next writer of the same file removes
// those whose process is gone, so a crash-prone run does not litter the data folder.
void RemoveStaleTemps(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".tmp-";
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (pid <= 0 || !end || *end != '-' || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
  if (target_.empty() || !target_.has_filename()) {
    Log::Error("Could not write \"{}\": not a file path", target_.string());
    return;
  }
  temp_ = TempPathFor(target_);
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();  // nothing was created, so nothing may be removed
    Fail("creating the temporary file", err);
  }
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Write(std::span<const uint8_t> bytes) {
  if (!ok()) return false;
  if (int err = WriteFully(fd_, bytes, -1)) return Fail("writing", err);
  return true;
}

bool AtomicFile::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  if (!ok()) return false;
  if (int err = WriteFully(fd_, bytes, static_cast<int64_t>(offset))) return Fail("writing", err);
  return true;
}

bool AtomicFile::Commit() {
  if (!ok()) return false;
  if (::fsync(fd_) != 0) return Fail("syncing", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail("closing", errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail("moving into place", errno);
  temp_.clear();
  // The rename only survives a power cut once the folder entry itself reached the disk.
  const std::filesystem::path dir = target_.parent_path();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return Fail("opening the folder to sync it", errno);
  // Some file systems cannot sync a folder at all (EINVAL); there is nothing more to do on those.
  const int err = ::fsync(dfd) == 0 ? 0 : errno;
  ::close(dfd);
  if (err != 0 && err != EINVAL) return Fail("syncing the folder", err);
  RemoveStaleTemps(target_);
  return true;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool AtomicFile::Fail(const char* step, int err) {
  Abandon();
  Log::Error("Could not write {}: {} failed: {}", target_.string(), step, ErrnoText(err));
  return false;
}

bool AtomicFile::WriteAll(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  AtomicFile f(target);
  return f.Write(bytes) && f.Commit();
}

bool AtomicFile::WriteAll(const std::filesystem::path& target, std::string_view text) {
  AtomicFile f(target);
  return f.Write(text) && f.Commit();
}

}  // namespace engine
