// ziwei-cli starts with the C and C++ run-time libraries alone: the libraries
// that only some commands need are linked in, or opened by the commands that
// use them, since every shared library loaded costs every run its loading.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli_process.h"

using ziwei::testing::Lines;
using ziwei::testing::ProcessResult;
using ziwei::testing::RunProcess;

namespace {

using Args = std::vector<std::string>;

// The shared libraries a run of ziwei-cli loads, by the names they are asked
// for, as the dynamic loader reports them.
std::set<std::string> LoadedLibraries(const Args& args)
{
    Args command{"LD_DEBUG=files", ZIWEI_CLI_PATH};
    command.insert(command.end(), args.begin(), args.end());
    const ProcessResult r = RunProcess("/usr/bin/env", command);
    EXPECT_EQ(r.Status, 0) << r.Err;
    // Lines such as "   1234:\tfile=libm.so.6 [0];  needed by ziwei-cli [0]".
    std::set<std::string> loaded;
    for (const std::string& line : Lines(r.Err)) {
        const std::size_t at = line.find("\tfile=");
        if (at == std::string::npos) continue;
        const std::size_t name = at + 6;
        loaded.insert(line.substr(name, line.find(' ', name) - name));
    }
    return loaded;
}

// Loaded by every C++ program, or by the sanitizers' builds.
bool IsRunTimeLibrary(const std::string& name)
{
    for (const char* prefix : {"libstdc++.so.", "libm.so.", "libgcc_s.so.", "libc.so.", "libasan.so.", "libubsan.so."})
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

TEST(Startup, OnlyTheRunTimeLibrariesLoadUntilACommandNeedsMore)
{
    const Args chart{"chart", "--birth", "1984-2-2", "--hour", "辰", "--gender", "f"};
    for (const Args& args : {Args{"--version"}, Args{"date", "2023-03-22"}, chart}) {
        SCOPED_TRACE(args[0]);
        const std::set<std::string> loaded = LoadedLibraries(args);
        EXPECT_TRUE(loaded.contains("libc.so.6"));  // the loader's report was read
        for (const std::string& library : loaded) EXPECT_TRUE(IsRunTimeLibrary(library)) << library;
    }
    // A Simplified chart opens OpenCC for its conversion.
    Args simplified = chart;
    simplified.insert(simplified.end(), {"--script", "simplified"});
    EXPECT_TRUE(LoadedLibraries(simplified).contains("libopencc.so.1.1"));
}
