#include "python/chart_frame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include "cli/batch.h"
#include "cli/batch_line.h"
#include "cli/chart_command.h"
#include "cli/chart_json.h"
#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/layer_names.h"
#include "core/request.h"
#include "core/script.h"
#include "core/star_names.h"
#include "python/request_line.h"
#include "python/row_memory.h"

namespace ziwei::python {

namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The names of one category column as one thread meets them: first the
// column's domain, the names every frame lists in their own order (the
// twelve branches, the sixty pillars), then the names charts give besides.
class NameCodes {
public:
    NameCodes() = default;
    explicit NameCodes(const std::vector<std::string>& domain) : domainSize_(domain.size())
    {
        for (const std::string& name : domain) Code(name);
    }

    std::int32_t Code(std::string_view name)
    {
        if (const auto found = codes_.find(name); found != codes_.end()) return found->second;
        const auto code = static_cast<std::int32_t>(names_.size());
        names_.emplace_back(name);
        codes_.emplace(names_.back(), code);
        return code;
    }
    const std::vector<std::string>& Names() const { return names_; }
    std::size_t DomainSize() const { return domainSize_; }

private:
    std::size_t domainSize_ = 0;
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> codes_;
};

// One column as one thread fills it, row after row, with the codes of the
// names it meets. The rows go into Values and Missing, or, placed, straight
// into the frame's column where the run's rows begin.
struct ColumnRows {
    std::string Name;
    ColumnKind Kind = ColumnKind::Category;
    std::string_view IntegerType;
    std::vector<std::int32_t> Values;
    std::vector<std::uint8_t> Missing;  // all but Category
    NameCodes Codes;                    // of a Category column
    std::int32_t* PlacedValues = nullptr;
    std::uint8_t* PlacedMissing = nullptr;

    void PlaceAt(const FrameColumn& column, std::size_t firstRow)
    {
        PlacedValues = column.Values.data() + firstRow;
        if (Kind != ColumnKind::Category) PlacedMissing = column.Missing.data() + firstRow;
    }
    void AddName(std::string_view name) { Add(Codes.Code(name), 0); }
    // The name at `index` of the column's domain, without looking it up.
    void AddDomainName(std::size_t index) { Add(static_cast<std::int32_t>(index), 0); }
    void AddNumber(int value) { Add(value, 0); }
    void AddNone() { Add(Kind == ColumnKind::Category ? -1 : 0, 1); }
    void Reserve(std::size_t rows)
    {
        Values.reserve(rows);
        if (Kind != ColumnKind::Category) Missing.reserve(rows);
    }

private:
    void Add(std::int32_t value, std::uint8_t missing)
    {
        if (PlacedValues != nullptr) {
            *PlacedValues++ = value;
            if (PlacedMissing != nullptr) *PlacedMissing++ = missing;
            return;
        }
        Values.push_back(value);
        if (Kind != ColumnKind::Category) Missing.push_back(missing);
    }
};

ColumnRows NewColumn(std::string name, ColumnKind kind, std::string_view integerType = {},
                     const std::vector<std::string>& domain = {})
{
    return ColumnRows{std::move(name), kind, integerType, {}, {}, NameCodes(domain)};
}
ColumnRows CategoryColumn(std::string name, const std::vector<std::string>& domain = {})
{
    return NewColumn(std::move(name), ColumnKind::Category, {}, domain);
}
ColumnRows IntegerColumn(std::string name, std::string_view type)
{
    return NewColumn(std::move(name), ColumnKind::Integer, type);
}

template <std::size_t N>
std::vector<std::string> NamesFrom(const std::array<std::string_view, N>& table)
{
    return std::vector<std::string>(table.begin() + 1, table.end());  // entry 0 is the empty name
}

// The sixty pillars in the order of the cycle, 甲子 to 癸亥.
const std::vector<std::string>& PillarNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int k = 0; k < 60; ++k)
            v.push_back(PillarName(static_cast<std::uint8_t>(k % 10 + 1), static_cast<std::uint8_t>(k % 12 + 1)));
        return v;
    }();
    return names;
}
const std::vector<std::string>& BranchNames()
{
    static const std::vector<std::string> names = NamesFrom(JiName);
    return names;
}
const std::vector<std::string>& PalaceNames()
{
    static const std::vector<std::string> names = NamesFrom(PalaceName);
    return names;
}
const std::vector<std::string>& ElementNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (std::uint8_t bureau = 2; bureau <= 6; ++bureau) v.emplace_back(BureauElement(bureau));
        return v;
    }();
    return names;
}
const std::vector<std::string>& ListNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const TStarListGroup& g : StarListGroups) v.emplace_back(g.Key);
        return v;
    }();
    return names;
}
// No grade first, then the grades as the chart marks them.
const std::vector<std::string>& MarkNames()
{
    static const std::vector<std::string> names{"", "+", "#", "*", "-", "!"};
    return names;
}

// The names of a chart in its script, each converted once per thread.
class ShownNames {
public:
    std::string_view Shown(std::string_view name, TScript script)
    {
        if (script == TScript::Traditional) return name;
        if (const auto found = converted_.find(name); found != converted_.end()) return found->second;
        return converted_.emplace(std::string(name), InScript(name, script)).first->second;
    }
    // A star's name as the chart's JSON gives it: without padding, in the script.
    std::string_view Star(const TChart& c, std::uint8_t slot, TScript script)
    {
        return Shown(TrimmedStarName(c.Stars[slot].Name), script);
    }

private:
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> converted_;
};

std::int32_t DaysSinceEpoch(const TGCDate& d)
{
    using namespace std::chrono;
    return static_cast<std::int32_t>(sys_days{year{d.Yr} / month{d.Mth} / day{d.Day}}.time_since_epoch().count());
}

// A pillar as its place in the cycle (PillarNames): the one place whose
// stem and branch are the pillar's, where both are odd or both even.
void AddPillar(ColumnRows& column, const TGJRec& pillar)
{
    const int stem = pillar.Gon - 1, branch = pillar.Ji - 1;
    if (!IsComplete(pillar) || stem > 9 || branch > 11 || (stem - branch) % 2 != 0) {
        column.AddNone();
        return;
    }
    column.AddDomainName(static_cast<std::size_t>(((6 * stem - 5 * branch) % 60 + 60) % 60));
}

void AddBranch(ColumnRows& column, std::uint8_t branch)
{
    if (branch >= 1 && branch <= 12) column.AddDomainName(branch - 1u);
    else column.AddNone();
}

// A palace's natal name; the Traditional names are the column's domain.
void AddPalaceName(ColumnRows& column, std::uint8_t natal, TScript script, ShownNames& names)
{
    if (natal < 1 || natal > 12) column.AddNone();
    else if (script == TScript::Traditional) column.AddDomainName(natal - 1u);
    else column.AddName(names.Shown(PalaceName[natal], script));
}

// The stars of one palace list (markers left out), by name, one blank
// between names.
void AppendListStars(const TChart& c, const TStarList& list, TScript script, ShownNames& names, std::string& out)
{
    for (const std::uint8_t slot : list) {
        if (IsMarkerSlot(slot)) continue;
        if (!out.empty()) out += ' ';
        out += names.Star(c, slot, script);
    }
}

// The natal four transformations: the slot of each transformed star and the
// branch of its palace, in the order 祿 權 科 忌, as the markers behind the
// stars of the palace lists give them; 0 where the chart shows none.
struct PlacedTransform {
    std::uint8_t Star = 0;
    std::uint8_t Branch = 0;
};
std::array<PlacedTransform, TransKind.size()> NatalTransforms(const TChart& c)
{
    std::array<PlacedTransform, TransKind.size()> found{};
    for (std::uint8_t branch = 1; branch <= 12; ++branch)
        for (const TStarList& list : c.Palaces[branch].Lists) {
            std::uint8_t star = 0;
            for (const std::uint8_t slot : list) {
                const std::optional<TMarkerKind> kind = MarkerKindOf(slot);
                if (!kind) star = slot;
                else if (kind->Layer == 1 && star != 0) found[static_cast<std::size_t>(kind->Kind)] = {star, branch};
            }
        }
    return found;
}

// The columns of the wide frame, one row per chart.
class WideRows {
public:
    WideRows()
    {
        columns_.push_back(NewColumn("gregorian", ColumnKind::Date));
        columns_.push_back(IntegerColumn("lunar_year", "Int16"));
        columns_.push_back(IntegerColumn("lunar_month", "Int8"));
        columns_.push_back(NewColumn("leap", ColumnKind::Flag));
        columns_.push_back(IntegerColumn("lunar_day", "Int8"));
        columns_.push_back(IntegerColumn("hour", "Int8"));
        for (std::string_view pillar : {"year_pillar", "month_pillar", "day_pillar", "hour_pillar"})
            columns_.push_back(CategoryColumn(std::string(pillar), PillarNames()));
        columns_.push_back(IntegerColumn("bureau", "Int8"));
        columns_.push_back(CategoryColumn("bureau_element", ElementNames()));
        columns_.push_back(CategoryColumn("life_lord"));
        columns_.push_back(CategoryColumn("body_lord"));
        columns_.push_back(CategoryColumn("life_palace", BranchNames()));
        columns_.push_back(CategoryColumn("body_palace", BranchNames()));
        columns_.push_back(CategoryColumn("life_main"));
        for (std::size_t branch = 1; branch <= 12; ++branch) {
            columns_.push_back(CategoryColumn(std::string(JiName[branch]) + "_name", PalaceNames()));
            columns_.push_back(CategoryColumn(std::string(JiName[branch]) + "_main"));
        }
        for (std::string_view kind : TransKind) {
            columns_.push_back(CategoryColumn(std::string(kind) + "_star"));
            columns_.push_back(CategoryColumn(std::string(kind) + "_palace", BranchNames()));
        }
    }

    std::vector<ColumnRows>& Columns() { return columns_; }
    void Reserve(std::size_t charts)
    {
        for (ColumnRows& column : columns_) column.Reserve(charts);
    }

    // Adds the row of a chart; returns how many rows that is.
    std::size_t AddChart(const cli::ChartJob& job, const TChart& c, ShownNames& names)
    {
        const TChartRequest& r = job.Req;
        const TScript script = job.Order.Script;
        auto next = columns_.begin();
        (next++)->AddNumber(DaysSinceEpoch(r.B_GC));
        (next++)->AddNumber(r.B_Yr.Num);
        (next++)->AddNumber(r.B_Mth.Num);
        (next++)->AddNumber(r.B_Leap ? 1 : 0);
        (next++)->AddNumber(r.B_Day.Num);
        (next++)->AddNumber(job.Birth.HourItem);
        for (const TGJRec* pillar : {&r.B_Yr, &r.B_Mth, &r.B_Day, &r.B_Hr}) AddPillar(*next++, *pillar);
        (next++)->AddNumber(c.Bureau);
        if (c.Bureau >= 2 && c.Bureau <= 6) (next++)->AddDomainName(c.Bureau - 2u);
        else (next++)->AddNone();
        for (const std::uint8_t lord : {c.LifeLord, c.BodyLord}) {
            // The earth plate names no lords.
            if (r.IsDiPan) (next++)->AddNone();
            else (next++)->AddName(names.Star(c, lord, script));
        }
        const std::uint8_t lifeBranch = c.PalacePos[1][1];
        AddBranch(*next++, lifeBranch);
        AddBranch(*next++, c.BodyPos);
        std::array<std::string, 13>& main = main_;
        for (std::size_t branch = 1; branch <= 12; ++branch) {
            main[branch].clear();
            AppendListStars(c, c.Palaces[branch].Lists[1], script, names, main[branch]);
        }
        if (lifeBranch >= 1 && lifeBranch <= 12) (next++)->AddName(main[lifeBranch]);
        else (next++)->AddNone();
        for (std::size_t branch = 1; branch <= 12; ++branch) {
            AddPalaceName(*next++, c.Palaces[branch].PIdx[1], script, names);
            (next++)->AddName(main[branch]);
        }
        for (const PlacedTransform& t : NatalTransforms(c)) {
            if (t.Star == 0) {
                (next++)->AddNone();
                (next++)->AddNone();
                continue;
            }
            (next++)->AddName(names.Star(c, t.Star, script));
            AddBranch(*next++, t.Branch);
        }
        return 1;
    }

    void AddNone()
    {
        for (ColumnRows& column : columns_) column.AddNone();
    }

private:
    std::vector<ColumnRows> columns_;
    std::array<std::string, 13> main_;  // each palace's main stars, kept from chart to chart
};

// The columns of the long frame, one row per star of a palace.
class LongRows {
public:
    LongRows()
    {
        columns_.push_back(CategoryColumn("branch", BranchNames()));
        columns_.push_back(CategoryColumn("palace", PalaceNames()));
        columns_.push_back(CategoryColumn("list", ListNames()));
        columns_.push_back(CategoryColumn("star"));
        columns_.push_back(CategoryColumn("mark", MarkNames()));
        columns_.push_back(CategoryColumn("transforms", {""}));
    }

    std::vector<ColumnRows>& Columns() { return columns_; }
    // A natal chart places some 110 stars.
    void Reserve(std::size_t charts)
    {
        for (ColumnRows& column : columns_) column.Reserve(charts * 110);
    }

    // Adds the rows of a chart; returns how many.
    std::size_t AddChart(const cli::ChartJob& job, const TChart& c, ShownNames& names)
    {
        const TScript script = job.Order.Script;
        std::size_t rows = 0;
        for (std::uint8_t branch = 1; branch <= 12; ++branch) {
            const TPalace& p = c.Palaces[branch];
            for (const TStarListGroup& group : StarListGroups)
                for (int l = group.First; l <= group.Last; ++l) {
                    const TStarList& list = p.Lists[static_cast<std::size_t>(l)];
                    for (std::size_t i = 0; i < list.size(); ++i) {
                        if (IsMarkerSlot(list[i])) continue;
                        const TStar& star = c.Stars[list[i]];
                        transforms_.clear();
                        for (std::size_t m = i + 1; m < list.size() && IsMarkerSlot(list[m]); ++m) {
                            const TMarkerKind kind = *MarkerKindOf(list[m]);
                            if (!transforms_.empty()) transforms_ += ' ';
                            transforms_ += cli::LayerKeys[static_cast<std::size_t>(kind.Layer)];
                            transforms_ += ':';
                            transforms_ += names.Shown(TransKind[static_cast<std::size_t>(kind.Kind)], script);
                        }
                        AddBranch(columns_[0], branch);
                        AddPalaceName(columns_[1], p.PIdx[1], script, names);
                        columns_[2].AddDomainName(static_cast<std::size_t>(&group - StarListGroups.data()));
                        columns_[3].AddName(names.Star(c, list[i], script));
                        columns_[4].AddName(star.Bright == ' ' ? std::string_view()
                                                               : std::string_view(&star.Bright, 1));
                        columns_[5].AddName(transforms_);
                        ++rows;
                    }
                }
        }
        return rows;
    }

    void AddNone()
    {
        for (ColumnRows& column : columns_) column.AddNone();
    }

private:
    std::vector<ColumnRows> columns_;
    std::string transforms_;
};

// One run of requests, charted by one thread: which, where its rows start
// among that thread's rows, and the request of each row.
struct RunRows {
    std::size_t Worker = 0;
    std::size_t Offset = 0;  // in the worker's Values and Missing; 0 where rows are placed
    std::vector<std::int32_t> Requests;
    std::vector<FrameRefusal> Refusals;  // Row counted within this run
};

// The batch line of request `request` from its cells, in column order; the
// column of the first cell that gives no word instead, when one does.
const RequestColumn* ComposeRequestLine(std::span<const RequestColumn> columns, std::size_t request, std::string& line)
{
    line.clear();
    for (const RequestColumn& column : columns) {
        const RequestCell& cell = column.Cells[request];
        if (cell.Kind == CellKind::Problem) return &column;
        if (cell.Kind == CellKind::Word) AppendRequestWord(line, *column.Option, cell.Text);
    }
    return nullptr;
}

// One thread's charting: what it keeps from chart to chart, and its rows
// (the codes of the names it meets, and the rows themselves unless they are
// placed in the frame's columns).
template <class Rows>
class ChartWorker {
public:
    // With `placeInto`, the rows go straight into those columns of the
    // frame, one row per request; else into the thread's own, with room for
    // the rows of some `charts` charts.
    ChartWorker(std::span<const FrameColumn> placeInto, std::size_t charts) : placeInto_(placeInto)
    {
        if (!Placed()) rows_.Reserve(charts);
    }

    std::vector<ColumnRows>& Columns() { return rows_.Columns(); }
    bool Placed() const { return !placeInto_.empty(); }

    // Charts requests first to first + count - 1 into `out`.
    void Chart(std::span<const RequestColumn> columns, std::size_t first, std::size_t count, RunRows& out)
    {
        if (Placed())
            for (std::size_t c = 0; c < placeInto_.size(); ++c) rows_.Columns()[c].PlaceAt(placeInto_[c], first);
        else out.Offset = rows_.Columns().front().Values.size();
        out.Requests.reserve(count);
        const auto refuse = [&](std::size_t request, std::string_view column, std::string_view message) {
            out.Refusals.push_back({request, out.Requests.size(), std::string(column), std::string(message)});
            out.Requests.push_back(static_cast<std::int32_t>(request));
            rows_.AddNone();
        };
        for (std::size_t at = first; at < first + count; ++at) {
            if (const RequestColumn* fault = ComposeRequestLine(columns, at, line_)) {
                refuse(at, fault->Option->Keyword, fault->Cells[at].Text);
                continue;
            }
            const std::optional<std::string> refusal = cli::RequestRefusal([&] {
                job_ = ReadRequestLine(parser_, line_);
                // A frame takes the chart's structure; no texts are composed.
                job_->Fields = cli::JsonFields::Chart;
                cli::ComputeChartJob(*job_, *chart_, texts_);
            });
            if (refusal) {
                const RequestKeyword* keyword = KeywordOfRefusal(*refusal);
                refuse(at, keyword != nullptr ? std::string_view(keyword->Keyword) : std::string_view(), *refusal);
                continue;
            }
            const std::size_t added = rows_.AddChart(*job_, *chart_, names_);
            out.Requests.insert(out.Requests.end(), added, static_cast<std::int32_t>(at));
        }
    }

private:
    std::span<const FrameColumn> placeInto_;
    Rows rows_;
    cli::BatchLineParser parser_;
    // The chart model is large: it lives on the heap, one per thread.
    std::unique_ptr<TChart> chart_ = std::make_unique<TChart>();
    TChartTexts texts_;
    ShownNames names_;
    std::optional<cli::ChartJob> job_;
    std::string line_;
};

// How the runs' rows become the frame's: where each run's rows start, and
// for each category column, the frame's code of each code of each thread.
struct RowsPlan {
    std::vector<std::size_t> FirstRow;                          // of each run
    std::vector<std::vector<std::vector<std::int32_t>>> Codes;  // [column][thread][the thread's code]
};

// Each thread's columns, once it has charted its runs.
using WorkerColumns = std::vector<std::vector<ColumnRows>>;

// The categories of a column over all threads: its domain, then every other
// name the threads met in the order of their bytes, so that they depend on
// the names alone; and each thread's codes as codes into them.
std::vector<std::string> MergedNames(const WorkerColumns& workers, std::size_t column,
                                     std::vector<std::vector<std::int32_t>>& codesOfWorkers)
{
    const NameCodes& first = workers.front()[column].Codes;
    std::vector<std::string> names(first.Names().begin(), first.Names().begin() + first.DomainSize());
    std::vector<std::string> others;
    for (const std::vector<ColumnRows>& worker : workers) {
        const NameCodes& met = worker[column].Codes;
        others.insert(others.end(), met.Names().begin() + met.DomainSize(), met.Names().end());
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    names.insert(names.end(), others.begin(), others.end());
    NameCodes merged(names);
    for (const std::vector<ColumnRows>& worker : workers) {
        std::vector<std::int32_t>& codes = codesOfWorkers.emplace_back();
        for (const std::string& name : worker[column].Codes.Names()) codes.push_back(merged.Code(name));
    }
    return names;
}

// Makes the frame's columns, named as `columns` are, with room for `rows`
// rows in one block of memory: the requests of the rows, each column's
// values, then the missing marks of the columns that have them.
void MakeRoom(ChartFrame& frame, const std::vector<ColumnRows>& columns, std::size_t rows)
{
    const auto withMissing = static_cast<std::size_t>(std::count_if(
        columns.begin(), columns.end(), [](const ColumnRows& c) { return c.Kind != ColumnKind::Category; }));
    frame.Memory = AllocateRowMemory(rows * ((columns.size() + 1) * sizeof(std::int32_t) + withMissing));
    std::byte* next = frame.Memory.get();
    const auto take = [&]<class T>(std::span<T>& values) {
        values = std::span<T>(reinterpret_cast<T*>(next), rows);
        next += rows * sizeof(T);
    };
    take(frame.Requests);
    for (const ColumnRows& rowsOfColumn : columns) {
        FrameColumn& column = frame.Columns.emplace_back();
        column.Name = rowsOfColumn.Name;
        column.Kind = rowsOfColumn.Kind;
        column.IntegerType = rowsOfColumn.IntegerType;
        take(column.Values);
    }
    for (FrameColumn& column : frame.Columns)
        if (column.Kind != ColumnKind::Category) take(column.Missing);
}

// The plan to fill the frame with the runs' rows, making its columns unless
// the rows are placed in them already; and its categories and refusals.
// Little work: the names and the refused rows alone.
RowsPlan PlanFrame(const WorkerColumns& workers, const std::vector<RunRows>& runs, bool placed, ChartFrame& frame)
{
    RowsPlan plan;
    std::size_t rows = 0;
    for (const RunRows& run : runs) {
        plan.FirstRow.push_back(rows);
        for (const FrameRefusal& refusal : run.Refusals) {
            frame.Refusals.push_back(refusal);
            frame.Refusals.back().Row += rows;
        }
        rows += run.Requests.size();
    }
    const std::vector<ColumnRows>& columns = workers.front();
    if (!placed) MakeRoom(frame, columns, rows);
    plan.Codes.resize(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].Kind == ColumnKind::Category) frame.Columns[c].Names = MergedNames(workers, c, plan.Codes[c]);
    return plan;
}

// Writes run `r`'s rows into the frame, in the frame's codes.
void FillRun(const WorkerColumns& workers, const std::vector<RunRows>& runs, std::size_t r, bool placed,
             const RowsPlan& plan, ChartFrame& frame)
{
    const RunRows& run = runs[r];
    const std::size_t firstRow = plan.FirstRow[r], rows = run.Requests.size();
    std::copy(run.Requests.begin(), run.Requests.end(), frame.Requests.begin() + firstRow);
    const std::vector<ColumnRows>& worker = workers[run.Worker];
    for (std::size_t c = 0; c < worker.size(); ++c) {
        const ColumnRows& part = worker[c];
        FrameColumn& column = frame.Columns[c];
        const std::span<std::int32_t> values = column.Values.subspan(firstRow, rows);
        if (column.Kind == ColumnKind::Category) {
            const std::vector<std::int32_t>& codes = plan.Codes[c][run.Worker];
            const std::int32_t* from = placed ? values.data() : part.Values.data() + run.Offset;
            std::transform(from, from + rows, values.begin(),
                           [&](std::int32_t code) { return code < 0 ? -1 : codes[static_cast<std::size_t>(code)]; });
        } else if (!placed) {
            std::copy_n(part.Values.begin() + static_cast<std::ptrdiff_t>(run.Offset), rows, values.begin());
            std::copy_n(part.Missing.begin() + static_cast<std::ptrdiff_t>(run.Offset), rows,
                        column.Missing.begin() + static_cast<std::ptrdiff_t>(firstRow));
        }
    }
}

// The requests go in runs to whichever thread is free, so that a thread
// that the machine's other work holds back charts fewer of them: some
// sixteen runs a thread, of at most 512 requests (a few milliseconds of
// work, which is as long as one thread may wait for the other at the end).
std::size_t RunSizeFor(std::size_t requestCount, unsigned threads)
{
    return std::clamp<std::size_t>(requestCount / (std::size_t{threads} * 16), 1, 512);
}

template <class Rows>
ChartFrame BuildFrame(std::span<const RequestColumn> columns, std::size_t requestCount, bool placed, unsigned threads)
{
    const std::size_t runSize = RunSizeFor(requestCount, threads);
    std::vector<RunRows> runs(std::max<std::size_t>((requestCount + runSize - 1) / runSize, 1));
    const std::size_t workerCount = std::clamp<std::size_t>(threads, 1, runs.size());
    WorkerColumns workers(workerCount);
    std::vector<std::exception_ptr> failures(workerCount);
    ChartFrame frame;
    if (placed) MakeRoom(frame, Rows().Columns(), requestCount);
    RowsPlan plan;
    std::exception_ptr planFailure;
    const auto failed = [&] {
        return planFailure || std::any_of(failures.begin(), failures.end(), [](const auto& f) { return bool(f); });
    };
    std::atomic<std::size_t> nextRun{0}, nextFill{0};
    // Once every run is charted, one thread plans the frame; then the
    // threads write the runs' rows into it.
    std::barrier charted(static_cast<std::ptrdiff_t>(workerCount), [&]() noexcept {
        if (failed()) return;
        try {
            plan = PlanFrame(workers, runs, placed, frame);
        } catch (...) {
            planFailure = std::current_exception();
        }
    });
    const auto work = [&](std::size_t w) {
        try {
            ChartWorker<Rows> worker(
                placed ? std::span<const FrameColumn>(frame.Columns) : std::span<const FrameColumn>(),
                requestCount / workerCount + runSize);
            for (std::size_t r = nextRun++; r < runs.size(); r = nextRun++) {
                const std::size_t first = r * runSize;
                runs[r].Worker = w;
                worker.Chart(columns, first, std::min(runSize, requestCount - first), runs[r]);
            }
            workers[w] = std::move(worker.Columns());
        } catch (...) {
            failures[w] = std::current_exception();
        }
        charted.arrive_and_wait();
        if (failed()) return;
        for (std::size_t r = nextFill++; r < runs.size(); r = nextFill++)
            FillRun(workers, runs, r, placed, plan, frame);
    };
    {
        std::vector<std::jthread> threadsOfWork;
        for (std::size_t w = 1; w < workerCount; ++w) threadsOfWork.emplace_back(work, w);
        work(0);
    }
    if (planFailure) std::rethrow_exception(planFailure);
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return frame;
}

}  // namespace

ChartFrame BuildChartFrame(std::span<const RequestColumn> columns, std::size_t requestCount, FrameShape shape,
                           unsigned threads)
{
    // The wide frame has one row per request: its room is known before
    // charting, and each run places its rows in it.
    if (shape == FrameShape::Wide) return BuildFrame<WideRows>(columns, requestCount, true, threads);
    return BuildFrame<LongRows>(columns, requestCount, false, threads);
}

}  // namespace ziwei::python
