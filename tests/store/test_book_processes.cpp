// Several programs on one book: two processes writing at once, and a process
// killed in the middle of an import.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "store_support.h"

using namespace ziwei;
using namespace ziwei::store;
using namespace ziwei::testing;

namespace fs = std::filesystem;

namespace {

// Runs `work` in a child process; the child exits 0 when it returns and 1
// (after printing why) when it throws.
template <class Work>
pid_t Spawn(Work&& work)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child %d: %s\n", static_cast<int>(::getpid()), e.what());
            status = 1;
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    return pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// Two programs adding 500 persons each, every person its own transaction,
// at the same time: all 1000 arrive and neither sees the book locked.
TEST(BookProcesses, TwoWritersAtOnce)
{
    const TempDir dir;
    const fs::path file = dir / "b.sqlite";
    {
        PeopleBook created(file);
    }
    const auto writer = [&file](const char* who) {
        return Spawn([&file, who] {
            PeopleBook book(file);
            for (int i = 0; i < 500; ++i) book.Add(SamplePerson(std::string(who) + " " + std::to_string(i)));
        });
    };
    const pid_t a = writer("甲");
    const pid_t b = writer("乙");
    EXPECT_EQ(Wait(a), 0);
    EXPECT_EQ(Wait(b), 0);

    PeopleBook book(file);
    EXPECT_EQ(book.Count(), 1000);
    EXPECT_EQ(book.List("甲").size(), 500u);
    EXPECT_EQ(book.List("乙").size(), 500u);
}

// A process killed while its import is being written leaves the book intact
// with either none or all of that import.
TEST(BookProcesses, KilledImportLeavesNoneOrAll)
{
    const TempDir dir;
    const fs::path file = dir / "b.sqlite";
    {
        PeopleBook created(file);
        created.Add(SamplePerson("before"));
    }

    std::vector<TPerson> persons(60000);
    for (std::size_t i = 0; i < persons.size(); ++i) {
        static_cast<TPersonEntry&>(persons[i]) = SamplePerson("imported " + std::to_string(i));
        persons[i].Notes = std::string(100, 'n');
    }
    const std::string wal = file.string() + "-wal";
    const auto walSize = [&wal] {
        std::error_code ec;
        const auto n = fs::file_size(wal, ec);
        return ec ? 0 : n;
    };
    const auto walBefore = walSize();

    const pid_t child = Spawn([&] {
        PeopleBook book(file);
        book.Import(persons);
    });
    // Kill it once the import has started to spill pages into the log.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (walSize() < walBefore + (1u << 20) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(child, SIGKILL);
    const int status = Wait(child);
    EXPECT_EQ(status, 128 + SIGKILL) << "the import ended before it could be killed";

    SQLite::Database raw(file.string());
    EXPECT_EQ(raw.execAndGet("PRAGMA integrity_check").getString(), "ok");
    PeopleBook book(file);
    const std::int64_t n = book.Count();
    EXPECT_TRUE(n == 1 || n == 1 + static_cast<std::int64_t>(persons.size())) << n << " persons";
    EXPECT_EQ(book.List("before").size(), 1u);
}
