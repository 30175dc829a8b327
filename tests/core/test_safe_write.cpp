#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
        struct stat st{};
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

    WriteFileSafely(target, "");   // an empty file is a valid save too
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
    EXPECT_EQ(Mode(dir_ / "new.txt"), 0640u);   // 0666 & ~027, not a private 0600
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

    // A target that is a folder: the temporary file is written, then the
    // rename fails and the temporary file is removed.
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
        std::signal(SIGXFSZ, SIG_IGN);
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
    ASSERT_TRUE(WIFEXITED(status));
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
