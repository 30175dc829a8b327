/*
 * Keeps persons, with their births, notes and rule choices, in a single SQLite file. Opening a
 * book creates the file if asked to, makes sure it is a people book and brings its tables up to
 * the latest schema; the other operations rely on that having succeeded. Entries are checked
 * before the database is touched, then the person row and its clock_time row change together in
 * one transaction. Database work runs inside Guarded, which turns SQLite's errors into StoreError.
 * Statements are read by column position, so the column lists and the functions that read them
 * must change together.
 */
#include "store/people_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <locale.h>
#include <wctype.h>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <unordered_map>
#include <utility>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace ziwei::store {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- text

// Decodes one UTF-8 sequence at `s[i]`; -1 for a byte that does not start a
// well-formed sequence (overlong forms and surrogates included).
long DecodeUtf8(std::string_view s, std::size_t& i)
{
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // pass for ASCII in the test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // `i` moves past the first byte at once, so a failed decode has consumed exactly one byte and
    // a caller's loop still advances. Only a complete sequence moves it further.
    const std::size_t start = i++;
    if (c < 0x80) return c;
    std::size_t len = 0;
    long cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    // A sequence cut off by the end of the text is malformed, and its missing bytes must not be
    // read.
    if (start + len > s.size()) return -1;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char t = byte(start + k);
        if ((t & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits. 子 is E5 AD 90: 5, then 0x16D, then 0x5B50.
        cp = (cp << 6) | (t & 0x3F);
    }
    // `min` catches overlong forms: C0 80 has the right shape but decodes to 0, which is below the
    // 0x80 that two bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i = start + len;
    return cp;
}

// The reverse of DecodeUtf8, for a code point that is already known to be valid; it checks nothing
// itself. U+00E9 takes the two-byte branch and becomes C3 A9.
void EncodeUtf8(long cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Empty text counts as valid UTF-8.
bool IsUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
        if (DecodeUtf8(s, i) < 0) return false;
    return true;
}

// True for empty text too. Besides ASCII white space, the ideographic space (U+3000) and the
// no-break space count as blank. A malformed byte decodes to -1, which is not blank, so damaged
// text is not mistaken for an empty name.
bool IsBlankText(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const long cp = DecodeUtf8(s, i);
        const bool blank = cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0x3000 || cp == 0xA0;
        if (!blank) return false;
    }
    return true;
}

// The C library's UTF-8 character classes, whatever locale the program runs
// in; none when the system has no such locale (ASCII folding only then).
locale_t Utf8Locale()
{
    // Made once on first use and kept for the life of the program, so folding a name does not load
    // a locale every time. newlocale returns zero on failure, and FoldedName tests for that.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

// ---------------------------------------------------------------- schema

// The schema steps: entry i brings a book of version i to version i + 1.
// A step never changes once released; later versions add steps.
// clang-format off
constexpr std::array<std::string_view, 3> SchemaSteps{
    // 1: persons with a birth given as a date and a two-hour period.
    R"sql(
CREATE TABLE person (
  id        INTEGER PRIMARY KEY,
  name      TEXT NOT NULL CHECK (name <> ''),
  name_key  TEXT NOT NULL,
  female    INTEGER NOT NULL CHECK (female IN (0, 1)),
  lunar     INTEGER NOT NULL CHECK (lunar IN (0, 1)),
  year      INTEGER NOT NULL,
  month     INTEGER NOT NULL CHECK (month BETWEEN 1 AND 12),
  day       INTEGER NOT NULL CHECK (day BETWEEN 1 AND 31),
  leap      INTEGER NOT NULL CHECK (leap IN (0, 1)),
  hour_item INTEGER NOT NULL CHECK (hour_item BETWEEN 1 AND 13),
  notes     TEXT NOT NULL DEFAULT '',
  created   TEXT NOT NULL,
  changed   TEXT NOT NULL
);
CREATE INDEX person_by_name ON person (name_key, name, id);
CREATE INDEX person_by_change ON person (changed, id);
)sql",
    // 2: a birth may be given as a clock time and place instead of a period;
    // the clock reading lives beside the person and goes with it.
    R"sql(
CREATE TABLE person_v2 (
  id        INTEGER PRIMARY KEY,
  name      TEXT NOT NULL CHECK (name <> ''),
  name_key  TEXT NOT NULL,
  female    INTEGER NOT NULL CHECK (female IN (0, 1)),
  lunar     INTEGER NOT NULL CHECK (lunar IN (0, 1)),
  year      INTEGER NOT NULL,
  month     INTEGER NOT NULL CHECK (month BETWEEN 1 AND 12),
  day       INTEGER NOT NULL CHECK (day BETWEEN 1 AND 31),
  leap      INTEGER NOT NULL CHECK (leap IN (0, 1)),
  hour_item INTEGER CHECK (hour_item BETWEEN 1 AND 13),
  notes     TEXT NOT NULL DEFAULT '',
  created   TEXT NOT NULL,
  changed   TEXT NOT NULL
);
INSERT INTO person_v2 SELECT id, name, name_key, female, lunar, year, month, day, leap, hour_item, notes, created,
                             changed FROM person;
DROP TABLE person;
ALTER TABLE person_v2 RENAME TO person;
CREATE INDEX person_by_name ON person (name_key, name, id);
CREATE INDEX person_by_change ON person (changed, id);
CREATE TABLE clock_time (
  person_id  INTEGER PRIMARY KEY REFERENCES person (id) ON DELETE CASCADE,
  hour       INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 23),
  minute     INTEGER NOT NULL CHECK (minute BETWEEN 0 AND 59),
  place      TEXT NOT NULL DEFAULT '',
  zone       TEXT NOT NULL CHECK (zone <> ''),
  longitude  REAL NOT NULL CHECK (longitude BETWEEN -180 AND 180),
  solar_time TEXT NOT NULL CHECK (solar_time IN ('none', 'mean', 'true')),
  dst        TEXT CHECK (dst IN ('on', 'off'))
);
)sql",
    // 3: a person may be charted by a school's rules of their own; NULL
    // leaves a rule to the choices in use.
    R"sql(
ALTER TABLE person ADD COLUMN rule_transformations TEXT
  CHECK (rule_transformations IN ('default', 'zhongzhou'));
ALTER TABLE person ADD COLUMN rule_leap_month TEXT CHECK (rule_leap_month IN ('next', 'same', 'split'));
ALTER TABLE person ADD COLUMN rule_late_zi TEXT CHECK (rule_late_zi IN ('same-day', 'next-day'));
)sql",
};
// clang-format on
static_assert(SchemaSteps.size() == PeopleBook::SchemaVersion);

// An SQL expression pasted into statements, not a value to bind. It gives UTC in fixed-width
// fields, so comparing the texts also compares the times, which ordering by `changed` relies on.
constexpr std::string_view Now = "strftime('%Y-%m-%dT%H:%M:%SZ', 'now')";

// Every column the book is read and written by, as the latest schema has
// them: a book whose tables lack one is not a sound book of this version,
// however sound its file.
constexpr std::array<std::string_view, 2> CurrentColumns{
    "SELECT id, name, name_key, female, lunar, year, month, day, leap, hour_item, notes, rule_transformations, "
    "rule_leap_month, rule_late_zi, created, changed FROM person LIMIT 0",
    "SELECT person_id, hour, minute, place, zone, longitude, solar_time, dst FROM clock_time LIMIT 0",
};

// The words must be those that the check on clock_time.solar_time accepts, and SolarOf must read
// them back.
constexpr std::string_view SolarWord(SolarTime s)
{
    switch (s) {
    case SolarTime::Mean: return "mean";
    case SolarTime::True: return "true";
    default: return "none";
    }
}

SolarTime SolarOf(const std::string& w)
{
    return w == "mean" ? SolarTime::Mean : w == "true" ? SolarTime::True : SolarTime::None;
}

// The columns of a person's own rule choices, in the order of ChartRuleTable.
constexpr std::array<std::string_view, ChartRuleCount> RuleColumns{"rule_transformations", "rule_leap_month",
                                                                   "rule_late_zi"};

// The columns a person is read with (persons aliased p), then the notes.
constexpr std::string_view PersonColumns =
    "p.id, p.name, p.female, p.lunar, p.year, p.month, p.day, p.leap, p.hour_item, p.created, p.changed, p.notes, "
    "p.rule_transformations, p.rule_leap_month, p.rule_late_zi";
// The zero-based place of p.rule_transformations in PersonColumns: twelve columns, 0 to 11, stand
// before it. A column inserted ahead of the rules moves this number and the indexes in ReadPerson.
constexpr int FirstRuleColumn = 12;
constexpr std::string_view ClockColumns = "person_id, hour, minute, place, zone, longitude, solar_time, dst";

// Reads a row selected with ClockColumns. Column 0, the person's id, is left to callers that match
// rows to persons.
TClockBirth ReadClock(SQLite::Statement& q)
{
    TClockBirth c;
    c.Hour = q.getColumn(1).getInt();
    c.Minute = q.getColumn(2).getInt();
    c.Place = q.getColumn(3).getString();
    c.Zone = q.getColumn(4).getString();
    c.Longitude = q.getColumn(5).getDouble();
    c.Solar = SolarOf(q.getColumn(6).getString());
    // A NULL here means that no summer-time choice was made, and it comes back as Unset.
    const std::string dst = q.getColumn(7).isNull() ? "" : q.getColumn(7).getString();
    c.Dst = dst == "on" ? DstChoice::On : dst == "off" ? DstChoice::Off : DstChoice::Unset;
    return c;
}

// A value in a column that the column's check refuses: the book was written
// with its checks off, or damaged. Read as it stands, it would be taken for
// something it is not, and written back as that.
class DamagedValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a row selected with PersonColumns. The birth's clock time lies in another table, so
// Birth.Clock stays empty here and the caller fills it in. Without `withNotes`, Notes stays empty
// even if the person has some.
TPerson ReadPerson(SQLite::Statement& q, bool withNotes)
{
    TPerson p;
    p.Id = q.getColumn(0).getInt64();
    p.Name = q.getColumn(1).getString();
    p.IsFemale = q.getColumn(2).getInt() != 0;
    TBirthEntry& b = p.Birth;
    b.Lunar = q.getColumn(3).getInt() != 0;
    b.Year = q.getColumn(4).getInt();
    b.Month = q.getColumn(5).getInt();
    b.Day = q.getColumn(6).getInt();
    b.Leap = q.getColumn(7).getInt() != 0;
    // NULL marks a birth given as a clock time. It becomes 0, the value that a birth with a clock
    // must have to pass BirthProblem.
    b.HourItem = q.getColumn(8).isNull() ? 0 : q.getColumn(8).getInt();
    p.Created = q.getColumn(9).getString();
    p.Changed = q.getColumn(10).getString();
    if (withNotes) p.Notes = q.getColumn(11).getString();
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const SQLite::Column c = q.getColumn(FirstRuleColumn + static_cast<int>(k));
        // NULL means the person has no choice of their own for this rule, so the choice stays
        // unset.
        if (c.isNull()) continue;
        const auto r = static_cast<ChartRule>(k);
        p.Rules.Choice[k] = RuleValueIndex(r, c.getString());
        // A word that is none of the rule's values gives no index. Left so, it would look like "no
        // choice" and the next Update would erase it.
        if (!p.Rules.Choice[k])
            throw DamagedValue("person " + std::to_string(p.Id) + " has a " + std::string(RuleColumns[k]) +
                               " that is none of " + RuleValueNames(r));
    }
    return p;
}

// Binds the person's own columns, in the order of PersonValues.
void BindPerson(SQLite::Statement& q, const TPersonEntry& p)
{
    const TBirthEntry& b = p.Birth;
    q.bind(":name", p.Name);
    // The key is derived here from the same name, so each write through this function keeps
    // name_key in step with it. Searches and the order by name use the key.
    q.bind(":key", FoldedName(p.Name));
    q.bind(":female", p.IsFemale ? 1 : 0);
    q.bind(":lunar", b.Lunar ? 1 : 0);
    q.bind(":year", b.Year);
    q.bind(":month", b.Month);
    q.bind(":day", b.Day);
    q.bind(":leap", b.Leap ? 1 : 0);
    // The column's check allows 1 to 13 or NULL, so the 0 that a clock birth carries could not be
    // stored.
    if (b.Clock) q.bind(":hour_item");  // NULL
    else q.bind(":hour_item", b.HourItem);
    q.bind(":notes", p.Notes);
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        // The parameter has the column's name after a colon, so a statement passed here must use
        // exactly these names. A rule is stored as its word, not its index, and reordering a
        // rule's values leaves stored choices intact.
        const std::string param = ":" + std::string(RuleColumns[k]);
        if (const auto& choice = p.Rules.Choice[k])
            q.bind(param, std::string(RuleInfo(static_cast<ChartRule>(k)).Values[*choice].Name));
        else q.bind(param);  // NULL
    }
}

// Makes the stored clock time match `clock`. The old row is deleted first, so the same call serves
// a new person, a changed clock time, and a birth that no longer has one. Callers run it in the
// transaction that writes the person, otherwise a failure in between could leave a person with
// neither period nor clock.
void WriteClock(SQLite::Database& db, std::int64_t id, const std::optional<TClockBirth>& clock)
{
    SQLite::Statement del(db, "DELETE FROM clock_time WHERE person_id = ?");
    del.bind(1, id);
    del.exec();
    if (!clock) return;
    SQLite::Statement q(db,
                        "INSERT INTO clock_time (person_id, hour, minute, place, zone, longitude, solar_time, dst) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, id);
    q.bind(2, clock->Hour);
    q.bind(3, clock->Minute);
    q.bind(4, clock->Place);
    q.bind(5, clock->Zone);
    q.bind(6, clock->Longitude);
    q.bind(7, std::string(SolarWord(clock->Solar)));
    // Unset is stored as NULL, since the column's check accepts only 'on' and 'off' as words.
    if (clock->Dst == DstChoice::Unset) q.bind(8);
    else q.bind(8, clock->Dst == DstChoice::On ? "on" : "off");
    q.exec();
}

// Throws PersonRefused before any transaction is begun. The first argument tells a merely blank
// name apart from the other problems.
void RequireStorable(const TPersonEntry& p)
{
    if (std::string problem = PersonProblem(p); !problem.empty())
        throw PersonRefused(IsUtf8(p.Name) && IsBlankText(p.Name), problem);
}

// ---------------------------------------------------------------- files

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string SystemText(int err) { return std::strerror(err); }

// Creates the folders of `dir` that are missing, each owner-only.
void MakePrivateFolders(const fs::path& dir)
{
    // Ends the recursion: at the first folder that exists, or at the empty parent of a relative
    // path.
    if (dir.empty() || fs::exists(dir)) return;
    // Parents come first because mkdir creates only the last folder of a path.
    MakePrivateFolders(dir.parent_path());
    if (::mkdir(dir.c_str(), 0700) != 0) {
        // Another program may have made the folder since the test above, which is as good as
        // making it here.
        if (errno == EEXIST) return;
        throw StoreError(TBookProblem::CannotCreateFolder, dir, SystemText(errno),
                         "cannot create the folder " + Quoted(dir) + " for the people book: " + SystemText(errno));
    }
    // mkdir applies the umask, which may have taken the owner's own bits.
    ::chmod(dir.c_str(), 0700);
}

// Creates an empty book file readable and writable by its owner alone; an
// existing file is left as it is.
void CreatePrivateFile(const fs::path& file)
{
    // O_EXCL makes the test for existence and the creation one step, so two programs starting
    // together cannot both create the book. The mode given here keeps the file private from its
    // first moment. An empty file is a valid empty database to SQLite, and CheckAndPrepare fills
    // it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        throw StoreError(TBookProblem::CannotCreateFile, file, SystemText(errno),
                         "cannot create the people book " + Quoted(file) + ": " + SystemText(errno));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
}

// SQLite creates a book's companion files with the book's own mode: a
// write-protected book would get write-protected companions that block every
// later change, and a book opened to others would share its changes with
// them. They are made owner-only. By name, without opening them: closing any
// descriptor of a file drops the locks SQLite holds on it.
void MakeCompanionsPrivate(const fs::path& file)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // SQLite names these files by appending to the book's whole name: people.sqlite has
        // people.sqlite-wal.
        const fs::path companion = file.string() + suffix;
        struct stat st {};
        // lstat does not follow links, so a link is not a regular file here and is passed over, as
        // are files of other users. The result of the change is not looked at: opening the book
        // goes on either way.
        if (::lstat(companion.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 07777) != 0600)
            ::fchmodat(AT_FDCWD, companion.c_str(), 0600, AT_SYMLINK_NOFOLLOW);
    }
}

}  // namespace

// ---------------------------------------------------------------- helpers

std::string FoldedName(std::string_view name)
{
    std::string out;
    // Only a first guess at the size: a lower-case letter may take a different number of bytes
    // from its capital.
    out.reserve(name.size());
    const locale_t loc = Utf8Locale();
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t start = i;
        const long cp = DecodeUtf8(name, i);
        if (cp < 0) {
            // A byte that cannot be decoded is copied unchanged, so folding loses nothing and does
            // not fail on malformed input.
            out.append(name.substr(start, i - start));
        } else if (cp < 0x80) {
            // ASCII letters are folded by arithmetic, which works without the locale and gives the
            // same result on any system.
            out += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp);
        } else if (loc != static_cast<locale_t>(0)) {
            // One code point becomes one code point: Ä (C3 84) becomes ä (C3 A4).
            EncodeUtf8(static_cast<long>(towlower_l(static_cast<wint_t>(cp), loc)), out);
        } else {
            EncodeUtf8(cp, out);
        }
    }
    return out;
}

std::string NameProblem(std::string_view name)
{
    // This test comes first so that malformed text is reported as such.
    if (!IsUtf8(name)) return "the name is not UTF-8 text";
    if (IsBlankText(name)) return "the name is empty: every person needs a name";
    return {};
}

std::string NotesProblem(std::string_view notes)
{
    if (!IsUtf8(notes)) return "the notes are not UTF-8 text";
    return {};
}

// Returns the first problem found, or empty text when the entry can be stored. The checks of the
// fields alone come before BirthProblem, which works the birth through to its chart period and
// throws std::runtime_error when the time-zone database cannot be read.
std::string PersonProblem(const TPersonEntry& p)
{
    if (std::string problem = NameProblem(p.Name); !problem.empty()) return problem;
    if (std::string problem = NotesProblem(p.Notes); !problem.empty()) return problem;
    if (p.Birth.Clock && (!IsUtf8(p.Birth.Clock->Place) || !IsUtf8(p.Birth.Clock->Zone)))
        return "the place or time zone is not UTF-8 text";
    // BindPerson uses the choice as an index into the rule's values, so an index past the end has
    // to be stopped here.
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (p.Rules.Choice[k] && *p.Rules.Choice[k] >= ChartRuleTable[k].ValueCount)
            return "the choice of rule " + std::string(ChartRuleTable[k].Key) + " is not one of its values";
    return BirthProblem(p.Birth);
}

// Takes the first source that names a file: the argument, ZIWEI_DB, XDG_DATA_HOME, then HOME. The
// flag in the result says whether the place is the default one; the constructor creates missing
// folders only for that.
TBookLocation LocateBook(const std::optional<std::string>& given)
{
    if (given) {
        // An empty argument is refused, while an empty ZIWEI_DB counts as not set and the search
        // goes on.
        if (given->empty()) throw StoreError(TBookProblem::NoFileName, {}, {}, "the people book's file name is empty");
        return {fs::path(*given), false};
    }
    if (const char* env = std::getenv("ZIWEI_DB"); env != nullptr && *env != '\0') return {fs::path(env), false};
    fs::path base;
    // A relative XDG_DATA_HOME is not valid and is ignored, as the base
    // directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        throw StoreError(TBookProblem::NoHomeFolder, {}, {},
                         "cannot find the people book: neither XDG_DATA_HOME nor HOME is set (give --db FILE or "
                         "set ZIWEI_DB)");
    }
    // With only HOME set, to /home/u, this is /home/u/.local/share/ziwei/people.sqlite.
    return {base / "ziwei" / "people.sqlite", true};
}

// ---------------------------------------------------------------- PeopleBook

template <class Work>
auto PeopleBook::Guarded(std::string_view doing, Work&& work)
{
    try {
        // A transaction opened inside `work` is destroyed as an exception leaves it, so
        // uncommitted changes are already rolled back when the handlers below run.
        return work();
    } catch (const DamagedValue& e) {
        throw StoreError(TBookProblem::Damaged, file_, e.what(),
                         "people book " + Quoted(file_) + ": cannot " + std::string(doing) + ": the file is damaged (" +
                             e.what() + "); it was left as it is");
    } catch (const SQLite::Exception& e) {
        std::string why;
        TBookProblem problem = TBookProblem::Failed;
        std::string detail = e.what();
        // SQLite's extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is
        // 517, and 517 & 0xFF is 5, SQLITE_BUSY. The mask lets one case cover the whole family.
        switch (e.getErrorCode() & 0xFF) {
        case SQLITE_NOTADB:
            problem = TBookProblem::NotABook;
            why = "it is not a ziwei people book (not an SQLite database); it was left as it is";
            break;
        case SQLITE_CORRUPT:
            problem = TBookProblem::Damaged;
            detail = e.getErrorStr();
            why = "the file is damaged (" + detail + "); it was left as it is";
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            problem = TBookProblem::Locked;
            // For a locked book the detail is the waiting time in whole seconds, not SQLite's
            // message.
            detail = std::to_string(BusyTimeoutMs / 1000);
            why = "another program kept it locked for more than " + detail + " seconds";
            break;
        default: why = e.what(); break;
        }
        throw StoreError(problem, file_, detail,
                         "people book " + Quoted(file_) + ": cannot " + std::string(doing) + ": " + why);
    }
}

// Opens the book at `where`, creating it when it is missing unless `ifMissing` refuses. The file
// is created before SQLite sees it, since the open mode below does not let SQLite create one
// itself and its permissions are set by then.
PeopleBook::PeopleBook(const TBookLocation& where, IfMissing ifMissing) : file_(where.File)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone counts as existing
    // and no new file is made in its place.
    if (!fs::exists(fs::symlink_status(file_, ec))) {
        if (ifMissing == IfMissing::Refuse)
            throw StoreError(
                TBookProblem::Missing, file_, {},
                "there is no people book " + Quoted(file_) + " (ziwei-cli people add or people import creates one)");
        // For a path the user chose, a missing folder is left missing, and creating the file then
        // fails with its own message.
        if (where.IsDefault) MakePrivateFolders(file_.parent_path());
        CreatePrivateFile(file_);
    }
    readOnly_ = ::access(file_.c_str(), W_OK) != 0;
    // Done before opening, so that write-protected companions left from earlier do not get in the
    // way, and again afterwards for those that opening the book has created.
    MakeCompanionsPrivate(file_);
    Guarded("open it", [&] {
        db_ = std::make_unique<SQLite::Database>(file_, readOnly_ ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE,
                                                 BusyTimeoutMs);
        CheckAndPrepare();
    });
    MakeCompanionsPrivate(file_);
}

// Defined here, where SQLite::Database is a complete type, as deleting it through a unique_ptr
// requires.
PeopleBook::~PeopleBook() = default;

// Decides whether the file may be used and brings it up to date. The order matters: identity and
// version are checked before anything is written, then the file's soundness, then the schema steps
// run in one transaction, and the switch to WAL comes last. The constructor calls it inside
// Guarded, so SQLite's own errors are translated too.
void PeopleBook::CheckAndPrepare()
{
    SQLite::Database& db = *db_;
    const auto readState = [&db] {
        struct {
            int AppId, Version, Objects;
        } s{db.execAndGet("PRAGMA application_id").getInt(), db.execAndGet("PRAGMA user_version").getInt(),
            db.execAndGet("SELECT count(*) FROM sqlite_master").getInt()};
        return s;
    };
    // Throws on every call, so the code after a call to it runs only if its condition did not
    // hold.
    const auto refuse = [&](TBookProblem problem, std::string detail, const std::string& why) {
        throw StoreError(problem, file_, std::move(detail), "people book " + Quoted(file_) + ": " + why);
    };
    const auto check = [&](const auto& s) {
        // An empty file has all three at zero. A database with tables but no application id is not
        // fresh, and is refused as another program's.
        const bool fresh = s.AppId == 0 && s.Version == 0 && s.Objects == 0;
        if (!fresh && s.AppId != ApplicationId)
            refuse(TBookProblem::NotABook, {},
                   "it is an SQLite database of another program, not a ziwei people book; it was left as it is");
        if (s.Version < 0)
            refuse(TBookProblem::NotABook, {},
                   "its version number " + std::to_string(s.Version) +
                       " is no version of a people book; it was left as it is");
        if (s.Version > SchemaVersion)
            refuse(TBookProblem::Newer, std::to_string(s.Version),
                   "it was written by a newer version of ziwei (book version " + std::to_string(s.Version) +
                       "; this program reads up to " + std::to_string(SchemaVersion) + "); it was left as it is");
    };
    // The tables must hold every column of the latest schema; a book that
    // says it has a version and lacks what that version made is refused as
    // damaged before any change is made to it.
    const auto requireColumns = [&] {
        for (const std::string_view probe : CurrentColumns) {
            try {
                // Preparing the statement is enough: SQLite looks up each table and column then
                // and throws if one is missing. No row is read.
                SQLite::Statement q(db, std::string(probe));
            } catch (const SQLite::Exception& e) {
                refuse(TBookProblem::Damaged, e.what(),
                       std::string("its tables are not those of a people book of this version (") + e.what() +
                           "); it was left as it is");
            }
        }
    };
    auto state = readState();
    check(state);

    // SQLite keeps this setting per connection, and it has no effect inside a transaction, so it
    // is set here on each opening. Remove relies on it to delete a person's clock time along with
    // the person.
    db.exec("PRAGMA foreign_keys = ON");
    if (readOnly_) {
        // Bringing the book up to date needs writing, so a write-protected book is usable only if
        // it is already at the latest version.
        if (state.Version != SchemaVersion)
            refuse(TBookProblem::WriteProtectedOld, std::to_string(state.Version),
                   "it is write-protected, and this program must first bring it up to date (book version " +
                       std::to_string(state.Version) + "); make it writable and try again");
        return;
    }
    const bool wal = db.execAndGet("PRAGMA journal_mode").getString() == "wal";
    if (wal && state.Version == SchemaVersion) return;
    // Damage may lie anywhere in the file: look at all of it, indexes
    // against their tables too, before changing any of it.
    RequireSound(true);

    if (state.Version != SchemaVersion) {
        // Another program may be creating or migrating the same book right
        // now: look again once the write lock is ours.
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        // If another program finished the migration while this one waited for the lock, the
        // version is now the latest and the loop below runs no step.
        state = readState();
        check(state);
        // A new book runs entries 0, 1 and 2; a book of version 1 runs 1 and 2. Foreign keys are
        // on here, and dropping a table then deletes its rows first: step 2 may drop `person`
        // because clock_time is created only after that. A later step that drops `person` would
        // take the clock times with it.
        for (int v = state.Version; v < SchemaVersion; ++v)
            db.exec(std::string(SchemaSteps[static_cast<std::size_t>(v)]));
        if (state.AppId == 0) db.exec("PRAGMA application_id = " + std::to_string(ApplicationId));
        db.exec("PRAGMA user_version = " + std::to_string(SchemaVersion));
        if (SQLite::Statement fk(db, "PRAGMA foreign_key_check"); fk.executeStep())
            refuse(TBookProblem::Damaged, "foreign key check failed",
                   "its persons do not fit together (foreign key check failed); it was left as it is");
        // Refused here, the migration is rolled back with the transaction.
        requireColumns();
        t.commit();
    } else {
        requireColumns();
    }
    // The journal mode cannot be switched to WAL inside a transaction, so this waits until the one
    // above has ended.
    if (!wal) db.exec("PRAGMA journal_mode = WAL");
}

// Throws StoreError if SQLite finds damage. The quick check leaves out comparing the indexes with
// their tables, which makes it cheaper; the limit of 1 stops at the first problem. A sound file
// gives a single row, "ok".
void PeopleBook::RequireSound(bool indexes)
{
    SQLite::Statement q(*db_, indexes ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    if (q.executeStep() && q.getColumn(0).getString() != "ok")
        throw StoreError(TBookProblem::Damaged, file_, q.getColumn(0).getString(),
                         "people book " + Quoted(file_) + ": the file is damaged (" + q.getColumn(0).getString() +
                             "); it was left as it is");
}

// Stores a new person and returns the id SQLite chose. `beforeCommit`, if given, runs once the
// person is written but not yet committed: an exception from it rolls the person back, so work
// that must succeed together with the addition belongs there.
std::int64_t PeopleBook::Add(const TPersonEntry& p, const std::function<void(std::int64_t)>& beforeCommit)
{
    RequireStorable(p);
    return Guarded("add a person", [&] {
        SQLite::Database& db = *db_;
        // Taking the write lock at the start means that waiting for another writer happens here,
        // before any row is changed.
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement q(db,
                            "INSERT INTO person (name, name_key, female, lunar, year, month, day, leap, hour_item, "
                            "notes, rule_transformations, rule_leap_month, rule_late_zi, created, changed) VALUES "
                            "(:name, :key, :female, :lunar, :year, :month, :day, :leap, :hour_item, :notes, "
                            ":rule_transformations, :rule_leap_month, :rule_late_zi, " +
                                std::string(Now) + ", " + std::string(Now) + ")");
        BindPerson(q, p);
        q.exec();
        const std::int64_t id = db.getLastInsertRowid();
        WriteClock(db, id, p.Birth.Clock);
        if (beforeCommit) beforeCommit(id);
        t.commit();
        return id;
    });
}

// Builds the query shared by List and Ids, so that both give the same persons in the same order.
// The text has a :key parameter only when `search` is not empty, and callers bind it under the
// same condition.
std::string PeopleBook::ListQuery(std::string_view columns, std::string_view search, PersonOrder order) const
{
    // The search below uses instr on the folded name: it finds the text anywhere in it, and % or _
    // are ordinary characters.
    std::string sql = "SELECT " + std::string(columns) + " FROM person p";
    // The name index holds the folded names, so a search reads the table
    // only for the persons it finds.
    if (!search.empty()) sql += " WHERE instr(p.name_key, :key) > 0";
    // The id comes last in both orders, so persons with equal names or equal times still have a
    // fixed order.
    sql += order == PersonOrder::ByName ? " ORDER BY p.name_key, p.name, p.id" : " ORDER BY p.changed DESC, p.id DESC";
    return sql;
}

// Runs a query that must select PersonColumns and adds the clock times to the persons it returns.
// It has no error handling of its own and is called from inside Guarded.
std::vector<TPerson> PeopleBook::ReadPersons(const std::string& sql, std::string_view search, bool withNotes)
{
    SQLite::Database& db = *db_;
    // Few births are clock times: they are read in one pass and matched by
    // id rather than looked up person by person.
    std::unordered_map<std::int64_t, TClockBirth> clocks;
    SQLite::Statement c(db, "SELECT " + std::string(ClockColumns) + " FROM clock_time");
    while (c.executeStep()) clocks.emplace(c.getColumn(0).getInt64(), ReadClock(c));

    SQLite::Statement q(db, sql);
    // The search text is folded as the stored keys were; without that, a capital letter in it
    // would match nothing.
    if (!search.empty()) q.bind(":key", FoldedName(search));
    std::vector<TPerson> persons;
    while (q.executeStep()) {
        persons.push_back(ReadPerson(q, withNotes));
        if (!clocks.empty())
            if (const auto it = clocks.find(persons.back().Id); it != clocks.end())
                persons.back().Birth.Clock = it->second;
    }
    return persons;
}

std::optional<TPerson> PeopleBook::Find(std::int64_t id)
{
    return Guarded("read a person", [&]() -> std::optional<TPerson> {
        SQLite::Statement q(*db_, "SELECT " + std::string(PersonColumns) + " FROM person p WHERE p.id = ?");
        q.bind(1, id);
        if (!q.executeStep()) {
            // In a damaged file a row can seem to be missing. The check throws in that case, so
            // "no such person" is returned only for a file that passes it.
            RequireSound();
            return std::nullopt;
        }
        TPerson p = ReadPerson(q, true);
        SQLite::Statement c(*db_, "SELECT " + std::string(ClockColumns) + " FROM clock_time WHERE person_id = ?");
        c.bind(1, id);
        if (c.executeStep()) p.Birth.Clock = ReadClock(c);
        return p;
    });
}

// The persons come without their notes. Such a person must not be handed to Update as it is, since
// Update would replace the stored notes with empty ones; Find reads them in full.
std::vector<TPerson> PeopleBook::List(std::string_view search, PersonOrder order)
{
    return Guarded("list persons", [&] { return ReadPersons(ListQuery(PersonColumns, search, order), search, false); });
}

// Reads the ids alone, in the order that List gives for the same arguments.
std::vector<std::int64_t> PeopleBook::Ids(std::string_view search, PersonOrder order)
{
    return Guarded("list persons", [&] {
        SQLite::Statement q(*db_, ListQuery("p.id", search, order));
        if (!search.empty()) q.bind(":key", FoldedName(search));
        std::vector<std::int64_t> ids;
        while (q.executeStep()) ids.push_back(q.getColumn(0).getInt64());
        return ids;
    });
}

// Reads whole persons, notes included, in the order of their ids, in the form that Import takes.
std::vector<TPerson> PeopleBook::All()
{
    return Guarded("read the persons", [&] {
        return ReadPersons("SELECT " + std::string(PersonColumns) + " FROM person p ORDER BY p.id", {}, true);
    });
}

// Replaces everything in the person's entry, clock time included, and sets `changed`; `created`
// keeps its value. Returns false when no person has this id.
bool PeopleBook::Update(std::int64_t id, const TPersonEntry& p)
{
    RequireStorable(p);
    return Guarded("change a person", [&] {
        SQLite::Database& db = *db_;
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement q(db,
                            "UPDATE person SET name = :name, name_key = :key, female = :female, lunar = :lunar, "
                            "year = :year, month = :month, day = :day, leap = :leap, hour_item = :hour_item, "
                            "notes = :notes, rule_transformations = :rule_transformations, "
                            "rule_leap_month = :rule_leap_month, rule_late_zi = :rule_late_zi, changed = " +
                                std::string(Now) + " WHERE id = :id");
        BindPerson(q, p);
        q.bind(":id", id);
        // exec returns the number of rows changed. Returning without a commit rolls the
        // transaction back, and nothing had been changed in it.
        if (q.exec() == 0) {
            RequireSound();
            return false;
        }
        WriteClock(db, id, p.Birth.Clock);
        t.commit();
        return true;
    });
}

// Returns false when no person has this id. Only the person row is deleted here; its clock_time
// row goes by the ON DELETE CASCADE of its reference.
bool PeopleBook::Remove(std::int64_t id)
{
    return Guarded("remove a person", [&] {
        SQLite::Database& db = *db_;
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement q(db, "DELETE FROM person WHERE id = ?");
        q.bind(1, id);
        if (q.exec() == 0) {
            RequireSound();
            return false;
        }
        t.commit();
        return true;
    });
}

// Adds persons beside those already in the book, overwriting none, and returns their ids in the
// order given, so the k-th id belongs to the k-th person. All are checked first and written in one
// transaction: one refused entry or one failure means that none is added.
std::vector<std::int64_t> PeopleBook::Import(const std::vector<TPerson>& persons)
{
    for (const TPerson& p : persons) RequireStorable(p);
    return Guarded("import persons", [&] {
        SQLite::Database& db = *db_;
        SQLite::Transaction t(db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement taken(db, "SELECT 1 FROM person WHERE id = ?");
        SQLite::Statement q(db,
                            "INSERT INTO person (id, name, name_key, female, lunar, year, month, day, leap, "
                            "hour_item, notes, rule_transformations, rule_leap_month, rule_late_zi, created, "
                            "changed) VALUES (:id, :name, :key, :female, :lunar, :year, :month, :day, :leap, "
                            ":hour_item, :notes, :rule_transformations, :rule_leap_month, :rule_late_zi, "
                            "coalesce(:created, " +
                                std::string(Now) + "), coalesce(:changed, " + std::string(Now) + "))");
        std::vector<std::int64_t> ids;
        ids.reserve(persons.size());
        for (const TPerson& p : persons) {
            // An id is kept if it is positive and still free, counting persons added earlier in
            // this import. With 1 and 2 in the book, importing ids 2, 7 and 7 stores them as 3, 7
            // and 8.
            bool keepId = p.Id > 0;
            if (keepId) {
                // A statement that has been stepped must be reset before it can take a new value.
                taken.reset();
                taken.bind(1, p.Id);
                keepId = !taken.executeStep();
            }
            q.reset();
            // reset keeps the old bindings, so without this a person could inherit the id or times
            // of the one before. Cleared parameters are NULL: a NULL id lets SQLite choose one,
            // and coalesce turns a NULL time into the current one.
            q.clearBindings();
            BindPerson(q, p);
            if (keepId) q.bind(":id", p.Id);
            if (!p.Created.empty()) q.bind(":created", p.Created);
            if (!p.Changed.empty()) q.bind(":changed", p.Changed);
            q.exec();
            const std::int64_t id = db.getLastInsertRowid();
            WriteClock(db, id, p.Birth.Clock);
            ids.push_back(id);
        }
        // Until this point other connections see none of the new persons.
        t.commit();
        return ids;
    });
}

std::int64_t PeopleBook::Count()
{
    return Guarded("count persons", [&] { return db_->execAndGet("SELECT count(*) FROM person").getInt64(); });
}

}  // namespace ziwei::store
