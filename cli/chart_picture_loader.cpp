#include "cli/chart_picture_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "render/render_plugin.h"

namespace ziwei::cli {

namespace {

// Where the plugin may be: beside the program (the build tree) and in the
// program's library folder relative to its bin folder (an installation).
std::vector<std::filesystem::path> PluginCandidates()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = self.parent_path();
    return {dir / RenderPluginFile, (dir / ZIWEI_RENDER_DIR_FROM_BIN / RenderPluginFile).lexically_normal()};
}

// Opens the plugin once and keeps it for the life of the process: Qt's
// libraries, which it brings in, are not made to be unloaded while running.
TRenderEntry LoadEntry()
{
    std::string reasons;
    for (const std::filesystem::path& candidate : PluginCandidates()) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) continue;
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            reasons += std::string("; ") + (why != nullptr ? why : candidate.string());
            continue;
        }
        if (void* entry = ::dlsym(handle, RenderEntryName)) return reinterpret_cast<TRenderEntry>(entry);
        reasons += "; " + candidate.string() + " has no " + RenderEntryName;
    }
    throw PictureError("cannot draw the chart: the render plugin " + std::string(RenderPluginFile) +
                       " is not installed beside ziwei-cli or in its library folder" + reasons);
}

}  // namespace

std::string DrawChartPicture(OutputFormat format, int dpi, std::uint8_t selected, const TChartRequest& req,
                             const TChart& chart, const TChartTexts& texts, const std::vector<std::string>& centreLines,
                             TScript script)
{
    static const TRenderEntry entry = LoadEntry();
    std::string bytes, error, warning;
    const TRenderCall call{&chart,
                           &req,
                           &texts,
                           &centreLines,
                           format == OutputFormat::Svg   ? RenderSvg
                           : format == OutputFormat::Pdf ? RenderPdf
                                                         : RenderPng,
                           dpi,
                           selected,
                           script,
                           &bytes,
                           &error,
                           &warning};
    if (entry(&call) != 0) throw PictureError("cannot draw the chart: " + error);
    if (!warning.empty()) std::fputs(("ziwei-cli: warning: " + warning + "\n").c_str(), stderr);
    return bytes;
}

}  // namespace ziwei::cli
