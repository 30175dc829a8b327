#include "python/chart_frame.h"

#include <algorithm>
#include <array>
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

// One column as one thread fills it, row after row.
struct ColumnRows {
    FrameColumn Column;
    NameCodes Codes;  // of a Category column

    void AddName(std::string_view name) { Column.Values.push_back(Codes.Code(name)); }
    // The name at `index` of the column's domain, without looking it up.
    void AddDomainName(std::size_t index) { Column.Values.push_back(static_cast<std::int32_t>(index)); }
    void AddNumber(int value)
    {
        Column.Values.push_back(value);
        Column.Missing.push_back(0);
    }
    void Reserve(std::size_t rows)
    {
        Column.Values.reserve(rows);
        if (Column.Kind != ColumnKind::Category) Column.Missing.reserve(rows);
    }
    void AddNone()
    {
        if (Column.Kind == ColumnKind::Category) {
            Column.Values.push_back(-1);
            return;
        }
        Column.Values.push_back(0);
        Column.Missing.push_back(1);
    }
};

ColumnRows NewColumn(std::string name, ColumnKind kind, std::string_view integerType = {},
                     const std::vector<std::string>& domain = {})
{
    ColumnRows rows{FrameColumn{}, NameCodes(domain)};
    rows.Column.Name = std::move(name);
    rows.Column.Kind = kind;
    rows.Column.IntegerType = integerType;
    return rows;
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

// The rows of one thread's run of requests.
struct ThreadRows {
    std::vector<ColumnRows> Columns;
    std::vector<std::int32_t> Requests;
    std::vector<FrameRefusal> Refusals;  // Row counted within this run
};

template <class Rows>
void ChartRun(std::span<const FrameRequest> requests, std::size_t first, ThreadRows& out)
{
    Rows rows;
    rows.Reserve(requests.size());
    out.Requests.reserve(requests.size());
    cli::BatchLineParser parser;
    // The chart model is large: it lives on the heap, one per thread.
    const auto chart = std::make_unique<TChart>();
    TChartTexts texts;
    ShownNames names;
    std::optional<cli::ChartJob> job;
    const auto refuse = [&](std::size_t request, std::string column, std::string message) {
        out.Refusals.push_back({request, out.Requests.size(), std::move(column), std::move(message)});
        out.Requests.push_back(static_cast<std::int32_t>(request));
        rows.AddNone();
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const FrameRequest& request = requests[i];
        const std::size_t at = first + i;
        if (!request.Problem.empty()) {
            refuse(at, request.Column, request.Problem);
            continue;
        }
        const std::optional<std::string> refusal = cli::RequestRefusal([&] {
            job = ReadRequestLine(parser, request.Line);
            // A frame takes the chart's structure; no texts are composed.
            job->Fields = cli::JsonFields::Chart;
            cli::ComputeChartJob(*job, *chart, texts);
        });
        if (refusal) {
            const RequestKeyword* keyword = KeywordOfRefusal(*refusal);
            refuse(at, keyword != nullptr ? keyword->Keyword : std::string(), *refusal);
            continue;
        }
        const std::size_t added = rows.AddChart(*job, *chart, names);
        out.Requests.insert(out.Requests.end(), added, static_cast<std::int32_t>(at));
    }
    out.Columns = std::move(rows.Columns());
}

// One column of the frame from the same column of every run: a category
// column lists its domain, then every other name of the runs in the order
// of their bytes, so that its categories depend on the names alone.
FrameColumn MergeColumn(std::vector<ThreadRows>& runs, std::size_t index)
{
    FrameColumn merged = std::move(runs.front().Columns[index].Column);
    if (merged.Kind != ColumnKind::Category) {
        for (std::size_t r = 1; r < runs.size(); ++r) {
            const FrameColumn& part = runs[r].Columns[index].Column;
            merged.Values.insert(merged.Values.end(), part.Values.begin(), part.Values.end());
            merged.Missing.insert(merged.Missing.end(), part.Missing.begin(), part.Missing.end());
        }
        return merged;
    }
    const NameCodes& first = runs.front().Columns[index].Codes;
    std::vector<std::string> names(first.Names().begin(), first.Names().begin() + first.DomainSize());
    std::vector<std::string> others;
    for (const ThreadRows& run : runs) {
        const std::vector<std::string>& met = run.Columns[index].Codes.Names();
        others.insert(others.end(), met.begin() + run.Columns[index].Codes.DomainSize(), met.end());
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    names.insert(names.end(), others.begin(), others.end());
    NameCodes final(names);

    // The first run's codes become the frame's where they stand.
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const ColumnRows& part = runs[r].Columns[index];
        std::vector<std::int32_t> finalCode;
        for (const std::string& name : part.Codes.Names()) finalCode.push_back(final.Code(name));
        const auto toFinal = [&](std::int32_t code) {
            return code < 0 ? -1 : finalCode[static_cast<std::size_t>(code)];
        };
        if (r == 0) std::transform(merged.Values.begin(), merged.Values.end(), merged.Values.begin(), toFinal);
        else
            std::transform(part.Column.Values.begin(), part.Column.Values.end(), std::back_inserter(merged.Values),
                           toFinal);
    }
    merged.Names = std::move(names);
    return merged;
}

ChartFrame MergeRuns(std::vector<ThreadRows>& runs)
{
    ChartFrame frame;
    for (std::size_t c = 0; c < runs.front().Columns.size(); ++c) frame.Columns.push_back(MergeColumn(runs, c));
    for (ThreadRows& run : runs) {
        const std::size_t offset = frame.Requests.size();
        for (FrameRefusal& refusal : run.Refusals) {
            refusal.Row += offset;
            frame.Refusals.push_back(std::move(refusal));
        }
        frame.Requests.insert(frame.Requests.end(), run.Requests.begin(), run.Requests.end());
    }
    return frame;
}

}  // namespace

ChartFrame BuildChartFrame(std::span<const FrameRequest> requests, FrameShape shape, unsigned threads)
{
    const std::size_t runCount = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(requests.size(), 1));
    std::vector<ThreadRows> runs(runCount);
    std::vector<std::exception_ptr> failures(runCount);
    const auto run = [&](std::size_t r) {
        // Run r takes its share of the requests, the first runs one more
        // where they do not divide evenly.
        const std::size_t share = requests.size() / runCount, extra = requests.size() % runCount;
        const std::size_t first = r * share + std::min(r, extra);
        const std::span<const FrameRequest> part = requests.subspan(first, share + (r < extra ? 1 : 0));
        try {
            if (shape == FrameShape::Long) ChartRun<LongRows>(part, first, runs[r]);
            else ChartRun<WideRows>(part, first, runs[r]);
        } catch (...) {
            failures[r] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> workers;
        for (std::size_t r = 1; r < runCount; ++r) workers.emplace_back(run, r);
        run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return MergeRuns(runs);
}

}  // namespace ziwei::python
