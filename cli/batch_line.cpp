#include "cli/batch_line.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <CLI/CLI.hpp>

#include "cli/json_writer.h"
#include "cli/parse_error.h"

namespace ziwei::cli {

namespace {

// What a byte is to the word reader: part of a plain run of a word, a blank
// between words, or one that quoting or escaping gives a meaning.
enum class ByteKind : std::uint8_t { Plain, Blank, Special };
constexpr std::array<ByteKind, 256> ByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f'}) kinds[c] = ByteKind::Blank;
    for (unsigned char c : {'\\', '\'', '"'}) kinds[c] = ByteKind::Special;
    return kinds;
}();
ByteKind KindOf(char c) { return ByteKinds[static_cast<unsigned char>(c)]; }

// The options a plain line may hold: the value options with the member they
// fill, and the flags.
struct PlainValueOption {
    std::string_view Name;
    std::string ChartOptions::*Value;
};
constexpr std::array<PlainValueOption, 15> PlainValueOptions{{
    {"--birth", &ChartOptions::Birth},
    {"--hour", &ChartOptions::Hour},
    {"--hour-item", &ChartOptions::HourItem},
    {"--gender", &ChartOptions::Gender},
    {"--plate", &ChartOptions::Plate},
    {"--type", &ChartOptions::Type},
    {"--target", &ChartOptions::Target},
    {"--target-hour", &ChartOptions::TargetHour},
    {"--target-hour-item", &ChartOptions::TargetHourItem},
    {"--format", &ChartOptions::Format},
    {"--fields", &ChartOptions::Fields},
    {"--transformations", &ChartOptions::Transformations},
    {"--leap-month", &ChartOptions::LeapMonth},
    {"--late-zi", &ChartOptions::LateZi},
    {"--script", &ChartOptions::Script},
}};
struct PlainFlag {
    std::string_view Name;
    bool ChartOptions::*Value;
};
constexpr std::array<PlainFlag, 4> PlainFlags{{
    {"--lunar", &ChartOptions::Lunar},
    {"--leap", &ChartOptions::Leap},
    {"--target-lunar", &ChartOptions::TargetLunar},
    {"--target-leap", &ChartOptions::TargetLeap},
}};

constexpr std::string_view IdOption = "--id";

// A word the plain reader takes as an option's value; one that begins with
// '-' is left to CLI11, which takes it too (see RequestIdOf).
bool IsOptionValue(std::string_view word) { return !word.empty() && word.front() != '-'; }

// A request id: 1 to MaxRequestIdBytes bytes of well-formed UTF-8 without
// control characters (C0, DEL and C1).
bool IsValidRequestId(std::string_view id)
{
    if (id.empty() || id.size() > MaxRequestIdBytes || WellFormedUtf8(id) != id) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const auto c = static_cast<unsigned char>(id[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // U+0080..U+009F are C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < id.size() && static_cast<unsigned char>(id[i + 1]) <= 0x9F) return false;
    }
    return true;
}

void CheckRequestId(std::string_view id)
{
    if (!IsValidRequestId(id))
        throw UsageError("--id '" + Printable(id) + "' is not valid: a request id is 1 to " +
                         std::to_string(MaxRequestIdBytes) + " bytes of UTF-8 without control characters");
}

// A CLI11 parser that can parse line after line. CLI11 resets its options
// before each parse but keeps appending to its record of the order in which
// options were seen, which would grow by a few pointers per line.
class ReusableApp : public CLI::App {
public:
    using CLI::App::App;
    void ForgetParseOrder() { parse_order_.clear(); }
};

// A line with --hour all: its birth date, gender, plate and rules, whose
// thirteen periods are compared in place of one chart. The job is built as
// the chart of the date's early 子, which checks every other option.
ChartJob BuildAllHoursJob(const ChartOptions& o, std::string_view id)
{
    for (std::string_view option : {"--type", "--target", "--fields", "--with-birth", "--with-person", "--script"})
        if (o.Given(option))
            throw UsageError("--hour all compares the natal charts of the thirteen periods: it takes no " +
                             std::string(option));
    ChartOptions early = o;
    early.Hour = "早子";
    ChartJob job = BuildChartJob(early, OutputFormat::Json);
    job.AllHours = true;
    job.Id = id;
    return job;
}

// What a batch line may not hold, whichever way it was read; then the job,
// built by the same checks as a chart call's, with its request id (empty:
// none given).
ChartJob BuildBatchJob(const ChartOptions& o, std::string_view id, bool idGiven)
{
    if (idGiven) CheckRequestId(id);
    if (o.Given("--batch")) throw UsageError("--batch cannot be given inside a batch line");
    if (o.Given("--jobs")) throw UsageError("--jobs cannot be given inside a batch line: it goes beside --batch");
    if (o.Given("--output"))
        throw UsageError("--output is not available in a batch line: every result goes to standard output");
    if (o.Given("--format")) {
        const OutputFormat format = ParseOutputFormat(o.Format);
        if (format != OutputFormat::Json && format != OutputFormat::Sheet)
            throw UsageError("--format " + Printable(o.Format) +
                             " is not available in a batch line: a batch gives JSON (--format json), or the "
                             "reading sheet as a JSON string (--format sheet)");
    }
    if (o.Given("--hour") && o.Hour == AllHoursWord) return BuildAllHoursJob(o, id);
    ChartJob job = BuildChartJob(o, OutputFormat::Json);
    job.Id = id;
    job.BatchLine = true;
    return job;
}

}  // namespace

bool ShellWordReader::Next(std::string_view& word)
{
    const std::size_t n = line_.size();
    while (pos_ < n && KindOf(line_[pos_]) == ByteKind::Blank) ++pos_;
    if (pos_ >= n || line_[pos_] == '#') {
        pos_ = n;  // a comment runs to the end of the line
        return false;
    }
    // The word so far: a view of the line while its pieces follow each other
    // there, else the buffer.
    const char* begin = line_.data() + pos_;
    std::size_t length = 0;
    bool buffered = false;
    const auto add = [&](const char* piece, std::size_t size) {
        if (buffered) {
            buffer_.append(piece, size);
        } else if (begin + length == piece) {
            length += size;
        } else if (length == 0) {
            begin = piece;
            length = size;
        } else {
            buffer_.assign(begin, length);
            buffer_.append(piece, size);
            buffered = true;
        }
    };
    while (pos_ < n) {
        const char c = line_[pos_];
        const ByteKind kind = KindOf(c);
        if (kind == ByteKind::Blank) break;
        if (kind == ByteKind::Plain) {
            const std::size_t start = pos_;
            while (pos_ < n && KindOf(line_[pos_]) == ByteKind::Plain) ++pos_;
            add(line_.data() + start, pos_ - start);
        } else if (c == '\\') {
            if (pos_ + 1 >= n) throw UsageError("the line ends with a backslash: a request takes one line");
            add(line_.data() + pos_ + 1, 1);
            pos_ += 2;
        } else if (c == '\'') {
            const std::size_t close = line_.find('\'', pos_ + 1);
            if (close == std::string_view::npos) throw UsageError("a single quote is not closed");
            add(line_.data() + pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
        } else {  // a double quote
            ++pos_;
            for (;;) {
                const std::size_t stop = line_.find_first_of("\"\\", pos_);
                if (stop == std::string_view::npos) throw UsageError("a double quote is not closed");
                add(line_.data() + pos_, stop - pos_);
                pos_ = stop + 1;
                if (line_[stop] == '"') break;
                // A backslash escapes these four only, and is kept before any other.
                if (pos_ < n &&
                    (line_[pos_] == '"' || line_[pos_] == '\\' || line_[pos_] == '$' || line_[pos_] == '`')) {
                    add(line_.data() + pos_, 1);
                    ++pos_;
                } else {
                    add(line_.data() + stop, 1);
                }
            }
        }
    }
    word = buffered ? std::string_view(buffer_) : std::string_view(begin, length);
    return true;
}

std::vector<std::string> SplitShellWords(std::string_view line)
{
    ShellWordReader reader;
    reader.Start(line);
    std::vector<std::string> words;
    for (std::string_view word; reader.Next(word);) {
        if (words.size() == MaxBatchLineWords)
            throw UsageError("the line holds more than " + std::to_string(MaxBatchLineWords) +
                             " words: a request gives each option at most once");
        words.emplace_back(word);
    }
    return words;
}

bool ReadPlainBatchLine(std::string_view line, ChartOptions& o, std::string& id, ShellWordReader& words)
{
    words.Start(line);
    std::string_view word;
    if (!words.Next(word)) return false;
    bool idGiven = false;
    do {
        if (!word.starts_with("--")) return false;
        const auto flag =
            std::find_if(PlainFlags.begin(), PlainFlags.end(), [&](const PlainFlag& f) { return f.Name == word; });
        if (flag != PlainFlags.end()) {
            if (o.Given(flag->Name)) return false;
            o.*(flag->Value) = true;
            o.MarkGiven(flag->Name);
            continue;
        }
        const auto option = std::find_if(PlainValueOptions.begin(), PlainValueOptions.end(),
                                         [&](const PlainValueOption& v) { return v.Name == word; });
        std::string* value = nullptr;
        if (option != PlainValueOptions.end() && !o.Given(option->Name)) {
            value = &(o.*(option->Value));
            o.MarkGiven(option->Name);
        } else if (word == IdOption && !idGiven) {
            value = &id;
            idGiven = true;
        } else {
            return false;
        }
        if (!words.Next(word) || !IsOptionValue(word)) return false;
        value->assign(word);
    } while (words.Next(word));
    return true;
}

bool ReadPlainBatchLine(std::string_view line, ChartOptions& o)
{
    std::string id;
    ShellWordReader words;
    return ReadPlainBatchLine(line, o, id, words);
}

// One CLI11 parser for every line: the chart options and the request id,
// reset before each line.
struct BatchLineParser::Cli11 {
    ReusableApp App{"one batch line", "chart"};
    ChartOptions Options;
    std::string Id;
    const CLI::Option* IdOption = nullptr;

    Cli11()
    {
        AddChartOptions(App, Options);
        IdOption = App.add_option(std::string(ziwei::cli::IdOption), Id);
    }

    std::optional<ChartJob> Parse(std::string_view line)
    {
        std::vector<std::string> words = SplitShellWords(line);
        if (words.empty()) return std::nullopt;
        Options.ResetValues();
        Id.clear();
        App.ForgetParseOrder();
        CheckOptionWords(App, words, "ziwei-cli chart");
        std::reverse(words.begin(), words.end());  // CLI11 takes the words last first
        try {
            App.parse(words);
        } catch (const CLI::CallForHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::CallForAllHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::ParseError& e) {
            throw UsageError(DescribeParseError(e, App, "ziwei-cli chart"));
        }
        return BuildBatchJob(Options, Id, IdOption->count() > 0);
    }
};

BatchLineParser::BatchLineParser() = default;
BatchLineParser::~BatchLineParser() = default;

BatchLineParser::Cli11& BatchLineParser::Cli11Parser()
{
    // Made for the first line that needs it: a batch of plain lines never
    // pays for declaring the options to CLI11.
    if (!cli11_) cli11_ = std::make_unique<Cli11>();
    return *cli11_;
}

std::optional<ChartJob> BatchLineParser::Parse(std::string_view line)
{
    // Back to no options given; a plain line fills no others.
    for (const PlainValueOption& option : PlainValueOptions) (plain_.*(option.Value)).clear();
    for (const PlainFlag& flag : PlainFlags) plain_.*(flag.Value) = false;
    plain_.Marked = 0;
    plainId_.clear();
    if (ReadPlainBatchLine(line, plain_, plainId_, words_)) return BuildBatchJob(plain_, plainId_, !plainId_.empty());
    return Cli11Parser().Parse(line);
}

std::optional<std::string> BatchLineParser::RequestIdOf(std::string_view line)
{
    const CLI::App& options = Cli11Parser().App;
    std::optional<std::string> id;
    int given = 0;
    ShellWordReader words;
    words.Start(line);
    try {
        std::size_t count = 0;
        const auto next = [&](std::string_view& word) { return words.Next(word) && ++count <= MaxBatchLineWords; };
        for (std::string_view word; next(word);) {
            if (word == "--") break;  // only values follow
            if (!word.starts_with("--")) continue;
            const std::size_t equals = word.find('=');
            const std::string_view name = word.substr(0, equals);
            // An option that takes a value takes the word after it, whatever
            // that word is, as CLI11 reads it: "--id -x" is the id "-x", and
            // "--place --id" names a town "--id".
            if (name == IdOption) {
                ++given;
                if (equals != std::string_view::npos) id = word.substr(equals + 1);
                else if (next(word)) id = word;
                else id.reset();
                continue;
            }
            if (equals != std::string_view::npos) continue;
            const CLI::Option* option = options.get_option_no_throw(std::string(name));
            if (option != nullptr && option->get_expected_max() != 0 && !next(word)) break;
        }
    } catch (const UsageError&) {
        // The words up to where the line cannot be split still tell.
    }
    if (given != 1 || !id || !IsValidRequestId(*id)) return std::nullopt;
    return id;
}

std::optional<ChartJob> BatchLineParser::ParseWithCli11(std::string_view line) { return Cli11Parser().Parse(line); }

}  // namespace ziwei::cli
