// The render plugin: draws a chart for ziwei-cli without a display, on Qt's
// offscreen platform.
#include <QGuiApplication>
#include <QtGlobal>

#include <exception>

#include "render/chart_export.h"
#include "render/chart_layout.h"
#include "render/font_coverage.h"
#include "render/render_plugin.h"

namespace {

// Qt's own notes (a missing runtime folder and the like) would break the
// command line's promise of one line per failure on standard error; the
// outcome of the call is reported through its result instead.
void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ziwei_render_chart_v5(const ziwei::TRenderCall* call)
{
    using namespace ziwei;
    const QtMessageHandler previous = qInstallMessageHandler(DropQtMessages);
    int result = 1;
    try {
        // The application object exists only for this drawing; its fonts
        // come from the system's font configuration.
        static char program[] = "ziwei-cli";
        static char platformOption[] = "-platform";
        static char offscreen[] = "offscreen";
        char* argv[] = {program, platformOption, offscreen, nullptr};
        int argc = 3;
        const QGuiApplication app(argc, argv);
        TChartPicture picture = LayOutChart(*call->Chart, *call->Req, *call->Texts,
                                            {.CentreLines = *call->CentreLines, .Script = call->Script});
        picture.Selection = SelectPalace(*call->Chart, *call->Req, call->Selected);
        if (const QString uncovered = UncoveredCharacters(picture); !uncovered.isEmpty())
            *call->Warning = MissingGlyphsWarning(uncovered, "the picture");
        const TImageFormat format = call->Format == RenderSvg   ? TImageFormat::Svg
                                    : call->Format == RenderPdf ? TImageFormat::Pdf
                                                                : TImageFormat::Png;
        const QByteArray bytes = ChartImageBytes(picture, *call->Req, format, call->Dpi);
        if (bytes.isEmpty()) {
            *call->Error = "the picture could not be drawn";
        } else {
            call->Bytes->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            result = 0;
        }
    } catch (const std::exception& e) {
        *call->Error = e.what();
    }
    qInstallMessageHandler(previous);
    return result;
}
