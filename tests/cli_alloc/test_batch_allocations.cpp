// A batch computes millions of charts with buffers kept from line to line:
// once warm, answering a line of the common options allocates nothing. This program counts
// every allocation made through operator new, so it runs apart from the
// other tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch_line.h"
#include "cli/chart_command.h"
#include "core/engine.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace ziwei;
using namespace ziwei::cli;

namespace {

// Every chart type and plate, lunar births and targets, JSON by default and
// with each --fields, quoted and escaped words and a request id, the date
// moved by `day`.
std::vector<std::string> Lines(int day)
{
    const std::string d = std::to_string(day);
    return {
        "--birth 1984-2-" + d + " --hour-item 1 --gender male",
        "--birth 1990-8-" + d + " --lunar --hour '亥' --gender \"female\" --type year --target 2024 --id row-" + d,
        "--birth 1950-3-" + d + " --hour-item 5 --gender m --plate earth",
        "--birth 1977-11-" + d + " --hour-item 3 --gender f --type decade --target 2001 --fields texts",
        "--birth 1990-5-" + d + " --hour-item 12 --gender f --type month --target 2023-2 --target-lunar --fields chart",
        "--birth 2001-6-" + d + " --hour 08\\:30 --gender 'ma'le --type day --target 2030-1-" + d,
        "--birth 1984-2-" + d + " --hour-item 13 --gender 女 --type hour --target 2013-5-" + d +
            " --target-hour-item 7",
    };
}

TEST(BatchAllocations, AWarmBatchAllocatesNothingPerChart)
{
    BatchLineParser parser;
    const auto chart = std::make_unique<TChart>();
    TChartTexts texts;
    std::string out;
    std::size_t written = 0;
    const auto answer = [&](const std::string& line) {
        out.clear();
        const std::optional<ChartJob> job = parser.Parse(line);
        ASSERT_TRUE(job) << line;
        ComputeChartJob(*job, *chart, texts);
        AppendChartOutput(*job, *chart, texts, out);
        written += out.size();
    };
    // Lines made before counting, as making them allocates. The first days
    // warm the buffers up: they grow to the largest chart and text met.
    std::vector<std::vector<std::string>> days;
    for (int day = 1; day <= 28; ++day) days.push_back(Lines(day));
    constexpr std::size_t WarmDays = 14;
    for (std::size_t i = 0; i < WarmDays; ++i)
        for (const std::string& line : days[i]) answer(line);

    const long before = allocations.load();
    written = 0;
    for (std::size_t i = WarmDays; i < days.size(); ++i)
        for (const std::string& line : days[i]) answer(line);
    const std::size_t charts = (days.size() - WarmDays) * days[0].size();
    EXPECT_EQ(allocations.load() - before, 0) << "allocations for " << charts << " charts";
    EXPECT_GT(written, charts * 1000) << "the charts were written";
}

}  // namespace
