// The people book on disk: where it lives and with which permissions, the
// round trip of every kind of birth entry, search and order, migration of a
// version 1 book, and the files it refuses to touch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdlib>
#include <optional>

#include "store_support.h"

using namespace ziwei;
using namespace ziwei::store;
using namespace ziwei::testing;

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope, restoring it afterwards.
class EnvScope {
public:
    // nullopt removes the variable, while an empty string sets it to empty; the location test
    // relies on the two being different states.
    EnvScope(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // The old value is copied into a string because the pointer from getenv may be invalid
        // once setenv or unsetenv has run.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvScope()
    {
        // Scopes on the same variable may nest: they are destroyed in reverse order, so each puts
        // back what it found and the outermost restores the original.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// umask can only be read by setting it, so the constructor does both in one call and keeps the
// returned old mask. The mask belongs to the whole process, hence the restore in the destructor.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

// Keeps order and duplicates, so comparing the result with a list checks the sorting and the
// number of namesakes as well as the matches.
std::vector<std::string> Names(const std::vector<TPerson>& persons)
{
    std::vector<std::string> names;
    for (const TPerson& p : persons) names.push_back(p.Name);
    return names;
}

}  // namespace

TEST(BookLocation, ChoosesGivenThenEnvironmentThenDataHome)
{
    const EnvScope home("HOME", "/home/someone");
    {
        // With both variables set, the checks show precedence: a given file beats ZIWEI_DB, and
        // ZIWEI_DB beats XDG_DATA_HOME.
        const EnvScope db("ZIWEI_DB", "/tmp/from-env.sqlite");
        const EnvScope xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(LocateBook("given.sqlite").File, "given.sqlite");
        EXPECT_FALSE(LocateBook("given.sqlite").IsDefault);
        EXPECT_EQ(LocateBook().File, "/tmp/from-env.sqlite");
    }
    // An empty ZIWEI_DB counts as not set. It stays in force to the end of the test, so every
    // later check falls through to the data folder.
    const EnvScope db("ZIWEI_DB", "");
    {
        const EnvScope xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(LocateBook().File, "/data/ziwei/people.sqlite");
        EXPECT_TRUE(LocateBook().IsDefault);
    }
    {
        // A relative XDG_DATA_HOME gives the same result as none at all: the book goes under HOME.
        const EnvScope xdg("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(LocateBook().File, "/home/someone/.local/share/ziwei/people.sqlite");
    }
    const EnvScope xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(LocateBook().File, "/home/someone/.local/share/ziwei/people.sqlite");
    // Shadows the outer HOME scope. With no file given and no usable variable left, there is
    // nowhere to put the book, and locating it throws.
    const EnvScope noHome("HOME", std::nullopt);
    EXPECT_THROW(LocateBook(), StoreError);
}

// A fresh default book: the folders it creates are 0700 and the database
// with its write-ahead log and shared-memory file 0600, also when the umask
// would let everyone read and write.
TEST(PeopleBookFiles, OwnerOnlyWhateverTheUmask)
{
    // Files are usually created as 0666 and folders as 0777, less the umask: 022 would leave 0644
    // and 0755, and 0 would take nothing away. Getting 0600 and 0700 under both shows that the
    // modes don't depend on the mask.
    for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const TempDir dir;
        const UmaskScope umaskScope(mask);
        const EnvScope db("ZIWEI_DB", std::nullopt);
        // "data" does not exist yet, so opening the default book has to create both it and "ziwei"
        // below it.
        const EnvScope xdg("XDG_DATA_HOME", (dir / "data").string());
        const TBookLocation where = LocateBook();
        PeopleBook book(where);
        book.Add(SamplePerson("王小明"));
        // The book must still be open here: SQLite normally deletes the -wal and -shm files when
        // the last connection closes.
        ASSERT_TRUE(fs::exists(where.File.string() + "-wal"));
        ASSERT_TRUE(fs::exists(where.File.string() + "-shm"));
        EXPECT_EQ(Mode(dir / "data"), 0700u);
        EXPECT_EQ(Mode(dir / "data" / "ziwei"), 0700u);
        EXPECT_EQ(Mode(where.File), 0600u);
        EXPECT_EQ(Mode(where.File.string() + "-wal"), 0600u);
        EXPECT_EQ(Mode(where.File.string() + "-shm"), 0600u);
    }
}

TEST(PeopleBookFiles, SetsWalForeignKeysAndItsMarks)
{
    const TempDir dir;
    {
        // Closed at once, so the checks below read what the file itself keeps: WAL mode, version
        // and application id all live in the database header and are seen by any later connection.
        PeopleBook book(dir / "b.sqlite");
    }
    SQLite::Database raw((dir / "b.sqlite").string());
    EXPECT_EQ(raw.execAndGet("PRAGMA journal_mode").getString(), "wal");
    EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), PeopleBook::SchemaVersion);
    EXPECT_EQ(raw.execAndGet("PRAGMA application_id").getInt(), PeopleBook::ApplicationId);
}

// Every kind of birth entry comes back exactly as it was stored, and a
// change from a clock time to a period leaves no clock reading behind.
TEST(PeopleBookRecords, EveryKindOfBirthRoundTrips)
{
    const TempDir dir;
    PeopleBook book(dir / "b.sqlite");

    // Later steps pick entries by position: 0 to 2 have an hour period, 3 to 11 are the nine clock
    // combinations, 12 and 13 are further clock births, and 14 and 15 carry rule choices. Adding
    // an entry before the end shifts the indexes used below.
    std::vector<TPersonEntry> entries;
    entries.push_back(SamplePerson("王小明", 1984, 2, 2, 1));
    entries.push_back(SamplePerson("王小明", 1990, 7, 15, 13));  // a second client of the same name
    TPersonEntry lunarLeap = SamplePerson("Lin Mei", 2023, 2, 1, 5);
    lunarLeap.Birth.Lunar = true;
    lunarLeap.Birth.Leap = true;
    lunarLeap.IsFemale = true;
    lunarLeap.Notes = "第二次諮詢\n\"quoted\" ✓ 😀";
    entries.push_back(lunarLeap);
    for (const SolarTime solar : {SolarTime::None, SolarTime::Mean, SolarTime::True}) {
        for (const DstChoice dst : {DstChoice::Unset, DstChoice::On, DstChoice::Off}) {
            // The hour item is 0 because an entry with a clock time may not name a period as well.
            TPersonEntry p = SamplePerson("陳大文", 1988, 7, 10, 0);
            p.Birth.Clock = TClockBirth{12, 30, "北京", "Asia/Shanghai", 116.41, solar, dst};
            entries.push_back(p);
        }
    }
    TPersonEntry lunarClock = SamplePerson("Lunar clock", 1975, 6, 1, 0);
    lunarClock.Birth.Lunar = true;
    lunarClock.Birth.Clock = TClockBirth{0, 20, "Ürümqi", "Asia/Shanghai", 87.6, SolarTime::True, DstChoice::Unset};
    entries.push_back(lunarClock);
    TPersonEntry noPlace = SamplePerson("No place", 1975, 6, 1, 0);
    // Covers the edges of a clock entry: the last minute of the day, an empty place and a negative
    // longitude.
    noPlace.Birth.Clock = TClockBirth{23, 59, "", "Asia/Urumqi", -0.5, SolarTime::Mean, DstChoice::Off};
    entries.push_back(noPlace);
    // A person's own school: every rule chosen, or one.
    TPersonEntry school = SamplePerson("Zhongzhou", 1968, 7, 7, 13);
    school.Rules.Choice = {1, 1, 1};
    entries.push_back(school);
    // Only the middle rule is chosen, so an unset choice has to come back as unset and not as some
    // default number.
    school.Rules.Choice = {std::nullopt, 2, std::nullopt};
    entries.push_back(school);

    // All entries are added before any is read, so each lookup has to find its own row among the
    // others, including the two namesakes.
    std::vector<std::int64_t> ids;
    for (const TPersonEntry& e : entries) ids.push_back(book.Add(e));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<TPerson> p = book.Find(ids[i]);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(static_cast<const TPersonEntry&>(*p), entries[i]) << "entry " << i;
        // A new person's two stamps are equal; 20 characters is the length of the form
        // 2020-01-01T00:00:00Z.
        EXPECT_EQ(p->Created, p->Changed);
        EXPECT_EQ(p->Created.size(), 20u) << p->Created;
    }
    EXPECT_NE(ids[0], ids[1]);

    // Entry 3 is the first clock birth. Dropping its clock and setting period 7 must also delete
    // its clock_time row, which the raw query below confirms by counting 0.
    TPersonEntry changed = entries[3];
    changed.Birth.Clock.reset();
    changed.Birth.HourItem = 7;
    ASSERT_TRUE(book.Update(ids[3], changed));
    EXPECT_EQ(static_cast<const TPersonEntry&>(*book.Find(ids[3])), changed);
    SQLite::Database raw((dir / "b.sqlite").string());
    SQLite::Statement clockRows(raw, "SELECT count(*) FROM clock_time WHERE person_id = ?");
    clockRows.bind(1, ids[3]);
    ASSERT_TRUE(clockRows.executeStep());
    EXPECT_EQ(clockRows.getColumn(0).getInt(), 0);

    // Removing a person takes its clock reading with it (foreign keys are on).
    ASSERT_TRUE(book.Remove(ids[4]));
    EXPECT_FALSE(book.Find(ids[4]));
    // Counts clock rows whose person is gone. Entry 4 had a clock time, so its row would show up
    // here if the removal had left it behind.
    EXPECT_EQ(raw.execAndGet("SELECT count(*) FROM clock_time WHERE person_id NOT IN (SELECT id FROM person)").getInt(),
              0);

    // An unknown id is an ordinary result, false or empty, whereas an entry that fails its checks
    // throws.
    EXPECT_FALSE(book.Update(9999, changed));
    EXPECT_FALSE(book.Remove(9999));
    EXPECT_FALSE(book.Find(9999));
    TPersonEntry nameless = changed;
    nameless.Name = " ";
    EXPECT_THROW(book.Add(nameless), std::invalid_argument);
    EXPECT_THROW(book.Update(ids[0], nameless), std::invalid_argument);
    // The limit differs by rule: the second rule took 2 above, but the third takes 1 and refuses
    // 2.
    TPersonEntry unknownRule = changed;
    unknownRule.Rules.Choice[2] = 2;  // late 子 has two readings
    EXPECT_THROW(book.Add(unknownRule), std::invalid_argument);
    // 16 entries added less the one removed gives 15; the refused entries must not have left a
    // row.
    EXPECT_EQ(book.Count(), static_cast<std::int64_t>(entries.size()) - 1);
}

TEST(PeopleBookRecords, SearchesNamesByPieceIgnoringCase)
{
    const TempDir dir;
    PeopleBook book(dir / "b.sqlite");
    for (const char* name : {"Wang Xiaoming", "王小明", "小王", "王小明", "ÉLODIE Martin", "wanda", "100% sure"})
        book.Add(SamplePerson(name));

    struct Case {
        const char* Search;
        // In the expected order, which follows the folded names: "wanda" comes before "wang
        // xiaoming" because d sorts before g, although "Wang Xiaoming" was added first.
        std::vector<std::string> Found;
    };
    // clang-format off
    const Case cases[] = {
        {"wang", {"Wang Xiaoming"}},
        {"WAN", {"wanda", "Wang Xiaoming"}},
        {"小明", {"王小明", "王小明"}},
        {"王", {"小王", "王小明", "王小明"}},
        {"élodie", {"ÉLODIE Martin"}},
        {"%", {"100% sure"}},   // no pattern characters
        {"_", {}},
        {"nobody", {}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Names(book.List(c.Search)), c.Found) << c.Search;
    EXPECT_EQ(book.List().size(), 7u);
}

TEST(PeopleBookRecords, OrdersByNameOrLatestChange)
{
    const TempDir dir;
    PeopleBook book(dir / "b.sqlite");
    // Added as bob, Alice, carol, so neither order expected below is simply the order of
    // insertion.
    const std::int64_t b = book.Add(SamplePerson("bob"));
    book.Add(SamplePerson("Alice"));
    book.Add(SamplePerson("carol"));
    EXPECT_EQ(Names(book.List({}, PersonOrder::ByName)), (std::vector<std::string>{"Alice", "bob", "carol"}));
    // Changes within one second keep their order through the ids.
    EXPECT_EQ(Names(book.List({}, PersonOrder::ByChange)), (std::vector<std::string>{"carol", "Alice", "bob"}));

    // A later change puts bob first.
    SQLite::Database raw((dir / "b.sqlite").string(), SQLite::OPEN_READWRITE);
    // Stamps have whole seconds, so an update right after the add could carry the same time.
    // Moving every person back to 2000 makes the next update clearly later without waiting.
    raw.exec("UPDATE person SET created = '2000-01-01T00:00:00Z', changed = '2000-01-01T00:00:00Z'");
    // Assigning to TPersonEntry keeps only the entered part; the id is passed to Update
    // separately.
    TPersonEntry bob = *book.Find(b);
    bob.Notes = "called again";
    ASSERT_TRUE(book.Update(b, bob));
    EXPECT_EQ(Names(book.List({}, PersonOrder::ByChange)).front(), "bob");
    // Stamps of this fixed-width form sort as text in time order, so comparing the strings
    // compares the times.
    EXPECT_GT(book.Find(b)->Changed, book.Find(b)->Created);
}

TEST(PeopleBookRecords, ImportKeepsFreeIdsAndIsAllOrNothing)
{
    const TempDir dir;
    PeopleBook book(dir / "b.sqlite");
    const std::int64_t first = book.Add(SamplePerson("Already here"));

    TPerson keeps;
    // Assigns only the entry part of the person; the id and the stamps are set on their own.
    static_cast<TPersonEntry&>(keeps) = SamplePerson("Keeps id 7");
    // The book holds one person so far, so 7 is free and must be kept, while the other import asks
    // for an id already taken and must get a new one.
    keeps.Id = 7;
    keeps.Notes = "n";
    keeps.Created = "2020-01-01T00:00:00Z";
    keeps.Changed = "2021-01-01T00:00:00Z";
    TPerson clashes;
    static_cast<TPersonEntry&>(clashes) = SamplePerson("Clashes");
    clashes.Id = first;
    // The returned ids stand in the order of the persons passed in.
    const std::vector<std::int64_t> ids = book.Import({keeps, clashes});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 7);
    EXPECT_NE(ids[1], first);
    // Compares the whole person, so the id and both given stamps must survive the import too.
    EXPECT_EQ(*book.Find(7), keeps);
    EXPECT_EQ(book.Find(first)->Name, "Already here");

    TPerson bad = keeps;
    bad.Id = 0;
    bad.Birth.Day = 31;  // 31 February
    bad.Birth.Month = 2;
    // The valid person stands first, so an import that wrote row by row without undoing would
    // leave it behind. The count stays at 3: the first person and the two imported before.
    EXPECT_THROW(book.Import({clashes, bad}), std::invalid_argument);
    EXPECT_EQ(book.Count(), 3);
}

// A book of version 1 (periods only), kept as a fixture, opens as the
// current version with every person as it was (and no rules of their own),
// and then takes clock times and rule choices.
TEST(PeopleBookSchema, MigratesVersionOneFixture)
{
    const TempDir dir;
    const fs::path file = dir / "v1.sqlite";
    // Works on a copy because opening the book migrates the file in place.
    fs::copy_file(fs::path(ZIWEI_STORE_FIXTURES) / "people-v1.sqlite", file);
    {
        // Makes sure the fixture really is version 1, since otherwise the test would pass without
        // any migration. The connection closes before the book opens the file.
        SQLite::Database raw(file.string());
        ASSERT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), 1);
    }
    PeopleBook book(file);
    const std::vector<TPerson> all = book.All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Name, "王小明");
    EXPECT_EQ(all[0].Notes, "初診");
    EXPECT_EQ(all[0].Birth, (TBirthEntry{false, 1984, 2, 2, false, 1, std::nullopt}));
    EXPECT_EQ(all[1].Birth, (TBirthEntry{true, 2023, 2, 1, true, 13, std::nullopt}));
    EXPECT_TRUE(all[1].IsFemale);
    // The stamps are those of the fixture: a migration does not count as a change to the person.
    EXPECT_EQ(all[1].Created, "2024-02-10T10:30:00Z");
    EXPECT_EQ(all[1].Changed, "2024-03-01T08:15:00Z");
    // A lower-case search finds "Lin Mei", so persons from the old version can be searched without
    // regard to case like new ones.
    EXPECT_EQ(Names(book.List("lin")), std::vector<std::string>{"Lin Mei"});
    for (const TPerson& p : all) EXPECT_EQ(PersonProblem(p), "") << p.Id;
    for (const TPerson& p : all) EXPECT_TRUE(p.Rules.Empty()) << p.Id;

    TPersonEntry clock = SamplePerson("Clock", 1988, 7, 10, 0);
    clock.Birth.Clock = TClockBirth{12, 30, "北京", "Asia/Shanghai", 116.4, SolarTime::None, DstChoice::Unset};
    clock.Rules.Choice[0] = 1;
    const std::int64_t id = book.Add(clock);
    // The fixture holds three persons, so the next id is 4.
    EXPECT_EQ(id, 4);
    EXPECT_EQ(static_cast<const TPersonEntry&>(*book.Find(id)), clock);
    SQLite::Database raw(file.string());
    EXPECT_EQ(raw.execAndGet("PRAGMA user_version").getInt(), PeopleBook::SchemaVersion);
    EXPECT_EQ(raw.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// Files that are not a people book of this version are refused, named in
// the message and left byte for byte as they were.
TEST(PeopleBookSchema, RefusesForeignDamagedAndNewerFiles)
{
    const TempDir dir;
    struct Case {
        const char* What;
        fs::path File;
        const char* Phrase;
        // The category that the StoreError must carry, checked apart from the wording of its
        // message.
        TBookProblem Problem;  // for a window to phrase
    };
    // Each block below adds a case and then builds its file through cases.back(), so the file must
    // be made before the next case is pushed.
    std::vector<Case> cases;

    cases.push_back({"a text file", dir / "notes.txt", "not a ziwei people book", TBookProblem::NotABook});
    // The word "secret" is a marker: the loop checks that the error message does not quote the
    // file's content.
    WriteFileBytes(cases.back().File, std::string(5000, 'x') + "\nsecret line\n");

    cases.push_back({"another program's database", dir / "other.sqlite", "another program", TBookProblem::NotABook});
    {
        // A sound SQLite file with a foreign table, so the refusal has to come from what the
        // database holds and not from its format.
        SQLite::Database other(cases.back().File.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE invoices (n INTEGER); INSERT INTO invoices VALUES (1)");
    }

    cases.push_back({"a newer book", dir / "newer.sqlite", "newer version", TBookProblem::Newer});
    {
        {
            PeopleBook book(cases.back().File);
            book.Add(SamplePerson("Someone"));
        }
        SQLite::Database raw(cases.back().File.string(), SQLite::OPEN_READWRITE);
        raw.exec("PRAGMA user_version = " + std::to_string(PeopleBook::SchemaVersion + 1));
        // Leaving WAL mode moves all content into the main file and removes the log. The byte
        // comparison then covers the whole book, and a -wal file found afterwards can only come
        // from the refused opening. The book is closed first because the switch needs the file to
        // itself.
        raw.exec("PRAGMA journal_mode = DELETE");
    }

    cases.push_back({"a book of a negative version", dir / "negative.sqlite", "no version of a people book",
                     TBookProblem::NotABook});
    {
        {
            PeopleBook book(cases.back().File);
            book.Add(SamplePerson("Someone"));
        }
        SQLite::Database raw(cases.back().File.string(), SQLite::OPEN_READWRITE);
        raw.exec("PRAGMA user_version = -1");
        raw.exec("PRAGMA journal_mode = DELETE");
    }

    cases.push_back({"a damaged book", dir / "damaged.sqlite", "damaged", TBookProblem::Damaged});
    {
        {
            PeopleBook book(cases.back().File);
            for (int i = 0; i < 50; ++i) book.Add(SamplePerson("P" + std::to_string(i)));
        }
        SQLite::Database raw(cases.back().File.string(), SQLite::OPEN_READWRITE);
        raw.exec("PRAGMA journal_mode = DELETE");
    }
    {
        // Scribble over the schema page past its header.
        std::string bytes = ReadFileBytes(cases.back().File);
        // The first 100 bytes are SQLite's file header and stay intact, so the file still passes
        // for a database and has to be reported as damaged, not as something that is no book.
        for (std::size_t i = 100; i < 4096; ++i) bytes[i] = static_cast<char>(0xA5);
        WriteFileBytes(cases.back().File, bytes);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string before = ReadFileBytes(c.File);
        try {
            // The constructor alone must refuse the file; no query is made that could find the
            // problem later.
            PeopleBook book(c.File);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.Phrase), std::string::npos) << message;
            EXPECT_NE(message.find(c.File.string()), std::string::npos) << message;
            EXPECT_EQ(message.find("secret"), std::string::npos) << message;
            EXPECT_EQ(e.Problem(), c.Problem);
            EXPECT_EQ(e.File(), c.File);
            if (c.Problem == TBookProblem::Newer) {
                // The detail holds just the version number found in the file, one above the
                // current one.
                EXPECT_EQ(e.Detail(), std::to_string(PeopleBook::SchemaVersion + 1));
            }
        }
        // Compared after the try block, when the failed opening has released the file, so changes
        // made while closing would show too.
        EXPECT_EQ(ReadFileBytes(c.File), before);
        EXPECT_FALSE(fs::exists(c.File.string() + "-wal"));
    }
}

TEST(PeopleBookFiles, MissingFolderOfAChosenFileIsAnError)
{
    const TempDir dir;
    // Two folder levels are missing. Folders are created for the default location, but a path the
    // caller chose is refused, and the next check shows that not even the first level was made.
    EXPECT_THROW(PeopleBook(dir / "no" / "such" / "b.sqlite"), StoreError);
    EXPECT_FALSE(fs::exists(dir / "no"));
}
