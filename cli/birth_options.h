// The options that give a birth as entered: its date, its hour as a period
// name or number, and the gender. `ziwei-cli chart` and `people add|edit`
// declare them alike.
#pragma once

#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

// Where the typed values of the birth options go.
struct BirthOptionValues {
    std::string& Birth;
    bool& Lunar;
    bool& Leap;
    std::string& Hour;
    std::string& HourItem;
    std::string& Gender;
};

// Declares --birth, --lunar, --leap, --hour, --hour-item and --gender on `app`.
void AddBirthOptions(CLI::App& app, const BirthOptionValues& v);

// Declares the same options for a partner's birth (合盤): --with-birth,
// --with-lunar, --with-leap, --with-hour, --with-hour-item and --with-gender.
void AddPartnerBirthOptions(CLI::App& app, const BirthOptionValues& v);

}  // namespace ziwei::cli
