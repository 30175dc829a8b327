// Towns with their time zone and longitude, and the search that finds a town
// by a name typed in English or Chinese.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ziwei {

struct TPlace {
    std::string Name;        // English (or the Latin name the gazetteer uses)
    std::string AltName;     // another Latin name in use (Xiamen for Amoy); may be empty
    std::string Chinese;     // traditional Chinese name; empty when not known
    std::string ChineseAlt;  // simplified or other common Chinese form where it differs; else empty
    std::string Region;      // province, state or district
    std::string Country;
    std::string CountryCode;  // ISO 3166 two letters
    std::string Zone;         // IANA time zone
    double Latitude = 0;
    double Longitude = 0;  // degrees, east positive
    unsigned Population = 0;
};

// "Name, Region, Country" (a part left out when it repeats one before it). A
// label finds its own town again.
std::string PlaceLabel(const TPlace& p);

// All towns known: the towns of the system gazetteer with the Chinese names
// of the main towns of China, Taiwan, Hong Kong, Macau, Singapore and
// Malaysia, and the towns it lacks. Loaded on first use; never changes.
const std::vector<TPlace>& Gazetteer();

// Whether the system gazetteer's library could be opened; without it only a
// handful of towns are known.
bool SystemGazetteerOpened();

// "no town matches 'QUERY'", adding that the gazetteer library is missing
// when `systemOpened` is false, since that and not the name is then the cause.
std::string NoTownMatches(std::string_view query, bool systemOpened = SystemGazetteerOpened());

struct TPlaceSearch {
    bool Exact = false;                // Matches name the town exactly
    std::vector<std::size_t> Matches;  // indices into the places, most populous first
};

// Finds `query` among `places`. An exact match of a name (English, letter
// case, accents, spaces, hyphens and apostrophes ignored; or Chinese in
// either script) or of a label gives every town of that name, most populous
// first. Otherwise every town whose name contains the query. Pure; any bytes
// may be given.
TPlaceSearch FindPlaces(std::string_view query, std::span<const TPlace> places);

}  // namespace ziwei
