#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Keeps one copy of the game on a profile folder: an exclusive lock (flock) on "profile.lock" in
// the folder, held while the object lives, with the holder's process id written in the file. The
// kernel drops the lock when the process ends, however it ends, so a crash never leaves the
// folder locked.
class ProfileLock {
 public:
  enum class Result { Locked, HeldByAnother, Unavailable };

  // Takes the lock. HeldByAnother: `message` says which process holds it. Unavailable: the lock
  // file cannot be made (a read-only folder); `message` says why, and the caller goes on unlocked.
  static std::unique_ptr<ProfileLock> Acquire(const std::filesystem::path& folder, Result* result,
                                              std::string* message);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  static constexpr const char* kFileName = "profile.lock";

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
