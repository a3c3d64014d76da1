/*
 * Reads, replaces, cleans up and sets aside whole files through POSIX calls. A replacement writes
 * a temporary file, flushes it and renames it over the target; if the process dies before the
 * rename, RemoveLeftoverTemporaries later recognises the file by its name pattern. MoveAside gives
 * a file a dated name without overwriting another. Reading, writing and moving report failures as
 * SaveError, while the clean-up skips what it cannot remove.
 */
#include "engine/save/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/save/SaveError.h"

namespace engine {
namespace {

// Owns one descriptor and closes it on scope exit, including when Fail throws. A negative value
// stands for a failed open and is not closed; copying is barred because two owners would close the
// same number twice.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  // Closing can report a late write error, so the writer closes explicitly and checks.
  int Close() {
    const int result = ::close(fd_);
    // Cleared even when close fails, so the destructor cannot close a number the system may have
    // given out again.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Takes the code as an argument because create_directories reports through an error_code rather
// than errno.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw SaveError(what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // Only a missing file counts as "none"; a permission error, for example, throws, so callers
    // can't mistake an unreadable file for an absent one.
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", path, errno);
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    // A signal interrupted the call before any data arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read", path, errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) Fail("cannot create the directory of", path, ec.value());

  std::string tempName(".");  // hidden, and next to the target so that the rename stays on one file system
  tempName += path.filename().string();
  tempName += ".XXXXXX";
  std::string tempPath = (directory / tempName).string();
  // mkostemp writes the chosen characters into tempPath itself, so the later unlink and rename use
  // the real name.
  UniqueFd fd(::mkostemp(tempPath.data(), O_CLOEXEC));
  if (fd.get() < 0) Fail("cannot create a temporary file for", path, errno);
  // Declared only once the temporary file exists, so every throw from here up to the rename
  // removes it.
  struct RemoveUnlessKept {
    const std::string& path;
    bool keep = false;
    ~RemoveUnlessKept() {
      if (!keep) ::unlink(path.c_str());
    }
  } temp{tempPath};

  // write may accept fewer bytes than asked, so each round continues from the count already
  // written; empty input skips the loop and yields an empty file.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot write", path, errno);
    done += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename, or a power loss could leave the target name
  // pointing at incomplete content.
  if (::fsync(fd.get()) != 0) Fail("cannot flush", path, errno);
  if (fd.Close() != 0) Fail("cannot close", path, errno);
  if (std::rename(tempPath.c_str(), path.c_str()) != 0) Fail("cannot replace", path, errno);
  // The temporary name is gone after the rename, so there is nothing left to unlink.
  temp.keep = true;

  // The rename is durable only once the directory entry is on disk as well.
  UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) Fail("cannot flush the directory of", path, errno);
}

namespace {

bool IsTemporaryOf(const std::string& candidate, const std::string& target) {
  // "." + target + "." + six characters from mkostemp's alphabet.
  constexpr std::size_t kRandom = 6;
  // For target "save.dat" a match has 8 + 2 + 6 = 16 characters, such as ".save.dat.aB3xY9".
  if (candidate.size() != target.size() + 2 + kRandom) return false;
  if (candidate[0] != '.' || candidate.compare(1, target.size(), target) != 0 || candidate[target.size() + 1] != '.')
    return false;
  for (std::size_t i = target.size() + 2; i < candidate.size(); ++i) {
    const char c = candidate[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Best effort: a failure is ignored, since the removal or move has already taken place.
void SyncDirectory(const std::filesystem::path& directory) {
  UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  const std::string target = path.filename().string();
  std::vector<std::filesystem::path> removed;
  std::error_code ec;
  // A directory that cannot be opened sets ec, which ends the loop at once and gives an empty
  // list.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& candidate = it->path();
    if (!IsTemporaryOf(candidate.filename().string(), target)) continue;
    std::error_code statusError;
    // symlink_status does not follow links, so a symbolic link with a matching name is left in
    // place.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(candidate, statusError))) continue;
    if (::unlink(candidate.c_str()) == 0) removed.push_back(candidate);
  }
  if (!removed.empty()) SyncDirectory(directory);
  return removed;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path.filename().string();
  base += '.';
  base += label;
  base += '-';
  base += stamp;
  // The first try has no suffix, then "-2" up to "-999"; if all are taken, the call fails with
  // EEXIST.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = path;
    aside.replace_filename(n == 1 ? base : base + "-" + std::to_string(n));
    // link + unlink rather than rename: a link never replaces a file that is already there.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      // Until this unlink both names refer to the same file, so a crash in between leaves an extra
      // name rather than losing the data.
      if (::unlink(path.c_str()) != 0) Fail("cannot move aside", path, errno);
      SyncDirectory(path.has_parent_path() ? path.parent_path() : ".");
      return aside;
    }
    if (errno == EEXIST) continue;
    // These codes are taken to mean that hard links are unavailable; other errors end the move.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
      Fail("cannot move aside", path, errno);
    // A file system without hard links: a rename, once the name is seen to be free.
    std::error_code ec;
    if (std::filesystem::exists(aside, ec)) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) Fail("cannot move aside", path, errno);
    SyncDirectory(path.has_parent_path() ? path.parent_path() : ".");
    return aside;
  }
  Fail("cannot move aside", path, EEXIST);
}

}  // namespace engine
