// The table of Chinese town names and the choice of a town from a typed name.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "core/birth_time.h"
#include "core/places.h"

namespace ziwei {
namespace {

// Every row of the table names its source, has a traditional name, and
// reaches a town: an added town its own, with a zone and a place, a town of
// the gazetteer by its Latin name (a renamed or missing town would silently
// lose its Chinese names).
TEST(TownNames, EveryRowHasASourceAndReachesItsTown)
{
    const std::set<std::string_view> sources{"CLDR", "ROC-MOI", "HKSAR", "PRC-MCA", "USAGE"};
    const auto& g = Gazetteer();
    for (const TTownNames& row : TownNameTable()) {
        const std::string what = std::string(row.CountryCode) + " " + std::string(row.Name);
        EXPECT_TRUE(sources.contains(row.Source)) << what;
        ASSERT_FALSE(row.Traditional.empty()) << what;
        const auto hasName = [](const TPlace& p, std::string_view n) {
            return p.Chinese == n ||
                   std::find(p.ChineseVariants.begin(), p.ChineseVariants.end(), n) != p.ChineseVariants.end();
        };
        const TPlace* town = nullptr;
        for (const TPlace& p : g)
            if (p.CountryCode == row.CountryCode && p.Name == row.Name && hasName(p, row.Traditional)) town = &p;
        ASSERT_NE(town, nullptr) << what << " is not reached by " << row.Traditional;
        if (!row.Simplified.empty()) {
            EXPECT_TRUE(hasName(*town, row.Simplified)) << what;
        }
        for (const std::string_view v : row.Variants) EXPECT_TRUE(hasName(*town, v)) << what << " " << v;
    }
}

// The places of the towns the table adds lie where their country is: a slip
// of a digit would put a Taiwanese town in the sea.
TEST(TownNames, AddedTownsLieInTheirCountry)
{
    struct Box {
        std::string_view Country, Zone;
        double South, North, West, East;
    };
    const Box boxes[] = {{"TW", "Asia/Taipei", 21.8, 26.4, 118.1, 122.1},
                         {"HK", "Asia/Hong_Kong", 22.15, 22.57, 113.82, 114.45},
                         {"MO", "Asia/Macau", 22.10, 22.22, 113.52, 113.60},
                         {"SG", "Asia/Singapore", 1.2, 1.5, 103.6, 104.1}};
    int added = 0;
    for (const TTownNames& row : TownNameTable()) {
        if (row.Zone.empty()) continue;
        ++added;
        const Box* box = nullptr;
        for (const Box& b : boxes)
            if (b.Country == row.CountryCode) box = &b;
        ASSERT_NE(box, nullptr) << row.Name;
        EXPECT_EQ(row.Zone, box->Zone) << row.Name;
        EXPECT_TRUE(row.Latitude >= box->South && row.Latitude <= box->North) << row.Name;
        EXPECT_TRUE(row.Longitude >= box->West && row.Longitude <= box->East) << row.Name;
        EXPECT_GT(row.Population, 0u) << row.Name;
    }
    EXPECT_GT(added, 100);
}

TEST(TownNames, AtLeastThreeHundredTownsInBothScripts)
{
    const auto& g = Gazetteer();
    int named = 0;
    for (const TPlace& p : g) named += p.Chinese.empty() ? 0 : 1;
    EXPECT_GE(named, 300);

    // A town by its traditional, simplified and local names.
    const struct {
        const char* Name;
        const char* Label;
    } cases[] = {
        {"雪梨", "Sydney, New South Wales, Australia"},
        {"悉尼", "Sydney, New South Wales, Australia"},
        {"舊金山", "San Francisco, California, United States of America"},
        {"旧金山", "San Francisco, California, United States of America"},
        {"三藩市", "San Francisco, California, United States of America"},
        {"溫哥華", "Vancouver, British Columbia, Canada"},
        {"温哥华", "Vancouver, British Columbia, Canada"},
        {"紐約", "New York, United States of America"},
        {"多倫多", "Toronto, Ontario, Canada"},
        {"倫敦", "London, England, United Kingdom"},
        {"首爾", "Seoul, Republic of Korea"},
        {"東京", "Tokyo, Japan"},
        {"吉隆坡", "Kuala Lumpur, Malaysia"},
        {"馬祖", "Nangan, Lienchiang County, Taiwan"},
        {"南竿", "Nangan, Lienchiang County, Taiwan"},
        {"Matsu", "Nangan, Lienchiang County, Taiwan"},
        {"三重", "Sanchong District, New Taipei, Taiwan"},
        {"新北市", "Banqiao District, Taipei, Taiwan"},
        {"觀塘", "Kwun Tong, Hong Kong S.A.R"},
        {"观塘", "Kwun Tong, Hong Kong S.A.R"},
        {"尖沙咀", "Yau Tsim Mong, Hong Kong S.A.R"},
    };
    for (const auto& c : cases) {
        const TPlaceChoice choice = ChoosePlace(c.Name, g);
        ASSERT_NE(choice.Place, nullptr) << c.Name;
        EXPECT_EQ(PlaceLabel(*choice.Place), c.Label) << c.Name;
    }
}

// A part of a name is never taken for a town, even when one town alone fits:
// the derivation lists what it might have meant instead.
TEST(ChoosePlace, APartOfANameIsNotTakenForATown)
{
    const auto& g = Gazetteer();
    const TPlaceChoice nangan = ChoosePlace("Nangan", g);
    ASSERT_NE(nangan.Place, nullptr);
    EXPECT_EQ(nangan.Place->CountryCode, "TW");

    const TPlaceChoice part = ChoosePlace("Nanganga, Mtw", g);  // fits one town, in Tanzania
    EXPECT_EQ(part.Place, nullptr);
    ASSERT_EQ(part.Candidates.size(), 1u);
    EXPECT_EQ(g[part.Candidates[0]].CountryCode, "TZ");

    TClockEntry e;
    e.Date = {1990, 1, 1};
    e.Clock = {12, 0};
    e.Place = "Nanganga, Mtw";
    const auto r = DeriveBirthTime(e);
    ASSERT_TRUE(std::holds_alternative<TBirthTimeError>(r));
    const TBirthTimeError& err = std::get<TBirthTimeError>(r);
    EXPECT_EQ(err.Fault, BirthTimeFault::PlaceAmbiguous);
    EXPECT_NE(err.Message.find("did you mean Nanganga, Mtwara, Tanzania?"), std::string::npos) << err.Message;

    // The full name, or the label the list offers, is taken.
    e.Place = "Nanganga, Mtwara, Tanzania";
    ASSERT_TRUE(std::holds_alternative<TBirthTime>(DeriveBirthTime(e)));
    e.Place = "馬祖";
    const auto matsu = DeriveBirthTime(e);
    ASSERT_TRUE(std::holds_alternative<TBirthTime>(matsu));
    EXPECT_EQ(std::get<TBirthTime>(matsu).PlaceName, "南竿");
    EXPECT_EQ(std::get<TBirthTime>(matsu).Zone, "Asia/Taipei");
}

}  // namespace
}  // namespace ziwei
