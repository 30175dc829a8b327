// The town search of --place, the place command and the clock dialog over the
// real gazetteer: any bytes give matches that are distinct towns, most
// populous first, and the label of the first town found finds that town again
// as an exact match.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/places.h"

using namespace ziwei;

namespace {

bool Holds(const std::vector<std::size_t>& matches, std::size_t i)
{
    for (std::size_t m : matches)
        if (m == i) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<TPlace>& places = Gazetteer();
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const TPlaceSearch found = FindPlaces(query, places);
    if (found.Exact && found.Matches.empty()) __builtin_trap();
    std::vector<bool> seen(places.size());
    for (std::size_t k = 0; k < found.Matches.size(); ++k) {
        const std::size_t i = found.Matches[k];
        if (i >= places.size() || seen[i]) __builtin_trap();
        seen[i] = true;
        if (k > 0 && places[found.Matches[k - 1]].Population < places[i].Population) __builtin_trap();
    }
    if (found.Matches.empty()) return 0;
    const std::size_t first = found.Matches.front();
    const TPlaceSearch again = FindPlaces(PlaceLabel(places[first]), places);
    if (!again.Exact || !Holds(again.Matches, first)) __builtin_trap();
    return 0;
}
