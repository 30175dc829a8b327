// `ziwei-cli` with a damaged time-zone database (TZDIR): every fault, in the
// source text or a compiled zone file, is one message naming the database and
// tzdata with status 1, from every command that reads a clock time, at once
// and in bounded memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli_process.h"

using ziwei::testing::Lines;
using ziwei::testing::OutputTo;
using ziwei::testing::ProcessResult;
using ziwei::testing::ReadFileBytes;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;
using ziwei::testing::WriteFileBytes;

namespace fs = std::filesystem;

namespace {

const fs::path SystemZones = "/usr/share/zoneinfo";

// A copy of the parts of the system's database that Beijing's clock needs,
// damaged by `damage`, named by TZDIR while it lasts.
class ZoneFolder {
public:
    explicit ZoneFolder(const std::function<void(const fs::path&)>& damage = {})
    {
        fs::create_directories(dir_ / "Asia");
        fs::copy_file(SystemZones / "Asia" / "Shanghai", dir_ / "Asia" / "Shanghai");
        fs::copy_file(SystemZones / "tzdata.zi", dir_ / "tzdata.zi");
        if (damage) damage(dir_);
        ::setenv("TZDIR", dir_.c_str(), 1);
    }
    ~ZoneFolder() { ::unsetenv("TZDIR"); }
    ZoneFolder(const ZoneFolder&) = delete;
    ZoneFolder& operator=(const ZoneFolder&) = delete;
    const fs::path& Path() const { return dir_; }

private:
    TempDir tmp_;
    fs::path dir_ = tmp_ / "zoneinfo";
};

// The system's source text with `from` replaced by `to`.
std::function<void(const fs::path&)> SourceWith(std::string from, std::string to)
{
    return [=](const fs::path& dir) {
        std::string text = ReadFileBytes(dir / "tzdata.zi");
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteFileBytes(dir / "tzdata.zi", text.replace(at, from.size(), to));
    };
}

// The system's source text cut just before `from`, or just after it.
std::function<void(const fs::path&)> SourceCut(std::string from, bool after)
{
    return [=](const fs::path& dir) {
        const std::string text = ReadFileBytes(dir / "tzdata.zi");
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteFileBytes(dir / "tzdata.zi", text.substr(0, after ? at + from.size() : at));
    };
}

std::function<void(const fs::path&)> FifoAt(std::string name)
{
    return [=](const fs::path& dir) {
        fs::remove(dir / name);
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
    };
}

// The compiled Asia/Shanghai with the transition count of its `header`th
// header (0: the 32-bit data's, 1: the 64-bit data's) set to `count`.
std::function<void(const fs::path&)> TransitionsClaimed(int header, std::uint32_t count)
{
    return [=](const fs::path& dir) {
        std::string file = ReadFileBytes(dir / "Asia" / "Shanghai");
        const std::size_t at = header == 0 ? 0 : file.find("TZif", 4);
        ASSERT_NE(at, std::string::npos);
        for (int b = 0; b < 4; ++b) file[at + 32 + b] = static_cast<char>(count >> (24 - 8 * b));  // timecnt
        WriteFileBytes(dir / "Asia" / "Shanghai", file);
    };
}

const std::vector<std::string> BeijingClock = {"chart",   "--birth", "1988-7-10", "--clock", "13:56",
                                               "--place", "北京",    "--gender",  "m"};

// Runs ziwei-cli, given up after 20 s so that a wait on a FIFO fails the test
// instead of hanging it.
ProcessResult RunCliWithin20s(const std::vector<std::string>& args, OutputTo output = OutputTo::Capture)
{
    std::vector<std::string> timed{"20", ZIWEI_CLI_PATH};
    timed.insert(timed.end(), args.begin(), args.end());
    return RunProcess("/usr/bin/timeout", timed, {}, output);
}

// Refused as a damaged database: status 1, nothing on standard output, one
// line naming the folder and tzdata, and none of the user's options.
::testing::AssertionResult IsDatabaseFault(const ProcessResult& r, const fs::path& dir)
{
    if (r.Status != 1) return ::testing::AssertionFailure() << "status " << r.Status << ", stderr: " << r.Err;
    if (!r.Out.empty()) return ::testing::AssertionFailure() << "stdout not empty: " << r.Out;
    if (Lines(r.Err).size() != 1 || r.Err.back() != '\n')
        return ::testing::AssertionFailure() << "stderr is not one line: " << r.Err;
    for (const std::string& part :
         {std::string("ziwei-cli: "), dir.string(), std::string("damaged"), std::string("tzdata")})
        if (r.Err.find(part) == std::string::npos)
            return ::testing::AssertionFailure() << "stderr lacks \"" << part << "\": " << r.Err;
    for (const char* option : {"--tz", "--place", "--person"})
        if (r.Err.find(option) != std::string::npos)
            return ::testing::AssertionFailure() << "stderr blames " << option << ": " << r.Err;
    return ::testing::AssertionSuccess();
}

TEST(CliTimeZoneDatabase, DamagedDatabasesAreRefusedWithStatus1)
{
    {
        // The copy as it is charts: the damage below is what is refused.
        const ZoneFolder sound;
        const ProcessResult r = RunCliWithin20s(BeijingClock);
        ASSERT_EQ(r.Status, 0) << r.Err;
    }
    struct Case {
        const char* What;
        std::function<void(const fs::path&)> Damage;
    };
    const Case cases[] = {
        {"cut inside a zone", SourceCut("Z Asia/Shanghai 8:5:43 - LMT", true)},
        {"cut after a line with an end", SourceCut("8 Sh C%sT 1949 May 28\n", true)},
        {"no final line break",
         [](const fs::path& dir) {
             const std::string text = ReadFileBytes(dir / "tzdata.zi");
             WriteFileBytes(dir / "tzdata.zi", text.substr(0, text.size() - 1));
         }},
        {"summer time of 596524 hours", SourceWith("R Sh 1940 o - Jun 1 0 1 D", "R Sh 1940 o - Jun 1 0 596524 D")},
        {"summer time of 25 hours", SourceWith("R Sh 1940 o - Jun 1 0 1 D", "R Sh 1940 o - Jun 1 0 25 D")},
        {"negative summer time the clocks never show",
         SourceWith("R CN 1986 o - May 4 2 1 D", "R CN 1986 o - May 4 2 -1 D")},
        {"a zero standard offset", SourceWith("8 CN C%sT", "0 CN C%sT")},
        {"an absurd standard offset", SourceWith("8 CN C%sT", "-89999 CN C%sT")},
        {"an UNTIL day of -2^31", SourceWith("8 Sh C%sT 1949 May 28", "8 Sh C%sT 1949 May -2147483648")},
        {"an UNTIL year of 2^63-1", SourceWith("LMT 1901\n8 Sh", "LMT 9223372036854775807\n8 Sh")},
        {"an UNTIL going backwards", SourceWith("8 Sh C%sT 1949 May 28", "8 Sh C%sT 1900 May 28")},
        {"an empty source", [](const fs::path& dir) { WriteFileBytes(dir / "tzdata.zi", ""); }},
        {"a missing source", [](const fs::path& dir) { fs::remove(dir / "tzdata.zi"); }},
        {"a folder as the source",
         [](const fs::path& dir) {
             fs::remove(dir / "tzdata.zi");
             fs::create_directory(dir / "tzdata.zi");
         }},
        {"a FIFO as the source", FifoAt("tzdata.zi")},
        {"/dev/zero as the source",
         [](const fs::path& dir) {
             fs::remove(dir / "tzdata.zi");
             fs::create_symlink("/dev/zero", dir / "tzdata.zi");
         }},
        {"a source of 5 MiB",
         [](const fs::path& dir) {
             const std::string text = ReadFileBytes(dir / "tzdata.zi");
             WriteFileBytes(dir / "tzdata.zi", std::string(5 << 20, '#') + "\n" + text);
         }},
        {"a FIFO as the zone file", FifoAt("Asia/Shanghai")},
        {"a zone file claiming 2^31 transitions", TransitionsClaimed(0, 1u << 31)},
        {"a zone file claiming 2^31 64-bit transitions", TransitionsClaimed(1, 1u << 31)},
    };
    for (const Case& c : cases) {
        const ZoneFolder damaged(c.Damage);
        EXPECT_TRUE(IsDatabaseFault(RunCliWithin20s(BeijingClock), damaged.Path())) << c.What;
    }
}

TEST(CliTimeZoneDatabase, ZoneFileCountsAreCheckedBeforeMemoryIsTaken)
{
    long soundKb = 0;
    {
        const ZoneFolder sound;
        const ProcessResult r = RunCliWithin20s(BeijingClock, OutputTo::Discard);
        ASSERT_EQ(r.Status, 0) << r.Err;
        soundKb = r.MaxResidentKb;
        ASSERT_GT(soundKb, 0) << "the peak could not be read";
    }
    // 2^25 transitions of 64-bit times are 300 MB that a reader trusting the
    // header would take at once; 2^31 more than the machine may give.
    for (const int header : {0, 1})
        for (const std::uint32_t count : {1u << 25, 1u << 31}) {
            const ZoneFolder damaged(TransitionsClaimed(header, count));
            const ProcessResult r = RunCliWithin20s(BeijingClock, OutputTo::Discard);
            EXPECT_EQ(r.Status, 1) << r.Err;
            // Refusing takes no more than charting with the sound file.
            EXPECT_LT(r.MaxResidentKb, soundKb + 4096)
                << "header " << header << ", " << count << " transitions: " << r.MaxResidentKb << " KB against "
                << soundKb << " KB";
        }
}

TEST(CliTimeZoneDatabase, EveryCommandGivesStatus1ForADamagedDatabase)
{
    TempDir book;
    const std::string db = (book / "people.sqlite").string();
    const ProcessResult added = RunCliWithin20s({"people", "add", "--name", "王小明", "--birth", "1988-07-10",
                                                 "--clock", "13:56", "--place", "北京", "--gender", "m", "--db", db});
    ASSERT_EQ(added.Status, 0) << added.Err;
    ASSERT_EQ(added.Out, "1\n");

    const ZoneFolder damaged([](const fs::path& dir) { fs::remove(dir / "tzdata.zi"); });
    const std::vector<std::string> commands[] = {
        BeijingClock,
        {"chart", "--person", "1", "--db", db},
        {"chart", "--person", "1", "--type", "year", "--target", "2026", "--format", "json", "--db", db},
        {"people", "edit", "1", "--notes", "x", "--db", db},
        {"people", "add", "--name", "李四", "--birth", "1990-1-1", "--clock", "12:00", "--place", "北京", "--gender",
         "f", "--db", db},
        {"chart", "--birth", "1984-2-2", "--hour", "子", "--gender", "m", "--type", "hour", "--target", "2020-1-1",
         "--target-clock", "12:00", "--target-place", "北京"},
    };
    for (const auto& args : commands)
        EXPECT_TRUE(IsDatabaseFault(RunCliWithin20s(args), damaged.Path())) << args[0] << " " << args[1];
    // A batch ends at once, as for any fault of the system.
    const ProcessResult batch = RunProcess(ZIWEI_CLI_PATH, {"chart", "--batch", "-"},
                                           "--person 1 --db " + db + "\n--birth 1984-2-2 --hour 子 --gender m\n");
    EXPECT_TRUE(IsDatabaseFault(batch, damaged.Path()));
}

}  // namespace
