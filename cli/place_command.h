// `ziwei-cli place NAME`: the towns a name finds, one JSON line each.
#pragma once

#include <string>

#include "cli/stdout_sink.h"

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

struct PlaceOptions {
    std::string Name;
};

void AddPlaceOptions(CLI::App& app, PlaceOptions& o);

// Writes every town that NAME finds, the exact matches alone when there are
// any, most populous first; UsageError when none fits.
void RunPlaceCommand(const PlaceOptions& o, StdoutSink& out);

}  // namespace ziwei::cli
