/*
 * Binds the options that describe a birth, and those for a partner's birth, to variables the
 * caller owns. Nothing is read or checked here: CLI11 fills the variables during a later parse, so
 * they must outlive the parser's last parse, while the BirthOptionValues that refers to them may
 * go once the call returns.
 */
#include "cli/birth_options.h"

#include <CLI/CLI.hpp>

namespace ziwei::cli {

void AddBirthOptions(CLI::App& app, const BirthOptionValues& v)
{
    app.add_option("--birth", v.Birth, "birth date Y-M-D (Gregorian; lunar with --lunar)")->type_name("DATE");
    // Without disable_flag_override, CLI11 would accept --lunar=false and clear the flag; with it,
    // that is a parse error.
    app.add_flag("--lunar", v.Lunar, "the birth date is lunar (the year is the lunar year number)")
        ->disable_flag_override();
    app.add_flag("--leap", v.Leap, "the lunar birth month is the leap month")->disable_flag_override();
    app.add_option("--hour", v.Hour, "birth hour: a period 早子/子, 丑 .. 亥, 夜子 (with or without 時) or HH:MM")
        ->type_name("HOUR");
    // Kept as text: the range 1 to 13 is not enforced here, so 14 is stored as typed.
    app.add_option("--hour-item", v.HourItem,
                   "birth hour as the period's number: 1 early 子, 2 丑 .. 12 亥, 13 late 子")
        ->type_name("N");
    app.add_option("--gender", v.Gender, "male or female (m, f, 男, 女)")->type_name("GENDER");
}

// The names differ from those of AddBirthOptions because CLI11 throws when one parser declares a
// name twice.
void AddPartnerBirthOptions(CLI::App& app, const BirthOptionValues& v)
{
    app.add_option("--with-birth", v.Birth,
                   "a partner's birth date, as --birth: the partner's year-stem transformations are laid over the "
                   "chart (合盤)")
        ->type_name("DATE");
    app.add_flag("--with-lunar", v.Lunar, "the partner's birth date is lunar")->disable_flag_override();
    app.add_flag("--with-leap", v.Leap, "the partner's lunar birth month is the leap month")->disable_flag_override();
    app.add_option("--with-hour", v.Hour, "the partner's birth hour, as --hour")->type_name("HOUR");
    app.add_option("--with-hour-item", v.HourItem, "the partner's birth hour, as --hour-item")->type_name("N");
    app.add_option("--with-gender", v.Gender, "the partner's gender, as --gender")->type_name("GENDER");
}

}  // namespace ziwei::cli
