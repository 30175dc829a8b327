#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "cli/parse_error.h"
#include "core/big5.h"
#include "core/engine.h"

namespace ziwei::cli {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The batch input, opened for reading; standard input stays open.
class InputFile {
public:
    explicit InputFile(const std::string& source)
    {
        if (source == "-") return;
        fd_ = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw UsageError("--batch: cannot read '" + source + "': " + std::strerror(errno));
        struct stat st{};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd_);
            throw UsageError("--batch: cannot read '" + source + "': " + std::strerror(EISDIR));
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile()
    {
        if (fd_ != STDIN_FILENO) ::close(fd_);
    }
    int Fd() const { return fd_; }

private:
    int fd_ = STDIN_FILENO;
};

// One line of the batch input, without its line break (LF or CR LF).
struct InputLine {
    std::string_view Text;     // empty for a line too long to keep
    std::size_t Length = 0;    // its length in bytes, kept or not
    bool TooLong = false;      // longer than LineReader::MaxLineBytes
};

// Reads the batch input line by line. A line of up to MaxLineBytes is kept in
// one reused buffer; the rest of a longer line is read past without being
// stored, so memory stays bounded whatever the input (even an endless line).
// Before a read that would wait for more input, `beforeWait` runs (the batch
// writes out its answers there): a program that sends one line and waits gets
// its answer at once, while input that is already there, such as a file, is
// read and answered in large blocks.
class LineReader {
public:
    static constexpr std::size_t MaxLineBytes = 1 << 20;

    LineReader(int fd, std::string name, std::function<void()> beforeWait)
        : fd_(fd), name_(std::move(name)), beforeWait_(std::move(beforeWait)), chunk_(1 << 16)
    {
    }

    // The next line, or false at the end of the input.
    bool Next(InputLine& line)
    {
        line_.clear();
        line = InputLine{};
        bool started = false;
        for (;;) {
            if (begin_ == end_ && !Fill()) {
                if (!started) return false;
                break;   // the last line has no line feed
            }
            started = true;
            const char* start = chunk_.data() + begin_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
            const std::size_t n = static_cast<std::size_t>((lf != nullptr ? lf : chunk_.data() + end_) - start);
            line.Length += n;
            if (line.Length > MaxLineBytes) {
                line.TooLong = true;
                line_.clear();
            } else {
                line_.append(start, n);
            }
            begin_ += n;
            if (lf != nullptr) {
                ++begin_;
                break;
            }
        }
        if (!line.TooLong && !line_.empty() && line_.back() == '\r') line_.pop_back();
        line.Text = line_;
        return true;
    }

private:
    // Reads the next block of input; false at its end.
    bool Fill()
    {
        begin_ = end_ = 0;
        for (;;) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 0) == 0) beforeWait_();
            const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
            if (n > 0) {
                end_ = static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) return false;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Input left non-blocking by whoever set it up: wait for it.
                (void)::poll(&waiting, 1, -1);
                continue;
            }
            throw std::runtime_error("--batch: reading '" + name_ + "' failed: " + std::strerror(errno));
        }
    }

    int fd_;
    std::string name_;
    std::function<void()> beforeWait_;
    std::vector<char> chunk_;
    std::size_t begin_ = 0, end_ = 0;
    std::string line_;
};

// A command-line parser that can parse line after line. CLI11 resets its
// options before each parse but keeps appending to its record of the order
// in which options were seen, which would grow by a few pointers per line.
class ReusableApp : public CLI::App {
public:
    using CLI::App::App;
    void ForgetParseOrder() { parse_order_.clear(); }
};

// One parser for every line: the chart options, reset before each line.
class LineParser {
public:
    LineParser() { AddChartOptions(app_, options_); }

    // Parses the words of one line into a chart job that writes JSON.
    ChartJob Parse(std::vector<std::string> words)
    {
        options_.ResetValues();
        app_.ForgetParseOrder();
        CheckOptionWords(app_, words, "ziwei-cli chart");
        std::reverse(words.begin(), words.end());   // CLI11 takes the words last first
        try {
            app_.parse(words);
        } catch (const CLI::CallForHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::CallForAllHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::ParseError& e) {
            throw UsageError(DescribeParseError(e, app_, "ziwei-cli chart"));
        }
        if (options_.Given("--batch")) throw UsageError("--batch cannot be given inside a batch line");
        if (options_.Given("--output"))
            throw UsageError("--output is not available in a batch line: every result goes to standard output");
        if (options_.Given("--format") && ParseOutputFormat(options_.Format) != OutputFormat::Json)
            throw UsageError("--format " + Printable(options_.Format) +
                             " is not available in a batch line: a batch gives JSON only (--format json)");
        return BuildChartJob(options_, OutputFormat::Json);
    }

private:
    ReusableApp app_{"one batch line", "chart"};
    ChartOptions options_;
};

void WriteLineError(std::string& out, std::size_t line, std::string_view message)
{
    AppendJsonLine(out, [&](JsonWriter& w) {
        w.BeginObject();
        w.Member("line", static_cast<long long>(line));
        // Printable: no control byte reaches the JSON writer, whose SSE2 scan
        // passes bytes 0x1A-0x1F through unescaped.
        w.Member("error", Printable(WellFormedUtf8(message)));
        w.EndObject();
    });
}

enum class LineOutcome { Skipped, Answered, Failed };

// Answers the lines of one batch with one parser, one chart model and one set
// of texts, reused from line to line.
class BatchRunner {
public:
    // Appends the answer to one input line to `out`: its chart document, an
    // error object, or nothing for a blank or comment line.
    LineOutcome Answer(std::string_view line, std::size_t lineNo, std::string& out)
    {
        try {
            std::vector<std::string> words = SplitShellWords(line);
            if (words.empty()) return LineOutcome::Skipped;
            const ChartJob job = parser_.Parse(std::move(words));
            ComputeChartJob(job, *chart_, texts_);
            AppendChartOutput(job, *chart_, texts_, out);
            return LineOutcome::Answered;
        } catch (const UsageError& e) {
            WriteLineError(out, lineNo, e.what());
        } catch (const ChartRequestError& e) {
            WriteLineError(out, lineNo, e.what());
        } catch (const Big5Error& e) {
            WriteLineError(out, lineNo, e.what());
        }
        return LineOutcome::Failed;
    }

private:
    LineParser parser_;
    std::unique_ptr<TChart> chart_ = std::make_unique<TChart>();
    TChartTexts texts_;
};

}  // namespace

std::vector<std::string> SplitShellWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;   // a word has begun (it may still be empty: "")
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto endWord = [&] {
        if (inWord) words.push_back(std::move(word));
        word.clear();
        inWord = false;
    };
    while (i < n) {
        const char c = line[i];
        if (IsBlank(c)) {
            endWord();
            ++i;
        } else if (c == '#' && !inWord) {
            break;   // a comment runs to the end of the line
        } else if (c == '\\') {
            if (i + 1 >= n) throw UsageError("the line ends with a backslash: a request takes one line");
            word += line[i + 1];
            inWord = true;
            i += 2;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) throw UsageError("a single quote is not closed");
            word.append(line.substr(i + 1, close - i - 1));
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            inWord = true;
            ++i;
            for (;;) {
                if (i >= n) throw UsageError("a double quote is not closed");
                const char q = line[i];
                if (q == '"') {
                    ++i;
                    break;
                }
                if (q == '\\' && i + 1 < n &&
                    (line[i + 1] == '"' || line[i + 1] == '\\' || line[i + 1] == '$' || line[i + 1] == '`')) {
                    word += line[i + 1];
                    i += 2;
                } else {
                    word += q;
                    ++i;
                }
            }
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    endWord();
    return words;
}

BatchSummary RunBatch(const std::string& source, StdoutSink& out)
{
    const InputFile input(source);
    BatchRunner runner;
    BatchSummary summary;
    LineReader reader(input.Fd(), source, [&out] { out.Flush(); });
    InputLine line;
    std::size_t lineNo = 0;
    while (reader.Next(line)) {
        ++lineNo;
        LineOutcome outcome = LineOutcome::Failed;
        if (line.TooLong)
            WriteLineError(out.Buffer(), lineNo,
                           "the line is " + std::to_string(line.Length) + " bytes long: a batch line holds at most " +
                               std::to_string(LineReader::MaxLineBytes) + " bytes (1 MiB)");
        else
            outcome = runner.Answer(line.Text, lineNo, out.Buffer());
        summary.Requests += outcome != LineOutcome::Skipped;
        summary.Failed += outcome == LineOutcome::Failed;
        out.FlushIfFull();
    }
    out.Flush();
    return summary;
}

}  // namespace ziwei::cli
