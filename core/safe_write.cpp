#include "core/safe_write.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "core/safe_write_testing.h"

namespace ziwei {

namespace detail {

namespace {

namespace fs = std::filesystem;

// Longest part of the target's name copied into the temporary name, so that
// the temporary name stays within the file system's name limit.
constexpr std::size_t MaxNameInTemp = 64;
constexpr int TempNameAttempts = 100;

std::string ErrorText(int err) { return std::system_category().message(err); }

[[noreturn]] void Fail(const fs::path& target, int err)
{
    throw WriteError("cannot write \"" + target.string() + "\": " + ErrorText(err));
}

// A symbolic link is followed, so that saving over it updates the file it
// points to instead of replacing the link with a plain file.
fs::path ResolveTarget(const fs::path& target)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path real = fs::canonical(target, ec);
        if (!ec) return real;
    }
    return target;
}

// Cuts `name` to at most `max` bytes without splitting a UTF-8 character.
std::string ShortenedName(const std::string& name, std::size_t max)
{
    if (name.size() <= max) return name;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    return name.substr(0, n);
}

std::uint64_t RandomBits()
{
    std::uint64_t v = 0;
    if (getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
    // No entropy available yet: mix the clock with a process-wide counter.
    static std::atomic<std::uint64_t> counter{0};
    v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(getpid()) << 32);
    v ^= v >> 31;
    v *= 0xBF58476D1CE4E5B9ull;
    return v ^ (v >> 29);
}

std::string RandomSuffix()
{
    static constexpr std::string_view Alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t bits = RandomBits();
    std::string s(10, ' ');
    for (char& c : s) {
        c = Alphabet[bits % Alphabet.size()];
        bits /= Alphabet.size();
    }
    return s;
}

// A temporary file beside the target, created exclusively under a fresh name
// so that concurrent saves never share one. The mode 0666 lets the umask (and
// a default ACL of the folder) apply as to any new file.
struct TTempFile {
    fs::path Path;
    int Fd = -1;
};

std::optional<TTempFile> CreateTempFile(const fs::path& target, int& err)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + ShortenedName(target.filename().string(), MaxNameInTemp) + ".";
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        TTempFile tmp{dir / (prefix + RandomSuffix() + ".tmp"), -1};
        tmp.Fd = ::open(tmp.Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (tmp.Fd >= 0) return tmp;
        if (errno != EEXIST) {
            err = errno;
            return std::nullopt;
        }
    }
    err = EEXIST;
    return std::nullopt;
}

// Gives the temporary file the owner and permissions of the file it replaces,
// as far as this process may.
void CopyOwnerAndMode(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not allowed to give the file away: at least keep the group if we can.
        (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)fchmod(fd, old.st_mode & 07777);
}

// Best effort: makes the rename itself durable. The new file is already in
// place, so a failure here is not a failed save.
void SyncFolder(const fs::path& target)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    (void)::close(fd);
}

}  // namespace

TFileOps SystemFileOps()
{
    return TFileOps{
        [](int fd, const void* buf, std::size_t count) { return ::write(fd, buf, count); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
    };
}

void WriteFileSafely(const fs::path& target, std::string_view bytes, const TFileOps& ops)
{
    const fs::path realTarget = ResolveTarget(target);

    int err = 0;
    std::optional<TTempFile> tmp = CreateTempFile(realTarget, err);
    if (!tmp) Fail(target, err);

    // Removes the temporary file and reports the failure with errno `e`.
    const auto abandon = [&](int e) {
        if (tmp->Fd >= 0) ::close(tmp->Fd);
        ::unlink(tmp->Path.c_str());
        Fail(target, e);
    };

    struct stat old{};
    if (::stat(realTarget.c_str(), &old) == 0 && S_ISREG(old.st_mode)) CopyOwnerAndMode(tmp->Fd, old);

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ops.Write(tmp->Fd, p, left);
        if (n < 0) {
            if (errno != EINTR) abandon(errno);
        } else if (n == 0) {
            abandon(EIO);   // no progress and no error: give up rather than spin
        } else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }

    while (ops.Sync(tmp->Fd) != 0)
        if (errno != EINTR) abandon(errno);

    // close releases the descriptor even when it reports an error, so it is
    // never retried; its error (a delayed write failure) fails the save.
    const int fd = tmp->Fd;
    tmp->Fd = -1;
    if (ops.Close(fd) != 0) abandon(errno);

    if (::rename(tmp->Path.c_str(), realTarget.c_str()) != 0) abandon(errno);
    SyncFolder(realTarget);
}

}  // namespace detail

void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes)
{
    static const detail::TFileOps ops = detail::SystemFileOps();
    detail::WriteFileSafely(target, bytes, ops);
}

}  // namespace ziwei
