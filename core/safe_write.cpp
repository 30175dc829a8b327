#include "core/safe_write.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>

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
    throw WriteError(target, TWriteProblem::System, err, "cannot write \"" + target.string() + "\": " + ErrorText(err));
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
    static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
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
// a default ACL of the folder) apply as to any new file; a file for its
// owner alone is created 0600.
struct TTempFile {
    fs::path Path;
    int Fd = -1;
};

std::optional<TTempFile> CreateTempFile(const fs::path& target, bool ownerOnly, int& err)
{
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + ShortenedName(target.filename().string(), MaxNameInTemp) + ".";
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        TTempFile tmp{dir / (prefix + RandomSuffix() + ".tmp"), -1};
        tmp.Fd = ::open(tmp.Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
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

// Temporary files being written right now, kept where a signal handler can
// reach them: a handler may only make async-signal-safe calls, so the paths
// sit in fixed character buffers and each slot is claimed through an atomic.
enum TempSlotState : int { SlotFree, SlotFilling, SlotArmed };
struct TPendingTemp {
    std::atomic<int> State{SlotFree};
    char Path[PATH_MAX];
};
constexpr std::size_t MaxPendingTemps = 8;
TPendingTemp PendingTemps[MaxPendingTemps];

// The signals that end a save half-way by default; on these the temporary
// file is removed before the process dies.
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTempsAndDie(int sig)
{
    for (TPendingTemp& slot : PendingTemps)
        if (slot.State.load() == SlotArmed) ::unlink(slot.Path);
    // SA_RESETHAND has put back the default action: the signal raised again
    // ends the process as it would have ended without the save.
    ::raise(sig);
}

// Marks a temporary file for removal by the signal handler while it exists.
class TArmedTemp {
public:
    explicit TArmedTemp(const fs::path& path)
    {
        const std::string& p = path.native();
        if (p.size() >= PATH_MAX) return;
        for (TPendingTemp& candidate : PendingTemps) {
            int expected = SlotFree;
            if (!candidate.State.compare_exchange_strong(expected, SlotFilling)) continue;
            std::memcpy(candidate.Path, p.c_str(), p.size() + 1);
            candidate.State.store(SlotArmed);
            slot_ = &candidate;
            return;
        }
        // Every slot is taken by other saves at this moment: this one is
        // written all the same, only without removal on a signal.
    }
    TArmedTemp(const TArmedTemp&) = delete;
    TArmedTemp& operator=(const TArmedTemp&) = delete;
    ~TArmedTemp() { Disarm(); }
    // Called once the temporary file is gone (renamed into place or removed).
    void Disarm()
    {
        if (slot_ != nullptr) slot_->State.store(SlotFree);
        slot_ = nullptr;
    }

private:
    TPendingTemp* slot_ = nullptr;
};

// While at least one save is under way: SIGINT, SIGTERM and SIGHUP remove the
// temporary files before the process dies, and SIGXFSZ is ignored so that a
// file size limit fails the write with EFBIG (a failed save, cleaned up)
// instead of killing the process. Only signals left at their default action
// are taken over (a program that ignores SIGHUP keeps ignoring it), and every
// action is put back when the last save ends.
class TSaveSignalScope {
public:
    TSaveSignalScope()
    {
        const std::lock_guard lock(mutex_);
        if (activeSaves_++ > 0) return;
        for (std::size_t i = 0; i < std::size(CleanupSignals); ++i) {
            struct sigaction handler {};
            handler.sa_handler = RemoveTempsAndDie;
            handler.sa_flags = SA_RESETHAND;
            sigemptyset(&handler.sa_mask);
            changed_[i] = TakeOver(CleanupSignals[i], handler, saved_[i]);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        changedFileSize_ = TakeOver(SIGXFSZ, ignore, savedFileSize_);
    }
    TSaveSignalScope(const TSaveSignalScope&) = delete;
    TSaveSignalScope& operator=(const TSaveSignalScope&) = delete;
    ~TSaveSignalScope()
    {
        const std::lock_guard lock(mutex_);
        if (--activeSaves_ > 0) return;
        for (std::size_t i = 0; i < std::size(CleanupSignals); ++i)
            if (changed_[i]) ::sigaction(CleanupSignals[i], &saved_[i], nullptr);
        if (changedFileSize_) ::sigaction(SIGXFSZ, &savedFileSize_, nullptr);
    }

private:
    // Installs `action` for `sig` if the signal has its default action.
    static bool TakeOver(int sig, const struct sigaction& action, struct sigaction& saved)
    {
        if (::sigaction(sig, nullptr, &saved) != 0) return false;
        if ((saved.sa_flags & SA_SIGINFO) != 0 || saved.sa_handler != SIG_DFL) return false;
        return ::sigaction(sig, &action, nullptr) == 0;
    }

    static inline std::mutex mutex_;
    static inline int activeSaves_ = 0;
    static inline struct sigaction saved_[std::size(CleanupSignals)]{};
    static inline bool changed_[std::size(CleanupSignals)]{};
    static inline struct sigaction savedFileSize_ {};
    static inline bool changedFileSize_ = false;
};

// Writes all of `bytes` to `fd`; 0 when done, otherwise the errno of the
// failure (EIO for a write that makes no progress and reports no error).
int WriteAll(int fd, std::string_view bytes, const TFileOps& ops)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ops.Write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) return errno;
        } else if (n == 0) {
            return EIO;  // no progress and no error: give up rather than spin
        } else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    return 0;
}

// A device, FIFO or terminal that exists already is written as it is, as cp
// writes it: there is no earlier content to keep, and replacing the node by
// a plain file would break it (think of /dev/null or /dev/stdout).
void WriteDirectly(const fs::path& target, std::string_view bytes, const TFileOps& ops)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) Fail(target, errno);
    if (const int err = WriteAll(fd, bytes, ops); err != 0) {
        ::close(fd);
        Fail(target, err);
    }
    if (ops.Close(fd) != 0) Fail(target, errno);
}

// Writes `bytes` to a temporary file beside `realTarget` and renames it over
// `realTarget` once every byte is on disk; `target` names it in messages.
void ReplaceAtomically(const fs::path& target, const fs::path& realTarget, std::string_view bytes, const TFileOps& ops,
                       bool ownerOnly)
{
    const TSaveSignalScope signals;
    int err = 0;
    std::optional<TTempFile> tmp = CreateTempFile(realTarget, ownerOnly, err);
    if (!tmp) Fail(target, err);
    TArmedTemp armed(tmp->Path);

    // Removes the temporary file and reports the failure with errno `e`.
    const auto abandon = [&](int e) {
        if (tmp->Fd >= 0) ::close(tmp->Fd);
        ::unlink(tmp->Path.c_str());
        armed.Disarm();
        Fail(target, e);
    };

    struct stat old {};
    if (::stat(realTarget.c_str(), &old) == 0 && S_ISREG(old.st_mode)) CopyOwnerAndMode(tmp->Fd, old);
    // Also when it replaces a file that others could read.
    if (ownerOnly && ::fchmod(tmp->Fd, 0600) != 0) abandon(errno);

    if (const int e = WriteAll(tmp->Fd, bytes, ops); e != 0) abandon(e);

    while (ops.Sync(tmp->Fd) != 0)
        if (errno != EINTR) abandon(errno);

    // close releases the descriptor even when it reports an error, so it is
    // never retried; its error (a delayed write failure) fails the save.
    const int fd = tmp->Fd;
    tmp->Fd = -1;
    if (ops.Close(fd) != 0) abandon(errno);

    if (::rename(tmp->Path.c_str(), realTarget.c_str()) != 0) abandon(errno);
    armed.Disarm();
    SyncFolder(realTarget);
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

void WriteFileSafely(const fs::path& target, std::string_view bytes, const TFileOps& ops, bool ownerOnly)
{
    struct stat entry {};
    if (::lstat(target.c_str(), &entry) != 0) {
        // Nothing there yet (or the folder is missing, which creating the
        // temporary file reports).
        ReplaceAtomically(target, target, bytes, ops, ownerOnly);
        return;
    }
    const bool link = S_ISLNK(entry.st_mode);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        // A link that leads nowhere is left as it is: creating the file it
        // names would write somewhere the user did not name.
        if (link && errno == ENOENT)
            throw WriteError(
                target, TWriteProblem::DanglingLink, errno,
                "cannot write \"" + target.string() + "\": it is a symbolic link to a file that does not exist");
        if (link && errno == ELOOP)
            throw WriteError(
                target, TWriteProblem::LinkLoop, errno,
                "cannot write \"" + target.string() + "\": it is a symbolic link that leads round in a loop");
        Fail(target, errno);
    }
    if (S_ISDIR(st.st_mode)) Fail(target, EISDIR);
    if (!S_ISREG(st.st_mode)) {
        WriteDirectly(target, bytes, ops);
        return;
    }
    if (!link) {
        ReplaceAtomically(target, target, bytes, ops, ownerOnly);
        return;
    }
    // A link to a regular file: the file it points to is replaced, and the
    // link stays.
    std::error_code ec;
    const fs::path real = fs::canonical(target, ec);
    if (ec) Fail(target, ec.value());
    ReplaceAtomically(target, real, bytes, ops, ownerOnly);
}

}  // namespace detail

void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes)
{
    static const detail::TFileOps ops = detail::SystemFileOps();
    detail::WriteFileSafely(target, bytes, ops);
}

void WriteOwnerOnlyFileSafely(const std::filesystem::path& target, std::string_view bytes)
{
    static const detail::TFileOps ops = detail::SystemFileOps();
    detail::WriteFileSafely(target, bytes, ops, true);
}

}  // namespace ziwei
