#include "cli/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "cli/batch_line.h"
#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "cli/stop_signals.h"
#include "core/big5.h"
#include "core/engine.h"
#include "store/people_book.h"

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
        struct stat st {};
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
    std::string_view Text;   // empty for a line too long to keep
    std::size_t Length = 0;  // its length in bytes, kept or not
    bool TooLong = false;    // longer than LineReader::MaxLineBytes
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
    {}

    // The next line, or false at the end of the input.
    bool Next(InputLine& line)
    {
        line_.clear();
        line = InputLine{};
        bool started = false;
        for (;;) {
            if (begin_ == end_ && !Fill()) {
                if (!started) return false;
                break;  // the last line has no line feed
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
            if (::poll(&waiting, 1, 0) == 0) {
                beforeWait_();
                WaitForInput(waiting);
            }
            const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
            if (n > 0) {
                end_ = static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) return false;
            if (errno == EINTR) {
                // With one job a stop signal reaches this thread; it cut the
                // read short and ends the run here.
                if (StopRequested()) DieByStopSignal();
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Input left non-blocking by whoever set it up: wait for it.
                (void)::poll(&waiting, 1, -1);
                continue;
            }
            throw std::runtime_error("--batch: reading '" + name_ + "' failed: " + std::strerror(errno));
        }
    }

    // Waits until the input can be read. A stop signal that arrives while it
    // waits, or just before, ends the run: the signals are held back from
    // the last look for a stop until the wait, which lets them in atomically,
    // so that none can slip in between and leave the wait blocked for good.
    // (A thread that blocks the stop signals throughout waits as it is.)
    void WaitForInput(pollfd& waiting)
    {
        sigset_t stops, previous;
        sigemptyset(&stops);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
        pthread_sigmask(SIG_BLOCK, &stops, &previous);
        // The reading thread of several jobs leaves the stop to the writer.
        const bool takesStops = sigismember(&previous, SIGINT) == 0;
        int ready = 0;
        int error = 0;
        while (!(takesStops && StopRequested())) {
            ready = ::ppoll(&waiting, 1, nullptr, &previous);
            error = errno;
            if (ready >= 0 || error != EINTR) break;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (takesStops && StopRequested()) DieByStopSignal();
        if (ready < 0 && error != EINTR)
            throw std::runtime_error("--batch: waiting for '" + name_ + "' failed: " + std::strerror(error));
    }

    int fd_;
    std::string name_;
    std::function<void()> beforeWait_;
    std::vector<char> chunk_;
    std::size_t begin_ = 0, end_ = 0;
    std::string line_;
};

void WriteLineError(std::string& out, std::size_t line, std::string_view message)
{
    AppendJsonLine(out, [&](JsonWriter& w) {
        w.BeginObject();
        w.Member("line", static_cast<long long>(line));
        // Control bytes are shown as on standard error, as in every message.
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
            const std::optional<ChartJob> job = parser_.Parse(line);
            if (!job) return LineOutcome::Skipped;
            ComputeChartJob(*job, *chart_, texts_);
            AppendChartOutput(*job, *chart_, texts_, out);
            return LineOutcome::Answered;
        } catch (const UsageError& e) {
            WriteLineError(out, lineNo, e.what());
        } catch (const ChartRequestError& e) {
            WriteLineError(out, lineNo, e.what());
        } catch (const Big5Error& e) {
            WriteLineError(out, lineNo, e.what());
        } catch (const store::StoreError& e) {
            WriteLineError(out, lineNo, e.what());
        }
        return LineOutcome::Failed;
    }

private:
    BatchLineParser parser_;
    std::unique_ptr<TChart> chart_ = std::make_unique<TChart>();
    TChartTexts texts_;
};

}  // namespace

std::vector<std::string> SplitShellWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;  // a word has begun (it may still be empty: "")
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
            break;  // a comment runs to the end of the line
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

namespace {

// Answers one line as read: a line too long to keep gets a short error object.
LineOutcome AnswerLine(BatchRunner& runner, const InputLine& line, std::size_t lineNo, std::string& out)
{
    if (!line.TooLong) return runner.Answer(line.Text, lineNo, out);
    WriteLineError(out, lineNo,
                   "the line is " + std::to_string(line.Length) + " bytes long: a batch line holds at most " +
                       std::to_string(LineReader::MaxLineBytes) + " bytes (1 MiB)");
    return LineOutcome::Failed;
}

void Count(LineOutcome outcome, BatchSummary& summary)
{
    summary.Requests += outcome != LineOutcome::Skipped;
    summary.Failed += outcome == LineOutcome::Failed;
}

// How the input is cut into blocks for the workers: a block closes at this
// many lines, once it holds this many bytes of input, or before a read that
// would wait for more input.
constexpr std::size_t BlockLines = 64;
constexpr std::size_t BlockInputBytes = 64 * 1024;

// Consecutive input lines and, once answered, their answers.
struct LineBlock {
    struct Line {
        std::size_t End = 0;     // where the line ends in Text
        std::size_t Length = 0;  // a line too long to keep: its length; else 0
    };
    std::size_t FirstLineNo = 0;  // 1-based number of the first line
    std::string Text;             // the kept lines one after another
    std::vector<Line> Lines;
    std::string Out;  // the answers, in input order
    BatchSummary Summary;

    // Emptied for the next lines; the buffers keep their memory.
    void Clear(std::size_t firstLineNo)
    {
        FirstLineNo = firstLineNo;
        Text.clear();
        Lines.clear();
        Out.clear();
        Summary = {};
    }
    void Add(const InputLine& line)
    {
        Text.append(line.Text);
        Lines.push_back({Text.size(), line.TooLong ? line.Length : 0});
    }
    bool Full() const { return Lines.size() >= BlockLines || Text.size() >= BlockInputBytes; }
    void Answer(BatchRunner& runner)
    {
        std::size_t begin = 0;
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            InputLine line;
            line.Text = std::string_view(Text).substr(begin, Lines[i].End - begin);
            line.TooLong = Lines[i].Length != 0;
            line.Length = line.TooLong ? Lines[i].Length : line.Text.size();
            Count(AnswerLine(runner, line, FirstLineNo + i, Out), Summary);
            begin = Lines[i].End;
        }
    }
};

// A fixed ring of blocks that pass from the reader to the workers and on to
// the writer, block n in slot n % size. The reader fills a slot only once the
// writer has written what it held, so no more than the ring's blocks are in
// memory however long the input is, and the writer takes them in input order
// however the workers finish.
class BlockRing {
public:
    explicit BlockRing(std::size_t slots) : blocks_(slots), states_(slots, State::Free) {}

    // Reader: the slot for block `n` once it is free; nullptr when the run stops.
    LineBlock* WaitFree(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return stopped_ || states_[n % size()] == State::Free; });
        return stopped_ ? nullptr : &blocks_[n % size()];
    }
    // Reader: block `n` is filled and may be answered.
    void Filled(std::size_t n)
    {
        {
            const std::lock_guard lock(mutex_);
            states_[n % size()] = State::Filled;
            filled_ = n + 1;
        }
        work_.notify_one();
    }
    // Reader: the input held `blocks` blocks.
    void InputEnded(std::size_t blocks)
    {
        {
            const std::lock_guard lock(mutex_);
            total_ = blocks;
        }
        work_.notify_all();
        answered_.notify_one();
    }

    // Worker: the number of the next block to answer; false when none is left.
    bool TakeWork(std::size_t& n)
    {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return stopped_ || taken_ < filled_ || taken_ == total_; });
        if (stopped_ || taken_ == total_) return false;
        n = taken_++;
        return true;
    }
    // Worker: block `n` is answered.
    void Answered(std::size_t n)
    {
        {
            const std::lock_guard lock(mutex_);
            states_[n % size()] = State::Answered;
        }
        answered_.notify_one();
    }
    LineBlock& Block(std::size_t n) { return blocks_[n % size()]; }

    // Writer: block `n` once it is answered; nullptr after the last block.
    // Rethrows the failure of another stage. A stop signal ends the process
    // here, between two blocks.
    LineBlock* WaitAnswered(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (StopRequested()) DieByStopSignal();
            if (failure_) std::rethrow_exception(failure_);
            if (n < total_ && states_[n % size()] == State::Answered) return &blocks_[n % size()];
            if (n == total_) return nullptr;
            // A signal cannot wake this wait, so it looks for one now and then.
            answered_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
    // Writer: block `n` is written; its slot may take the next lines.
    void Written(std::size_t n)
    {
        {
            const std::lock_guard lock(mutex_);
            states_[n % size()] = State::Free;
        }
        free_.notify_one();
    }

    // Any stage: the run ends now; `failure` (if any) goes to the writer.
    void Stop(std::exception_ptr failure = nullptr)
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
            if (failure && !failure_) failure_ = failure;
        }
        free_.notify_all();
        work_.notify_all();
        answered_.notify_all();
    }

private:
    enum class State : std::uint8_t { Free, Filled, Answered };
    std::size_t size() const { return blocks_.size(); }

    std::mutex mutex_;
    // One wait for each kind of waiter, so that a change wakes only the
    // thread that can act on it: the reader waits for a free slot, the
    // workers for a filled block, the writer for an answered one.
    std::condition_variable free_, work_, answered_;
    std::vector<LineBlock> blocks_;
    std::vector<State> states_;
    std::size_t filled_ = 0;                                       // blocks filled so far
    std::size_t taken_ = 0;                                        // blocks handed to workers so far
    std::size_t total_ = std::numeric_limits<std::size_t>::max();  // blocks in the input, once known
    std::exception_ptr failure_;
    bool stopped_ = false;
};

// What the reading thread works on, shared with it: it may outlive a failed
// run while it waits in a read for input that never comes.
struct ReadingStage {
    InputFile Input;
    std::string Source;
    BlockRing Ring;
    ReadingStage(const std::string& source, std::size_t slots) : Input(source), Source(source), Ring(slots) {}
};

void ReadInput(const std::shared_ptr<ReadingStage>& stage)
{
    BlockRing& ring = stage->Ring;
    try {
        std::size_t n = 0;       // blocks handed over so far
        std::size_t lineNo = 0;  // lines read so far
        LineBlock* block = ring.WaitFree(n);
        if (block == nullptr) return;
        block->Clear(1);
        // Hands the lines read so far to the workers and takes the next slot.
        // Before a read that would wait, so that a program that sends one line
        // and waits gets its answer at once.
        const auto handOver = [&] {
            if (block == nullptr || block->Lines.empty()) return;
            ring.Filled(n++);
            block = ring.WaitFree(n);
            if (block != nullptr) block->Clear(lineNo + 1);
        };
        LineReader reader(stage->Input.Fd(), stage->Source, handOver);
        InputLine line;
        while (block != nullptr && reader.Next(line)) {
            if (block == nullptr) return;  // the run stopped while this line was read
            ++lineNo;
            block->Add(line);
            if (block->Full()) handOver();
        }
        if (block == nullptr) return;
        if (!block->Lines.empty()) ring.Filled(n++);
        ring.InputEnded(n);
    } catch (...) {
        ring.Stop(std::current_exception());
    }
}

void AnswerBlocks(BlockRing& ring)
{
    try {
        BatchRunner runner;
        std::size_t n = 0;
        while (ring.TakeWork(n)) {
            ring.Block(n).Answer(runner);
            ring.Answered(n);
        }
    } catch (...) {
        ring.Stop(std::current_exception());
    }
}

// The stop signals are taken by the writing thread alone: the others block
// them from their start, so that a signal never cuts their reads short.
class StopSignalsBlocked {
public:
    StopSignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// Blocks in the ring beyond one per worker: one being filled, one being
// written, and room for the workers to run ahead of a slow block.
constexpr std::size_t RingSlack = 4;

// One thread reads, `jobs` threads answer, and this thread writes.
BatchSummary RunParallel(const std::string& source, unsigned jobs)
{
    const auto stage = std::make_shared<ReadingStage>(source, std::size_t{jobs} + RingSlack);
    BlockRing& ring = stage->Ring;
    std::thread reader;
    std::vector<std::thread> workers;
    {
        const StopSignalsBlocked blocked;
        reader = std::thread(ReadInput, stage);
        for (unsigned i = 0; i < jobs; ++i) workers.emplace_back(AnswerBlocks, std::ref(ring));
    }
    BatchSummary summary;
    try {
        for (std::size_t n = 0;; ++n) {
            LineBlock* block = ring.WaitAnswered(n);
            if (block == nullptr) break;
            WriteStdout(block->Out);
            summary.Requests += block->Summary.Requests;
            summary.Failed += block->Summary.Failed;
            ring.Written(n);
        }
    } catch (...) {
        ring.Stop();
        for (std::thread& w : workers) w.join();
        reader.detach();  // it may wait for input that never comes
        throw;
    }
    for (std::thread& w : workers) w.join();
    reader.join();
    return summary;
}

}  // namespace

unsigned DefaultBatchJobs()
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
}

BatchSummary RunBatch(const std::string& source, unsigned jobs, StdoutSink& out)
{
    const StopOnSignals stopOnSignals;
    if (jobs > 1) {
        out.Flush();
        return RunParallel(source, jobs);
    }
    const InputFile input(source);
    BatchRunner runner;
    BatchSummary summary;
    LineReader reader(input.Fd(), source, [&out] { out.Flush(); });
    InputLine line;
    std::size_t lineNo = 0;
    while (reader.Next(line)) {
        if (StopRequested()) DieByStopSignal();
        Count(AnswerLine(runner, line, ++lineNo, out.Buffer()), summary);
        out.FlushIfFull();
    }
    out.Flush();
    return summary;
}

}  // namespace ziwei::cli
