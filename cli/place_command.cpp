/*
 * Looks a town name up in the gazetteer and writes a JSON line for each match. The lines collect
 * in the sink's buffer and go out in one flush at the end.
 */
#include "cli/place_command.h"

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"
#include "cli/json_writer.h"
#include "core/places.h"

namespace ziwei::cli {

// The option is bound to o.Name by reference, so `o` must outlive the parsing of the command line.
void AddPlaceOptions(CLI::App& app, PlaceOptions& o)
{
    app.add_option("NAME", o.Name, "a town's name or part of it, in English or Chinese")->required()->type_name("");
}

void RunPlaceCommand(const PlaceOptions& o, StdoutSink& out)
{
    // Matches holds indexes into this list, so the search and the loop must use the same one.
    const auto& places = Gazetteer();
    const TPlaceSearch found = FindPlaces(o.Name, places);
    if (found.Matches.empty()) throw UsageError("place: " + NoTownMatches(WellFormedUtf8(o.Name)));
    for (const std::size_t i : found.Matches) {
        const TPlace& p = places[i];
        AppendJsonLine(out.Buffer(), [&](JsonWriter& w) {
            w.BeginObject();
            w.Member("label", PlaceLabel(p));
            w.Member("name", p.Name);
            w.Member("chinese", p.Chinese);
            w.Key("chineseVariants");
            w.BeginArray();
            for (const std::string& v : p.ChineseVariants) w.String(v);
            w.EndArray();
            w.Member("region", p.Region);
            w.Member("country", p.Country);
            w.Member("countryCode", p.CountryCode);
            w.Member("zone", p.Zone);
            w.Member("latitude", p.Latitude);
            w.Member("longitude", p.Longitude);
            w.Member("population", p.Population);
            // Belongs to the search as a whole, so each line of one call carries the same value.
            w.Member("exact", found.Exact);
            w.EndObject();
        });
    }
    out.Flush();
}

}  // namespace ziwei::cli
