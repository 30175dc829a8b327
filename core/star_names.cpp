/*
 * Strips the padding from star names and rewrites the chart's older spellings as the common ones,
 * one table entry after another.
 */
#include "core/star_names.h"

#include <utility>

namespace ziwei {

namespace {

// The chart's own spelling and the common one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> CommonSpellings{{
    {"簾貞", "廉貞"},
    {"紅鑾", "紅鸞"},
    {"冠戴", "冠帶"},
    {"潤", "閏"},
}};

}  // namespace

std::string_view TrimmedStarName(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(' ');
    // An empty or all-blank name gives an empty view; otherwise the result points into the
    // caller's characters.
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool CommonSpelling(std::string_view name, std::string& out)
{
    bool changed = false;
    for (const auto& [chart, common] : CommonSpellings) {
        // Once an entry has matched, later ones search the rewritten text, so one name can take
        // several replacements.
        const std::string_view source = changed ? std::string_view(out) : name;
        const std::size_t at = source.find(chart);
        if (at == std::string_view::npos) continue;
        // Built apart, because `source` may be a view of `out`, which must stay intact until the
        // last append.
        std::string replaced;
        replaced.reserve(source.size());
        std::size_t from = 0;
        for (std::size_t hit = at; hit != std::string_view::npos; hit = source.find(chart, from)) {
            replaced.append(source.substr(from, hit - from));
            replaced.append(common);
            from = hit + chart.size();
        }
        replaced.append(source.substr(from));
        out = std::move(replaced);
        changed = true;
    }
    return changed;
}

}  // namespace ziwei
