#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "core/safe_write.h"
#include "core/safe_write_testing.h"

using namespace ziwei;
namespace fs = std::filesystem;

namespace {

// A fresh folder for each test, removed with everything in it afterwards.
class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ziwei-safe-write-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Put(const fs::path& p, const std::string& bytes)
    {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static std::set<std::string> Entries(const fs::path& d)
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(d)) names.insert(e.path().filename().string());
        return names;
    }
    static unsigned Mode(const fs::path& p)
    {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    // Expects the save to throw WriteError naming `path` and the system's
    // text for `err`.
    static void ExpectWriteError(const std::function<void()>& save, const fs::path& path, int err)
    {
        try {
            save();
            ADD_FAILURE() << "save did not fail";
        } catch (const WriteError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::strerror(err)), std::string::npos) << what;
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            // The same facts, for a window to phrase.
            EXPECT_EQ(e.Target(), path);
            EXPECT_EQ(e.Problem(), TWriteProblem::System);
            EXPECT_EQ(e.SystemError(), err);
        }
    }

    fs::path dir_;
};

const std::string Earlier = "earlier chart\r\n紫微+\r\n";

std::string LargeChart()
{
    std::string s;
    for (int i = 0; s.size() < 256 * 1024; ++i) s += "甲子 本命 6-15\r\n紫微+ =>(化)權#\r\n" + std::to_string(i);
    return s;
}

}  // namespace

TEST_F(SafeWrite, ReplacesAnExistingFileAndLeavesNothingElse)
{
    const fs::path target = dir_ / "chart.htm";
    Put(target, Earlier);
    const std::string bytes = LargeChart();
    WriteFileSafely(target, bytes);
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.htm"});

    WriteFileSafely(target, "");  // an empty file is a valid save too
    EXPECT_EQ(Read(target), "");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.htm"});
}

TEST_F(SafeWrite, KeepsPermissionsOfTheReplacedFileAndGivesNewFilesTheUmask)
{
    const fs::path existing = dir_ / "old.txt";
    Put(existing, Earlier);
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    WriteFileSafely(existing, "new");
    EXPECT_EQ(Mode(existing), 0640u);

    const mode_t saved = ::umask(027);
    WriteFileSafely(dir_ / "new.txt", "new");
    ::umask(saved);
    EXPECT_EQ(Mode(dir_ / "new.txt"), 0640u);  // 0666 & ~027, not a private 0600
}

TEST_F(SafeWrite, WritesThroughASymbolicLink)
{
    fs::create_directory(dir_ / "charts");
    const fs::path real = dir_ / "charts" / "chart.txt";
    const fs::path link = dir_ / "link.txt";
    Put(real, Earlier);
    fs::create_symlink(real, link);
    WriteFileSafely(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
    EXPECT_EQ(Entries(dir_ / "charts"), std::set<std::string>{"chart.txt"});
}

TEST_F(SafeWrite, FailsCleanlyWhenTheFileCannotBeCreatedOrPlaced)
{
    // A folder that does not exist.
    const fs::path missing = dir_ / "no-such-folder" / "chart.htm";
    ExpectWriteError([&] { WriteFileSafely(missing, "x"); }, missing, ENOENT);

    // A folder path that is a regular file: the file stays as it was.
    const fs::path file = dir_ / "plain";
    Put(file, Earlier);
    const fs::path underFile = file / "chart.htm";
    ExpectWriteError([&] { WriteFileSafely(underFile, "x"); }, underFile, ENOTDIR);
    EXPECT_EQ(Read(file), Earlier);

    // A target that is a folder is refused before anything is written.
    const fs::path folder = dir_ / "chart.htm";
    fs::create_directory(folder);
    ExpectWriteError([&] { WriteFileSafely(folder, "x"); }, folder, EISDIR);
    EXPECT_TRUE(fs::is_directory(folder));

    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"plain", "chart.htm"}));
}

TEST_F(SafeWrite, SurvivesPartialAndInterruptedWrites)
{
    const fs::path target = dir_ / "chart.txt";
    Put(target, Earlier);
    int calls = 0;
    detail::TFileOps ops = detail::SystemFileOps();
    ops.Write = [&](int fd, const void* buf, std::size_t count) -> ssize_t {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, buf, std::min<std::size_t>(count, 4093));
    };
    const std::string bytes = LargeChart();
    detail::WriteFileSafely(target, bytes, ops);
    EXPECT_EQ(Read(target), bytes);
    EXPECT_GT(calls, 60);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.txt"});
}

TEST_F(SafeWrite, AFailureAtAnyStepKeepsTheEarlierFile)
{
    const fs::path target = dir_ / "chart.htm";
    const std::string bytes = LargeChart();

    struct Case {
        const char* step;
        int err;
        std::function<void(detail::TFileOps&)> breakStep;
    };
    // clang-format off
    const Case cases[] = {
        {"write fails midway", ENOSPC,
         [](detail::TFileOps& ops) {
             ops.Write = [written = std::size_t{0}](int fd, const void* buf, std::size_t count) mutable -> ssize_t {
                 if (written > 100 * 1024) {
                     errno = ENOSPC;
                     return -1;
                 }
                 const ssize_t n = ::write(fd, buf, std::min<std::size_t>(count, 8192));
                 written += static_cast<std::size_t>(n);
                 return n;
             };
         }},
        {"write makes no progress", EIO,
         [](detail::TFileOps& ops) { ops.Write = [](int, const void*, std::size_t) -> ssize_t { return 0; }; }},
        {"flush to disk fails", EIO,
         [](detail::TFileOps& ops) {
             ops.Sync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
        {"close reports a delayed write error", EDQUOT,
         [](detail::TFileOps& ops) {
             ops.Close = [](int fd) {
                 ::close(fd);
                 errno = EDQUOT;
                 return -1;
             };
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Put(target, Earlier);
        detail::TFileOps ops = detail::SystemFileOps();
        c.breakStep(ops);
        ExpectWriteError([&] { detail::WriteFileSafely(target, bytes, ops); }, target, c.err);
        EXPECT_EQ(Read(target), Earlier);
        EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.htm"});
    }
}

TEST_F(SafeWrite, AFileSizeLimitHitMidwayKeepsTheEarlierFile)
{
    // The kernel refuses the write once the file reaches the size limit, for
    // root too. The limit is set in a child process so the tests keep theirs.
    const fs::path target = dir_ / "chart.htm";
    Put(target, Earlier);
    const std::string bytes = LargeChart();

    const pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        // SIGXFSZ keeps its default action, which would kill the process.
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        try {
            WriteFileSafely(target, bytes);
            _exit(11);
        } catch (const WriteError& e) {
            _exit(std::string(e.what()).find(std::strerror(EFBIG)) != std::string::npos ? 0 : 12);
        } catch (...) {
            _exit(13);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setrlimit failed, 11 no error, 12 wrong text, 13 other exception";
    EXPECT_EQ(Read(target), Earlier);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.htm"});
}

TEST_F(SafeWrite, ConcurrentSavesOfOneFileNeverClash)
{
    const fs::path target = dir_ / "chart.htm";
    const std::string first(40000, 'a');
    const std::string second(50000, 'b');
    const auto saveMany = [&](const std::string& bytes, bool& ok) {
        ok = true;
        try {
            for (int i = 0; i < 40; ++i) WriteFileSafely(target, bytes);
        } catch (const WriteError&) {
            ok = false;
        }
    };
    bool ok1 = false;
    bool ok2 = false;
    std::thread t1(saveMany, std::cref(first), std::ref(ok1));
    std::thread t2(saveMany, std::cref(second), std::ref(ok2));
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    const std::string result = Read(target);
    EXPECT_TRUE(result == first || result == second) << "mixed content of " << result.size() << " bytes";
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.htm"});
}

TEST_F(SafeWrite, ASignalDuringTheSaveRemovesTheTemporaryFile)
{
    // The save is interrupted halfway through writing; the process must still
    // die by that signal, and only the earlier file may remain.
    const fs::path target = dir_ / "chart.htm";
    const std::string bytes = LargeChart();
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Put(target, Earlier);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            detail::TFileOps ops = detail::SystemFileOps();
            ops.Write = [sig](int fd, const void* buf, std::size_t count) -> ssize_t {
                const ssize_t n = ::write(fd, buf, std::min<std::size_t>(count, 4096));
                ::raise(sig);
                return n;
            };
            try {
                detail::WriteFileSafely(target, bytes, ops);
            } catch (...) {
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(Read(target), Earlier);
        EXPECT_EQ(Entries(dir_), std::set<std::string>{"chart.htm"});
    }
}

TEST_F(SafeWrite, ASavedSignalActionIsKeptAndPutBack)
{
    // A program that ignores SIGHUP (started by nohup) keeps ignoring it, and
    // the default actions are back once the save is over.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    detail::TFileOps ops = detail::SystemFileOps();
    struct sigaction during {};
    struct sigaction termDuring {};
    ops.Sync = [&](int fd) {
        sigaction(SIGHUP, nullptr, &during);
        sigaction(SIGTERM, nullptr, &termDuring);
        return ::fsync(fd);
    };
    detail::WriteFileSafely(dir_ / "chart.txt", "x", ops);
    struct sigaction hupAfter {};
    struct sigaction termAfter {};
    sigaction(SIGHUP, &before, &hupAfter);
    sigaction(SIGTERM, nullptr, &termAfter);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
    EXPECT_EQ(hupAfter.sa_handler, SIG_IGN);
    EXPECT_NE(termDuring.sa_handler, SIG_DFL);
    EXPECT_EQ(termAfter.sa_handler, SIG_DFL);
}

TEST_F(SafeWrite, WritesDevicesAndPipesDirectlyAndRefusesBrokenLinks)
{
    // What is not a regular file is never replaced by one.
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // The reader opens first (without waiting for a writer), so that a save
    // that wrongly replaced the FIFO would show as an empty read, not a hang.
    const int readFd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readFd, 0) << std::strerror(errno);
    ASSERT_EQ(fcntl(readFd, F_SETFL, 0), 0);
    // The test holds a writer end of its own until the save is done, so that
    // the reader cannot see the end of the stream before the save opens the
    // FIFO (it would close, and the save would then wait for a reader forever).
    const int holdFd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(holdFd, 0) << std::strerror(errno);
    std::string fromFifo;
    std::thread reader([&] {
        char chunk[4096];
        for (ssize_t n; (n = ::read(readFd, chunk, sizeof chunk)) > 0;)
            fromFifo.append(chunk, static_cast<std::size_t>(n));
        ::close(readFd);
    });
    const std::string bytes = LargeChart();
    WriteFileSafely(fifo, bytes);
    ::close(holdFd);
    reader.join();
    EXPECT_EQ(fromFifo, bytes);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A link to an open pipe, as /dev/stdout is a link to /proc/self/fd/1.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const fs::path stdoutLike = dir_ / "stdout";
    fs::create_symlink("/proc/self/fd/" + std::to_string(fds[1]), stdoutLike);
    WriteFileSafely(stdoutLike, "chart\r\n");
    ::close(fds[1]);
    char buf[64] = {};
    EXPECT_EQ(::read(fds[0], buf, sizeof buf), 7);
    ::close(fds[0]);
    EXPECT_EQ(std::string(buf), "chart\r\n");
    EXPECT_TRUE(fs::is_symlink(stdoutLike));

    // A dangling link and a loop are refused with a clear message and kept.
    fs::create_symlink(dir_ / "nowhere" / "chart.txt", dir_ / "dangling");
    fs::create_symlink(dir_ / "loop-b", dir_ / "loop-a");
    fs::create_symlink(dir_ / "loop-a", dir_ / "loop-b");
    // clang-format off
    const std::tuple<const char*, const char*, TWriteProblem> refused[] = {
        {"dangling", "symbolic link to a file that does not exist", TWriteProblem::DanglingLink},
        {"loop-a", "symbolic link that leads round in a loop", TWriteProblem::LinkLoop},
    };
    // clang-format on
    for (const auto& [name, phrase, problem] : refused) {
        SCOPED_TRACE(name);
        try {
            WriteFileSafely(dir_ / name, "x");
            ADD_FAILURE() << "no error";
        } catch (const WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(phrase), std::string::npos) << e.what();
            EXPECT_EQ(e.Problem(), problem);
            EXPECT_EQ(e.Target(), dir_ / name);
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / name)));
    }
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"fifo", "stdout", "dangling", "loop-a", "loop-b"}));
}

TEST_F(SafeWrite, AFullDeviceReportsTheFailureAndStaysADevice)
{
    // A private copy of /dev/full: every write fails with ENOSPC.
    const fs::path full = dir_ / "full";
    if (mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    ExpectWriteError([&] { WriteFileSafely(full, LargeChart()); }, full, ENOSPC);
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"full"});
}
