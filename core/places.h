// Towns with their time zone and longitude, and the search that finds a town
// by a name typed in English or Chinese.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/script.h"

namespace ziwei {

struct TPlace {
    std::string Name;                          // English (or the Latin name the gazetteer uses)
    std::string AltName;                       // another Latin name in use (Xiamen for Amoy); may be empty
    std::string Chinese;                       // traditional Chinese name; empty when not known
    std::vector<std::string> ChineseVariants;  // the simplified form and other names in use
    std::string Region;                        // province, state or district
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

// One row of the table of Chinese town names: the town (a town of the system
// gazetteer, found by country, name and region, or one the table adds with
// its zone and place), its names and where they come from.
struct TTownNames {
    std::string_view CountryCode, Name, Region, AltName;
    std::string_view Traditional, Simplified;
    std::vector<std::string_view> Variants;
    std::string_view Zone;  // set only for a town the gazetteer lacks
    double Latitude = 0, Longitude = 0;
    unsigned Population = 0;
    std::string_view Source;  // CLDR, ROC-MOI, HKSAR, PRC-MCA or USAGE
};

// The rows of the table compiled into the program, in its order.
const std::vector<TTownNames>& TownNameTable();

// All towns known: the towns of the system gazetteer, the Chinese names of
// the table given to them, and the towns the table adds. Loaded on first use;
// never changes.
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

// The town a typed name stands for. Only a town's full name (or its label)
// is taken, and of several towns of that name the most populous: a part of a
// name is never taken for a town, even when it fits one town alone, since
// that town may lie in another country than the one meant ("Nangan" is part
// of a town's name in Tanzania).
struct TPlaceChoice {
    const TPlace* Place = nullptr;        // the town taken; null when none is
    std::vector<std::size_t> Candidates;  // without a town: the towns whose names hold the query
};
TPlaceChoice ChoosePlace(std::string_view query, std::span<const TPlace> places);

// A town's name for a Chinese reader: its Chinese name where known, else its
// Latin name.
std::string ChineseOrLatinName(const TPlace& p);
// A town's Chinese name (its traditional name, as TPlace::Chinese holds it)
// in `script`: in Simplified the name the table gives Simplified readers,
// which is not always the same characters converted (悉尼 for 雪梨, 珀斯 for
// 伯斯); a name the table does not hold is converted as any text.
std::string TownNameInScript(std::string_view traditional, TScript script);

// The name to show for a town as a birth stored it (its label, or a name the
// town is taken by): the town's Chinese name where it has one, otherwise the
// text as stored.
std::string StoredTownName(std::string_view stored);

}  // namespace ziwei
