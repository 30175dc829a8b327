// Charts as the columns of a data frame. Each request is a batch line of
// chart options, read and computed as a batch computes it, on threads of
// their own; its chart fills one row (the wide frame) or one row per star
// (the long frame), straight from the chart model. Columns of a small
// vocabulary (branches, pillars, palace names, stars) are codes into a list
// of names, for pandas categoricals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ziwei::python {

enum class ColumnKind : std::uint8_t {
    Category,  // codes into Names, -1 where the row has none
    Integer,   // whole numbers
    Flag,      // 0 or 1
    Date,      // days since 1970-01-01
};

struct FrameColumn {
    std::string Name;
    ColumnKind Kind = ColumnKind::Category;
    std::string_view IntegerType;       // pandas' type of an Integer column: "Int8" or "Int16"
    std::vector<std::int32_t> Values;   // one per row
    std::vector<std::uint8_t> Missing;  // one per row, 1 where the row has no value (all but Category)
    std::vector<std::string> Names;     // the categories of a Category column
};

// One request of a frame: the batch line of its options, or why its values
// give none.
struct FrameRequest {
    std::string Line;
    std::string Column;   // with Problem: the column at fault
    std::string Problem;  // not empty: the request's values could not be read
};

// A request that was refused, and the row that stands for it.
struct FrameRefusal {
    std::size_t Request = 0;
    std::size_t Row = 0;
    std::string Column;  // the column the message is about; empty when it names none
    std::string Message;
};

enum class FrameShape : std::uint8_t {
    Wide,  // one row per chart
    Long,  // one row per star of each chart's palaces
};

struct ChartFrame {
    std::vector<FrameColumn> Columns;
    std::vector<std::int32_t> Requests;  // the request of each row
    std::vector<FrameRefusal> Refusals;  // in the order of their rows
};

// The frame of `requests`, charted on up to `threads` threads, each taking
// one run of the requests in order; the frame is the same for any number of
// threads. A refused request gives one row with no values and its refusal.
ChartFrame BuildChartFrame(std::span<const FrameRequest> requests, FrameShape shape, unsigned threads);

}  // namespace ziwei::python
