// The people book: the persons a user has charted, with their births as
// entered and their notes, in one SQLite file per user. The window and
// ziwei-cli open the same file, also at the same time.
//
// The book holds personal data of other people, so its folder is created
// owner-only (0700) and the file 0600, whatever the umask; its -wal, -shm and
// -journal companions are made 0600 whatever the book's own mode, so that
// none of them can keep its owner from writing once the book is writable. A file that is not a people book, is damaged or was
// written by a newer version is refused and left exactly as it is. No error
// message quotes a person's notes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/chart_rules.h"
#include "store/birth_entry.h"

namespace SQLite {
class Database;
}  // namespace SQLite

namespace ziwei::store {

// Why the book cannot be opened, read or written, for a window to say in its
// own words. Detail() holds the figure or the system's words the kind needs.
enum class TBookProblem {
    NoFileName,          // the file name given is empty
    NoHomeFolder,        // neither XDG_DATA_HOME nor HOME is set
    CannotCreateFolder,  // Detail: the system's reason
    CannotCreateFile,    // Detail: the system's reason
    Missing,             // there is no book, and reading never creates one
    NotABook,            // not a ziwei people book (or not SQLite at all)
    Newer,               // Detail: the book's version, written by a newer ziwei
    WriteProtectedOld,   // Detail: the book's version, which must be brought up to date
    Damaged,             // Detail: what SQLite found
    Locked,              // Detail: the seconds waited for another program
    Failed,              // Detail: SQLite's words
};

// The book cannot be opened, read or written; what() names the file and says
// why in ziwei-cli's words.
class StoreError : public std::runtime_error {
public:
    StoreError(TBookProblem problem, std::filesystem::path file, std::string detail, const std::string& message)
        : std::runtime_error(message), problem_(problem), file_(std::move(file)), detail_(std::move(detail))
    {}
    TBookProblem Problem() const noexcept { return problem_; }
    // The book's file, empty when none could be named.
    const std::filesystem::path& File() const noexcept { return file_; }
    const std::string& Detail() const noexcept { return detail_; }

private:
    TBookProblem problem_;
    std::filesystem::path file_;
    std::string detail_;
};

// A person the book does not take (see PersonProblem); nothing was stored.
// what() says why in ziwei-cli's words.
class PersonRefused : public std::invalid_argument {
public:
    PersonRefused(bool blankName, const std::string& why) : std::invalid_argument(why), blankName_(blankName) {}
    // The name is empty or blank: the one refusal a name typed into a window
    // can meet.
    bool BlankName() const noexcept { return blankName_; }

private:
    bool blankName_;
};

// A person as the user describes them: the parts a change may set.
struct TPersonEntry {
    std::string Name;  // required; any Unicode text
    bool IsFemale = false;
    TBirthEntry Birth;
    std::string Notes;
    // The school's rules this person is charted by, where they differ from
    // the choices in use.
    TRuleOverrides Rules;

    friend bool operator==(const TPersonEntry&, const TPersonEntry&) = default;
};

// A stored person. Created and Changed are UTC times, "2024-05-01T08:30:00Z".
struct TPerson : TPersonEntry {
    std::int64_t Id = 0;
    std::string Created, Changed;

    friend bool operator==(const TPerson&, const TPerson&) = default;
};

// Why `p` cannot be stored (an empty name, text that is not UTF-8, a birth
// that BirthProblem turns away); empty when it can.
std::string PersonProblem(const TPersonEntry& p);
// The parts of that check for a name alone and for notes alone.
std::string NameProblem(std::string_view name);
std::string NotesProblem(std::string_view notes);

// `name` in the form names are compared in: every letter in lower case
// (Unicode simple case mapping as the C library's UTF-8 locale knows it; ASCII
// at least), so that "wang", "WANG" and "Wang" find one another.
std::string FoldedName(std::string_view name);

// Where the book lives: `given` (from --db) when set, else $ZIWEI_DB when set
// and not empty, else $XDG_DATA_HOME/ziwei/people.sqlite (XDG_DATA_HOME
// defaulting to ~/.local/share). Throws StoreError when none can be found.
struct TBookLocation {
    std::filesystem::path File;
    bool IsDefault = false;  // the per-user default: its folders are created when missing
};
TBookLocation LocateBook(const std::optional<std::string>& given = std::nullopt);

enum class PersonOrder { ByName, ByChange };

// What opening a book does when its file is not there: create it (for the
// commands that add persons), or refuse with StoreError (for every other, so
// that a mistyped file name leaves nothing behind).
enum class IfMissing { Create, Refuse };

class PeopleBook {
public:
    // The schema this program writes; older books are brought up to it.
    static constexpr int SchemaVersion = 3;
    // Marks a SQLite file as a people book ("ZWpb").
    static constexpr std::int32_t ApplicationId = 0x5A577062;
    // How long a change waits for another program writing the same book.
    static constexpr int BusyTimeoutMs = 10000;

    // Opens the book, creating it (and, for the default location, its
    // folders) when it does not exist and `ifMissing` allows, and migrating
    // an older schema. A book its user may not write is opened for reading
    // only. Nothing in the file changes before it has been found sound.
    // Throws StoreError when the file cannot be used.
    explicit PeopleBook(const TBookLocation& where, IfMissing ifMissing = IfMissing::Create);
    explicit PeopleBook(const std::filesystem::path& file, IfMissing ifMissing = IfMissing::Create)
        : PeopleBook(TBookLocation{file, false}, ifMissing)
    {}
    ~PeopleBook();
    PeopleBook(const PeopleBook&) = delete;
    PeopleBook& operator=(const PeopleBook&) = delete;

    const std::filesystem::path& File() const { return file_; }

    // Stores a new person and returns its id. PersonRefused when
    // PersonProblem is not empty. `beforeCommit`, when given, is called with
    // the new id before the person is committed; when it throws, the person
    // is not stored (so that an answer that cannot be given leaves no
    // person behind).
    std::int64_t Add(const TPersonEntry& p, const std::function<void(std::int64_t)>& beforeCommit = {});
    // The person with this id, or nothing. Here and in Update and Remove, a
    // damaged book is reported as such (StoreError) rather than as lacking
    // the person.
    std::optional<TPerson> Find(std::int64_t id);
    // Persons whose name contains `search` (letter case ignored; every person
    // for an empty search), in the order asked for: by name (then id), or
    // the latest change first. Without their notes, which only Find reads.
    std::vector<TPerson> List(std::string_view search = {}, PersonOrder order = PersonOrder::ByName);
    // The ids of the same persons in the same order: what a window needs to
    // show a long list, reading the persons on screen with Find.
    std::vector<std::int64_t> Ids(std::string_view search = {}, PersonOrder order = PersonOrder::ByName);
    // Every person with notes, in id order, for an export.
    std::vector<TPerson> All();
    // Replaces the person's entry; false when there is no such person.
    bool Update(std::int64_t id, const TPersonEntry& p);
    // Deletes the person; false when there is no such person.
    bool Remove(std::int64_t id);
    // Stores persons read from an export in one transaction: all of them or,
    // on any failure, none. A person keeps its id and times when the book has
    // no person of that id (an id of 0 asks for a new one) and gets a new id
    // otherwise. Returns the ids given.
    std::vector<std::int64_t> Import(const std::vector<TPerson>& persons);
    // How many persons the book holds.
    std::int64_t Count();

private:
    template <class Work>
    auto Guarded(std::string_view doing, Work&& work);
    std::string ListQuery(std::string_view columns, std::string_view search, PersonOrder order) const;
    // Reads the persons a query over `p` gives, with their clock times.
    std::vector<TPerson> ReadPersons(const std::string& sql, std::string_view search, bool withNotes);
    void CheckAndPrepare();
    // Throws StoreError when SQLite's quick check finds the file damaged;
    // with `indexes`, its full integrity check, which also compares every
    // index with its table (before the book is changed).
    void RequireSound(bool indexes = false);

    std::filesystem::path file_;
    std::unique_ptr<SQLite::Database> db_;
    bool readOnly_ = false;
};

}  // namespace ziwei::store
