/*
 * Holds a profile folder through an exclusive flock on a file in it, for as long as the descriptor
 * stays open. The lock alone decides ownership; the process id in the file only serves the message
 * given to a second copy.
 */
#include "engine/platform/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The process id the holder wrote, or "" when the file holds none.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return "";
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

}  // namespace

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::filesystem::path& folder, Result* result,
                                                  std::string* message) {
  const std::filesystem::path file = folder / kFileName;
  // O_CLOEXEC keeps a program started by the game from inheriting the lock. There is no O_TRUNC,
  // because the file may hold the id of a running holder.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *result = Result::Unavailable;
    *message = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since pread and close may overwrite errno.
    const int error = errno;
    const std::string pid = HolderOf(fd);
    close(fd);
    if (error != EWOULDBLOCK) {
      *result = Result::Unavailable;
      *message = "cannot lock " + file.string() + ": " + std::strerror(error);
      return nullptr;
    }
    *result = Result::HeldByAnother;
    *message = "the profile folder " + folder.string() + " is in use by another copy of the game (" +
               (pid.empty() ? std::string("its process id is unknown") : "process " + pid) +
               "); close that one first, or give this one another --profile";
    return nullptr;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied first, so a failed write does not leave an earlier holder's id.
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds without the id; a second copy then says the holder is unknown.
  }
  *result = Result::Locked;
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

// Closing releases the lock; the file stays in the folder.
ProfileLock::~ProfileLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
