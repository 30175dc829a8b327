// The people book on damaged, write-protected and interrupted files: a
// damaged book is reported as damaged and left byte for byte, companions of
// a write-protected book stay owner-only, and a change killed half-way is
// not seen half done.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store_support.h"

using namespace ziwei::store;
using namespace ziwei::testing;

namespace {

constexpr std::size_t PageSize = 4096;

// A book of 300 persons whose first person alone has `mark` in its notes;
// with `journal` set, the book is switched to that journal mode.
void MakeBook(const std::filesystem::path& file, const std::string& mark, const char* journal = nullptr)
{
    {
        PeopleBook book(file);
        std::vector<TPerson> persons;
        for (int i = 0; i < 300; ++i) {
            TPerson p;
            static_cast<TPersonEntry&>(p) = SamplePerson("Person " + std::to_string(i));
            p.Notes = (i == 0 ? mark : std::string()) + std::string(200, 'n');
            persons.push_back(p);
        }
        book.Import(persons);
    }
    if (journal != nullptr) {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec(std::string("PRAGMA journal_mode = ") + journal);
    }
}

// Overwrites the page holding `mark` (a leaf of the person table) with
// bytes that are no page.
void DamagePageOf(const std::filesystem::path& file, const std::string& mark)
{
    std::string bytes = ReadFileBytes(file);
    const std::size_t at = bytes.find(mark);
    ASSERT_NE(at, std::string::npos);
    const std::size_t page = at - at % PageSize;
    ASSERT_GT(page, 0u) << "the first page holds the header";
    for (std::size_t i = page; i < page + PageSize; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFileBytes(file, bytes);
}

// Opening the book and listing it must fail with a StoreError naming
// `phrase` (`unnoticed` says what went unseen otherwise), and leave the file
// byte for byte as it was.
void ExpectRefusedUnchanged(const std::filesystem::path& file, const std::string& phrase, const char* unnoticed)
{
    const std::string before = ReadFileBytes(file);
    try {
        PeopleBook book(file);
        (void)book.List();
        ADD_FAILURE() << unnoticed;
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(phrase), std::string::npos) << e.what();
    }
    EXPECT_TRUE(ReadFileBytes(file) == before) << "the file changed";
}

}  // namespace

// A damaged book in either journal mode is refused by whatever first finds
// the damage, and the file is as it was, byte for byte: the journal mode is
// not switched before the book has been found sound.
TEST(BookDamage, DamagedBookIsLeftByteForByte)
{
    for (const char* journal : {"DELETE", "TRUNCATE", "WAL"}) {
        SCOPED_TRACE(journal);
        const TempDir dir;
        const auto file = dir / "people.sqlite";
        MakeBook(file, "FIRST-PERSON-NOTE", journal);
        DamagePageOf(file, "FIRST-PERSON-NOTE");
        ExpectRefusedUnchanged(file, "damaged", "the damage went unnoticed");
    }
}

// A sound SQLite file whose person table lacks a column the book is read
// by (here "year" renamed) is refused before anything is changed: neither
// the journal mode nor a migration to the latest version is left behind.
TEST(BookDamage, TablesWithoutTheirColumnsAreRefusedUnchanged)
{
    struct Case {
        const char* What;
        const char* Sql;
    };
    const Case cases[] = {
        {"a book of this version", "ALTER TABLE person RENAME COLUMN year TO zear"},
        {"a version-2 book, which opening would migrate",
         "ALTER TABLE person RENAME COLUMN year TO zear; ALTER TABLE person DROP COLUMN rule_transformations; "
         "ALTER TABLE person DROP COLUMN rule_leap_month; ALTER TABLE person DROP COLUMN rule_late_zi; "
         "PRAGMA user_version = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TempDir dir;
        const auto file = dir / "people.sqlite";
        MakeBook(file, "MARK", "DELETE");
        {
            SQLite::Database db(file, SQLite::OPEN_READWRITE);
            db.exec(c.Sql);
        }
        ExpectRefusedUnchanged(file, "not those of a people book", "the missing column went unnoticed");
    }
}

// An index that disagrees with its table (a name changed in the index's
// page alone) passes SQLite's quick check; a book about to be changed (here
// switched to WAL) is checked in full, refused as damaged and left as it was.
TEST(BookDamage, IndexThatDisagreesWithItsTableIsFoundBeforeAnyChange)
{
    const TempDir dir;
    const auto file = dir / "people.sqlite";
    {
        PeopleBook book(file);
        book.Add(SamplePerson("Zedekiah"));
    }
    int root = 0;
    {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode = DELETE");
        root = db.execAndGet("SELECT rootpage FROM sqlite_master WHERE name = 'person_by_name'").getInt();
        ASSERT_EQ(db.execAndGet("PRAGMA page_size").getInt(), static_cast<int>(PageSize));
    }
    std::string bytes = ReadFileBytes(file);
    const std::size_t page = static_cast<std::size_t>(root - 1) * PageSize;
    const std::size_t at = bytes.find("zedekiah", page);
    ASSERT_LT(at, page + PageSize) << "the index page holds the folded name";
    bytes[at] = 'y';
    WriteFileBytes(file, bytes);
    ExpectRefusedUnchanged(file, "damaged", "the index went unnoticed");
}

// A lookup that finds nothing in a damaged book reports the damage, as a
// list of the same book does, rather than a missing person.
TEST(BookDamage, LookupsThatFindNothingReportTheDamage)
{
    const TempDir dir;
    const auto file = dir / "people.sqlite";
    MakeBook(file, "FIRST-PERSON-NOTE");
    DamagePageOf(file, "FIRST-PERSON-NOTE");
    PeopleBook book(file);
    EXPECT_THROW((void)book.List(), StoreError);
    const std::int64_t missing = 100000;
    EXPECT_THROW((void)book.Find(missing), StoreError);
    EXPECT_THROW((void)book.Update(missing, SamplePerson("x")), StoreError);
    EXPECT_THROW((void)book.Remove(missing), StoreError);

    // In a sound book the same lookups simply find nothing.
    const TempDir sound;
    MakeBook(sound / "people.sqlite", "FIRST-PERSON-NOTE");
    PeopleBook good(sound / "people.sqlite");
    EXPECT_EQ(good.Find(missing), std::nullopt);
    EXPECT_FALSE(good.Update(missing, SamplePerson("x")));
    EXPECT_FALSE(good.Remove(missing));
}

// SQLite gives new companion files the book's own mode; a write-protected
// book's -wal and -shm must still be owner-writable, so that they do not
// block every change once the book is writable again.
TEST(BookDamage, CompanionsOfAWriteProtectedBookAreOwnerOnly)
{
    for (const unsigned mode : {0400u, 0644u}) {
        SCOPED_TRACE(mode);
        const TempDir dir;
        const auto file = dir / "people.sqlite";
        MakeBook(file, "m");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        PeopleBook book(file);  // kept open, so that its companions stay
        EXPECT_EQ(book.Count(), 300);
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path companion = file.string() + suffix;
            if (std::filesystem::exists(companion)) {
                EXPECT_EQ(Mode(companion), 0600u) << suffix;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(file.string() + "-shm")) << "a WAL book is read through its -shm";
    }
}

// A test extension that every connection loads kills the process the moment
// a person's clock row is written or deleted: after the person row has been
// changed, before the change is committed.
namespace {

void KillOnClockChange(void*, int, const char*, const char* table, sqlite3_int64)
{
    if (std::string_view(table) == "clock_time") ::raise(SIGKILL);
}

int InstallKillOnChange(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, KillOnClockChange, nullptr);
    return SQLITE_OK;
}

}  // namespace

// A change killed half-way leaves the person as it was, never half changed
// (a person row without its clock row).
TEST(BookDamage, AChangeKilledHalfWayLeavesThePersonAsItWas)
{
    const TempDir dir;
    const auto file = dir / "people.sqlite";
    TPersonEntry before = SamplePerson("Before", 1984, 2, 2, 3);
    TPersonEntry after = SamplePerson("After", 1984, 2, 2, 0);
    after.Birth.Clock = TClockBirth{8, 30, "", "Asia/Taipei", 121.5, SolarTime::None, DstChoice::Unset};
    std::int64_t id = 0;
    {
        PeopleBook book(file);
        id = book.Add(before);
    }
    // Both ways: a period becoming a clock time, and a clock time becoming
    // a period.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const TPersonEntry& from = round == 0 ? before : after;
        const TPersonEntry& to = round == 0 ? after : before;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallKillOnChange));
            try {
                PeopleBook book(file);
                book.Update(id, to);
            } catch (...) {
            }
            ::_exit(0);  // only when the hook did not fire
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the change was not interrupted";
        PeopleBook book(file);
        const std::optional<TPerson> p = book.Find(id);
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(static_cast<const TPersonEntry&>(*p) == from)
            << p->Name << ": hour item " << p->Birth.HourItem << ", clock row " << p->Birth.Clock.has_value();
        // Then done without interruption, for the next round.
        ASSERT_TRUE(book.Update(id, to));
        EXPECT_TRUE(static_cast<const TPersonEntry&>(*book.Find(id)) == to);
    }
}
