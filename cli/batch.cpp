#include "cli/batch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "cli/batch_line.h"
#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "cli/life_commands.h"
#include "cli/stop_signals.h"
#include "core/big5.h"
#include "core/engine.h"
#include "store/people_book.h"

namespace ziwei::cli {

namespace {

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

// The batch input as messages name it.
std::string InputName(const std::string& source) { return source == "-" ? "standard input" : "'" + source + "'"; }

// One line of the batch input, without its line break (LF or CR LF).
struct InputLine {
    std::string_view Text;   // empty for a line too long to keep
    std::size_t Length = 0;  // its length in bytes, kept or not
    bool TooLong = false;    // longer than LineReader::MaxLineBytes
};

// The run was stopped by another thread while this one waited for input.
struct RunStopped {};

// Reads the batch input line by line. A line of up to MaxLineBytes is kept in
// one reused buffer; the rest of a longer line is read past without being
// stored, so memory stays bounded whatever the input (even an endless line).
// Before a read that would wait for more input, `beforeWait` runs (the batch
// writes out its answers there): a program that sends one line and waits gets
// its answer at once, while input that is already there, such as a file, is
// read and answered in large blocks. A stop signal that comes during the wait
// runs `onStop`, which ends the process; input on `wakeFd` (when given) ends
// the wait with RunStopped.
class LineReader {
public:
    // A request takes a few hundred bytes; this leaves room for long comments
    // and keeps every block of lines in flight small, whatever the jobs.
    static constexpr std::size_t MaxLineBytes = 64 * 1024;

    LineReader(int fd, std::string name, std::function<void()> beforeWait,
               std::function<void()> onStop = DieByStopSignal, int wakeFd = -1)
        : fd_(fd),
          name_(std::move(name)),
          beforeWait_(std::move(beforeWait)),
          onStop_(std::move(onStop)),
          wakeFd_(wakeFd),
          chunk_(1 << 16)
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
                WaitForInput();
            }
            const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
            if (n > 0) {
                end_ = static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) return false;
            if (errno == EINTR) {
                if (StopRequested()) onStop_();
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Input left non-blocking by whoever set it up: wait for it.
                WaitForInput();
                continue;
            }
            throw std::runtime_error("--batch: reading " + name_ + " failed: " + std::strerror(errno));
        }
    }

    // Waits until the input can be read. The stop signals are let in for the
    // wait alone, atomically, so that none can slip in between the last look
    // for a stop and the wait and leave it blocked for good.
    void WaitForInput()
    {
        sigset_t stops, previous;
        sigemptyset(&stops);
        for (int sig : StopSignals) sigaddset(&stops, sig);
        pthread_sigmask(SIG_BLOCK, &stops, &previous);
        sigset_t during = previous;
        for (int sig : StopSignals) sigdelset(&during, sig);
        std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
        const nfds_t count = wakeFd_ >= 0 ? 2 : 1;
        int ready = 0;
        int error = 0;
        while (!StopRequested()) {
            ready = ::ppoll(fds.data(), count, nullptr, &during);
            error = errno;
            if (ready >= 0 || error != EINTR) break;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (StopRequested()) onStop_();
        if (ready < 0 && error != EINTR)
            throw std::runtime_error("--batch: waiting for " + name_ + " failed: " + std::strerror(error));
        if (count == 2 && fds[1].revents != 0) throw RunStopped{};
    }

    int fd_;
    std::string name_;  // as messages name the input
    std::function<void()> beforeWait_;
    std::function<void()> onStop_;
    int wakeFd_;
    std::vector<char> chunk_;
    std::size_t begin_ = 0, end_ = 0;
    std::string line_;
};

// Control bytes are shown as on standard error, as in every message.
std::string RefusalText(std::string_view message) { return Printable(WellFormedUtf8(message)); }

// The error object of line `line`, carrying its request id when it has one.
void WriteLineError(std::string& out, std::size_t line, std::string_view message,
                    const std::optional<std::string>& id = std::nullopt)
{
    AppendJsonLine(out, [&](JsonWriter& w) {
        w.BeginObject();
        if (id) w.Member("id", *id);
        w.Member("line", static_cast<long long>(line));
        w.Member("error", RefusalText(message));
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
        LineOutcome outcome = LineOutcome::Answered;
        const std::optional<std::string> refusal = RequestRefusal([&] {
            const std::optional<ChartJob> job = parser_.Parse(line);
            if (!job) {
                outcome = LineOutcome::Skipped;
                return;
            }
            if (job->AllHours) {
                const auto rows = CompareJobHours(*job);
                AppendJsonLine(out, [&](JsonWriter& w) { WriteHoursJson(w, rows, job->Id); });
                return;
            }
            ComputeChartJob(*job, *chart_, texts_);
            AppendChartOutput(*job, *chart_, texts_, out);
        });
        if (!refusal) return outcome;
        WriteLineError(out, lineNo, *refusal, parser_.RequestIdOf(line));
        return LineOutcome::Failed;
    }

private:
    BatchLineParser parser_;
    std::unique_ptr<TChart> chart_ = std::make_unique<TChart>();
    TChartTexts texts_;
};

// Answers one line as read: a line too long to keep gets a short error object.
LineOutcome AnswerLine(BatchRunner& runner, const InputLine& line, std::size_t lineNo, std::string& out)
{
    if (!line.TooLong) return runner.Answer(line.Text, lineNo, out);
    WriteLineError(out, lineNo,
                   "the line is " + std::to_string(line.Length) + " bytes long: a batch line holds at most " +
                       std::to_string(LineReader::MaxLineBytes) + " bytes (64 KiB)");
    return LineOutcome::Failed;
}

void Count(LineOutcome outcome, BatchSummary& summary)
{
    summary.Requests += outcome != LineOutcome::Skipped;
    summary.Failed += outcome == LineOutcome::Failed;
}

// How the input is cut into blocks for the workers: a block closes at this
// many lines, once it holds this many bytes of input, or before a read that
// would wait for more input. Small blocks keep the answers of the blocks in
// flight (some fifteen kilobytes a chart) within the processors' caches,
// and handing a block on costs a few locks and no wake-up.
constexpr std::size_t BlockLines = 16;
constexpr std::size_t BlockInputBytes = 64 * 1024;

// Consecutive input lines and, once answered, their answers. Each block
// has cache lines of its own: the workers update their blocks' counts and
// string ends line after line, and blocks that shared a line would pass it
// from processor to processor at every update.
struct alignas(64) LineBlock {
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

// A fixed ring of blocks, block n in slot n % size. Each worker takes the
// next block, fills it from the input (one worker reads at a time), answers
// it, and hands it on for writing: the worker that finds nobody writing
// writes every answered block that comes next in input order, while the
// others go on reading and answering. So the workers hand blocks to each
// other without waking a thread of their own for it, and once busy none of
// them waits for another. A slot is filled again only once its block is
// written, so no more than the ring's blocks are in memory however long the
// input is.
class BlockRing {
public:
    explicit BlockRing(std::size_t slots) : blocks_(slots), states_(slots, State::Free)
    {
        if (::pipe2(wake_.data(), O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("--batch: cannot start the jobs: ") + std::strerror(errno));
    }
    BlockRing(const BlockRing&) = delete;
    BlockRing& operator=(const BlockRing&) = delete;
    ~BlockRing()
    {
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    // Reading worker: the slot for block `n` once it is free; RunStopped
    // when the run stops.
    LineBlock& WaitFree(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return stopped_ || states_[n % size()] == State::Free; });
        if (stopped_) throw RunStopped{};
        states_[n % size()] = State::Taken;
        return blocks_[n % size()];
    }

    // Worker: block `n` is answered. True when this worker is to write it,
    // and the blocks answered after it, as nobody else is writing.
    bool Answered(std::size_t n)
    {
        const std::lock_guard lock(mutex_);
        states_[n % size()] = State::Answered;
        if (writing_ || stopped_) return false;
        writing_ = true;
        return true;
    }
    // Writer: the block to write next, or nullptr when it is not answered
    // yet; then the writing passes to the worker that answers it.
    LineBlock* NextToWrite()
    {
        std::unique_lock lock(mutex_);
        if (!stopped_ && states_[written_ % size()] == State::Answered) return &blocks_[written_ % size()];
        writing_ = false;
        lock.unlock();
        idle_.notify_all();
        return nullptr;
    }
    // Writer: the block NextToWrite gave is written; its slot may take the
    // next lines.
    void Written()
    {
        {
            const std::lock_guard lock(mutex_);
            const LineBlock& b = blocks_[written_ % size()];
            summary_.Requests += b.Summary.Requests;
            summary_.Failed += b.Summary.Failed;
            states_[written_ % size()] = State::Free;
            ++written_;
        }
        free_.notify_all();
    }

    // Writer: a write failed (the failure goes on to Stop).
    void WritingFailed()
    {
        {
            const std::lock_guard lock(mutex_);
            writing_ = false;
        }
        idle_.notify_all();
    }

    // Any worker: the run ends now; `failure` is rethrown by Failure().
    void Stop(std::exception_ptr failure = nullptr)
    {
        {
            const std::lock_guard lock(mutex_);
            if (failure && !failure_) failure_ = failure;
            stopped_ = true;
        }
        free_.notify_all();
        idle_.notify_all();
        // Wakes a worker waiting for input.
        const char byte = 1;
        (void)!::write(wake_[1], &byte, 1);
    }
    // Read by a worker waiting for input, which it ends once the run stops.
    int WakeFd() const { return wake_[0]; }

    // A stop signal came while a worker waited for input: the process ends by
    // it once no block is being written, after the last complete line.
    [[noreturn]] void DieWhenNotWriting()
    {
        std::unique_lock lock(mutex_);
        stopped_ = true;  // nobody starts writing from now on
        idle_.wait(lock, [&] { return !writing_; });
        DieByStopSignal();
    }

    BatchSummary Summary()
    {
        const std::lock_guard lock(mutex_);
        return summary_;
    }
    std::exception_ptr Failure()
    {
        const std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    enum class State : std::uint8_t { Free, Taken, Answered };
    std::size_t size() const { return blocks_.size(); }

    std::mutex mutex_;
    std::condition_variable free_;  // a slot is free, or the run stopped
    std::condition_variable idle_;  // nobody writes, or the run stopped
    std::vector<LineBlock> blocks_;
    std::vector<State> states_;
    std::size_t written_ = 0;  // blocks written so far
    bool writing_ = false;     // a worker is writing
    bool stopped_ = false;
    BatchSummary summary_;
    std::exception_ptr failure_;
    std::array<int, 2> wake_{-1, -1};
};

// The stop signals are let in only where a run may end by them: while a
// block is written, and while the input is awaited. Everywhere else they stay
// pending, for at most the time it takes to answer a block.
class StopSignalsBlocked {
public:
    StopSignalsBlocked() { Mask(SIG_BLOCK, &previous_); }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

    static void Mask(int how, sigset_t* previous)
    {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : StopSignals) sigaddset(&set, sig);
        pthread_sigmask(how, &set, previous);
    }

private:
    sigset_t previous_;
};

// Writes the answered blocks that come next, in input order, while there are
// any. A stop signal that comes during a write ends the process there, after
// the last complete line.
void WriteAnswered(BlockRing& ring)
{
    while (LineBlock* block = ring.NextToWrite()) {
        sigset_t blocked;
        StopSignalsBlocked::Mask(SIG_UNBLOCK, &blocked);
        try {
            WriteStdout(block->Out);
        } catch (...) {
            pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
            ring.WritingFailed();
            throw;
        }
        pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
        ring.Written();
    }
}

// The input, shared by the workers and read by one at a time.
class SharedInput {
public:
    SharedInput(const std::string& source, BlockRing& ring)
        : input_(source),
          ring_(ring),
          reader_(
              input_.Fd(), InputName(source), [this] { AnswerBeforeWait(); }, [this] { ring_.DieWhenNotWriting(); },
              ring.WakeFd())
    {}

    // Fills the next block with lines for `runner` to answer; false when the
    // input has ended. `n` is the block's number.
    bool ReadBlock(BatchRunner& runner, LineBlock*& block, std::size_t& n)
    {
        const std::lock_guard lock(mutex_);
        if (ended_) return false;
        Take(runner);
        InputLine line;
        while (!current_->Full()) {
            if (!reader_.Next(line)) {
                ended_ = true;
                break;
            }
            ++lineNo_;
            current_->Add(line);
        }
        block = current_;
        n = currentNo_;
        current_ = nullptr;
        return true;
    }

private:
    void Take(BatchRunner& runner)
    {
        currentNo_ = blocks_++;
        current_ = &ring_.WaitFree(currentNo_);
        current_->Clear(lineNo_ + 1);
        runner_ = &runner;
    }
    // Before a read that would wait, the lines read so far are answered and
    // written, so that a program that sends one line and waits gets its
    // answer at once. Writing needs no input, so the blocks before this one
    // are written meanwhile by the workers that hold them.
    void AnswerBeforeWait()
    {
        if (current_ == nullptr || current_->Lines.empty()) return;
        current_->Answer(*runner_);
        if (ring_.Answered(currentNo_)) WriteAnswered(ring_);
        Take(*runner_);
    }

    std::mutex mutex_;
    InputFile input_;
    BlockRing& ring_;
    LineReader reader_;
    bool ended_ = false;
    std::size_t blocks_ = 0;  // blocks taken so far
    std::size_t lineNo_ = 0;  // lines read so far
    LineBlock* current_ = nullptr;
    std::size_t currentNo_ = 0;
    BatchRunner* runner_ = nullptr;
};

void Work(SharedInput& input, BlockRing& ring)
{
    try {
        BatchRunner runner;
        LineBlock* block = nullptr;
        std::size_t n = 0;
        while (input.ReadBlock(runner, block, n)) {
            block->Answer(runner);
            if (ring.Answered(n)) WriteAnswered(ring);
        }
    } catch (const RunStopped&) {
    } catch (...) {
        ring.Stop(std::current_exception());
    }
}

// Blocks in the ring beyond one per worker: room for the workers to run ahead
// of a block that takes long to answer or to write.
constexpr std::size_t RingSlack = 4;

// `jobs` threads read, answer and write in turn; this thread waits for them.
BatchSummary RunParallel(const std::string& source, unsigned jobs)
{
    BatchSummary summary;
    {
        // Every thread starts with the stop signals blocked.
        const StopSignalsBlocked blocked;
        BlockRing ring(std::size_t{jobs} + RingSlack);
        SharedInput input(source, ring);
        std::vector<std::thread> workers;
        try {
            for (unsigned i = 0; i < jobs; ++i) workers.emplace_back(Work, std::ref(input), std::ref(ring));
        } catch (...) {
            ring.Stop();
            for (std::thread& w : workers) w.join();
            throw;
        }
        for (std::thread& w : workers) w.join();
        if (const std::exception_ptr failure = ring.Failure()) std::rethrow_exception(failure);
        summary = ring.Summary();
    }
    // A stop that came after the last write, or is let in only now: the
    // output is complete, and the process ends by the signal all the same.
    if (StopRequested()) DieByStopSignal();
    return summary;
}

}  // namespace

std::optional<std::string> RequestRefusal(const std::function<void()>& answer)
{
    try {
        answer();
        return std::nullopt;
    } catch (const UsageError& e) {
        return RefusalText(e.what());
    } catch (const ChartRequestError& e) {
        return RefusalText(e.what());
    } catch (const Big5Error& e) {
        return RefusalText(e.what());
    } catch (const store::StoreError& e) {
        return RefusalText(e.what());
    }
}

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
    LineReader reader(input.Fd(), InputName(source), [&out] { out.Flush(); });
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
