#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "cli/parse_error.h"
#include "core/big5.h"
#include "core/engine.h"

namespace ziwei::cli {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f != stdin) std::fclose(f);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads a stream line by line into one reused buffer.
class LineReader {
public:
    explicit LineReader(std::FILE* f) : file_(f) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { std::free(data_); }

    // The next line with its line break, or false at the end of the input.
    bool Next(std::string_view& line)
    {
        const ssize_t got = ::getline(&data_, &capacity_, file_);
        if (got < 0) return false;
        line = std::string_view(data_, static_cast<std::size_t>(got));
        return true;
    }

private:
    std::FILE* file_;
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

FileHandle OpenInput(const std::string& source)
{
    if (source == "-") return FileHandle(stdin);
    std::FILE* f = std::fopen(source.c_str(), "rb");
    if (f == nullptr)
        throw UsageError("--batch: cannot read '" + source + "': " + std::strerror(errno));
    return FileHandle(f);
}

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
        std::reverse(words.begin(), words.end());   // CLI11 takes the words last first
        try {
            app_.parse(words);
        } catch (const CLI::CallForHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::CallForAllHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::ParseError& e) {
            throw UsageError(DescribeParseError(e, "ziwei-cli chart"));
        }
        if (options_.Given("--batch")) throw UsageError("--batch cannot be given inside a batch line");
        if (options_.Given("--output"))
            throw UsageError("--output is not available in a batch line: every result goes to standard output");
        if (options_.Given("--format") && ParseOutputFormat(options_.Format) != OutputFormat::Json)
            throw UsageError("--format " + options_.Format +
                             " is not available in a batch line: a batch gives JSON only (--format json)");
        ChartJob job = BuildChartJob(options_);
        job.Format = OutputFormat::Json;
        return job;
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
        w.Member("error", WellFormedUtf8(message));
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
    const FileHandle input = OpenInput(source);
    BatchRunner runner;
    BatchSummary summary;
    LineReader reader(input.get());
    std::string_view line;
    std::size_t lineNo = 0;
    while (reader.Next(line)) {
        const LineOutcome outcome = runner.Answer(line, ++lineNo, out.Buffer());
        summary.Requests += outcome != LineOutcome::Skipped;
        summary.Failed += outcome == LineOutcome::Failed;
        out.FlushIfFull();
    }
    if (std::ferror(input.get()))
        throw std::runtime_error("--batch: reading '" + source + "' failed: " + std::strerror(errno));
    out.Flush();
    return summary;
}

}  // namespace ziwei::cli
