// The words shell completion offers for ziwei-cli, taken from the program's
// own declared subcommands and options, so that the completion script made
// from them at build time names exactly what this build accepts.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace ziwei::cli {

// One line per fact, each a key followed by words, blank-separated:
//   commands - SUB...                  the subcommands
//   commands SUB NESTED...             the subcommands of a subcommand; a
//                                      nested one is named SUB/NESTED below
//   options - OPTION...                the options before a subcommand
//   options SUB OPTION...              the options of a subcommand
//   arguments SUB OPTION...            its options that take a value
//   files SUB OPTION...                its options whose value is a file name
//   values SUB OPTION WORD...          the words an option takes (one line each)
std::string CompletionWords(const CLI::App& app);

}  // namespace ziwei::cli
