// Charts as the columns of a data frame. Each request is a batch line of
// chart options, composed from its cells, read and computed as a batch
// computes it, on threads of their own; its chart fills one row (the wide
// frame) or one row per star (the long frame), straight from the chart
// model. Columns of a small vocabulary (branches, pillars, palace names,
// stars) are codes into a list of names, for pandas categoricals. Every
// thread also writes its own rows of the frame's columns, so that little
// remains for the one thread that joins them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "python/request_line.h"
#include "python/row_memory.h"

namespace ziwei::python {

enum class ColumnKind : std::uint8_t {
    Category,  // codes into Names, -1 where the row has none
    Integer,   // whole numbers
    Flag,      // 0 or 1
    Date,      // days since 1970-01-01
};

// A column's values lie in the frame's Memory.
struct FrameColumn {
    std::string Name;
    ColumnKind Kind = ColumnKind::Category;
    std::string_view IntegerType;     // pandas' type of an Integer column: "Int8" or "Int16"
    std::span<std::int32_t> Values;   // one per row
    std::span<std::uint8_t> Missing;  // one per row, 1 where the row has no value (all but Category)
    std::vector<std::string> Names;   // the categories of a Category column
};

enum class CellKind : std::uint8_t {
    Absent,   // no value: the option is left out (so is a flag that is False)
    Word,     // the option's word in Text (a flag that is True has none)
    Problem,  // a value that gives no word; Text says why
};

// One request's value of a request column.
struct RequestCell {
    CellKind Kind = CellKind::Absent;
    std::string_view Text;
};

// One column of a frame's requests: its option, and one cell per request.
// The cells' texts point into the column's strings, which the caller keeps
// alive while the frame is built, or into Owned. It moves and is never
// copied: a move keeps Owned's texts where they are, a copy would not.
struct RequestColumn {
    const RequestKeyword* Option = nullptr;
    std::vector<RequestCell, RowAllocator<RequestCell>> Cells;
    std::deque<std::string> Owned;  // the texts the column's strings do not hold: words written, problems

    RequestColumn() = default;
    RequestColumn(RequestColumn&&) = default;
    RequestColumn& operator=(RequestColumn&&) = default;
    RequestColumn(const RequestColumn&) = delete;
    RequestColumn& operator=(const RequestColumn&) = delete;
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

// The frame's columns and its rows' requests lie in one block of memory,
// which each thread writes its own rows of.
struct ChartFrame {
    RowMemory Memory;
    std::vector<FrameColumn> Columns;
    std::span<std::int32_t> Requests;    // the request of each row
    std::vector<FrameRefusal> Refusals;  // in the order of their rows
};

// The frame of `requestCount` requests given by `columns`, charted on up to
// `threads` threads, which take runs of the requests as they come free; the
// frame is the same for any number of threads. A request is the batch line of its
// cells in column order; one whose cells give no line, or whose line is
// refused, gives one row with no values and its refusal.
ChartFrame BuildChartFrame(std::span<const RequestColumn> columns, std::size_t requestCount, FrameShape shape,
                           unsigned threads);

}  // namespace ziwei::python
