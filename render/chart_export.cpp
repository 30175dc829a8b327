#include "render/chart_export.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QRawFont>
#include <QSvgGenerator>

#include <cmath>
#include <unordered_map>

#include "core/ascii.h"
#include "core/chart_types.h"
#include "render/chart_fonts.h"
#include "render/chart_paint.h"

namespace ziwei {

namespace {

// The page in points and the chart's place on it: centred, at its own size.
QRectF ChartOnPage(const QSizeF& pagePoints)
{
    return QRectF((pagePoints.width() - ChartWidthPoints) / 2, (pagePoints.height() - ChartHeightPoints) / 2,
                  ChartWidthPoints, ChartHeightPoints);
}

// The page in points, from its exact size in millimetres.
QSizeF PagePoints() { return ChartPageSize().size(QPageSize::Millimeter) / 25.4 * 72.0; }

QByteArray Png(const TChartPicture& picture, int dpi)
{
    const QSizeF page = PagePoints();
    const double pixelsPerPoint = dpi / 72.0;
    QImage image(static_cast<int>(std::lround(page.width() * pixelsPerPoint)),
                 static_cast<int>(std::lround(page.height() * pixelsPerPoint)), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        const QRectF chart = ChartOnPage(page);
        PaintChart(painter, picture, QRectF(chart.topLeft() * pixelsPerPoint, chart.size() * pixelsPerPoint));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Svg(const TChartPicture& picture, const TChartRequest& req)
{
    const QSizeF page = PagePoints();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(ChartTitle(req, picture.Script));
    svg.setDescription(QStringLiteral("Zi Wei Dou Shu chart"));
    // One user unit is one point; the page is sized in millimetres.
    svg.setResolution(72);
    svg.setSize(page.toSize());  // whole points for the file's width and height
    svg.setViewBox(QRectF(QPointF(0, 0), page));
    {
        QPainter painter(&svg);
        PaintChart(painter, picture, ChartOnPage(page));
    }
    return bytes;
}

// The hexadecimal code <XXXX> at `at` as a number, or -1.
int HexCode(const QByteArray& bytes, qsizetype at)
{
    if (at + 6 > bytes.size() || bytes[at] != '<' || bytes[at + 5] != '>') return -1;
    bool ok = false;
    const int v = bytes.mid(at + 1, 4).toInt(&ok, 16);
    return ok ? v : -1;
}

constexpr char16_t FirstRadical = 0x2E80, LastRadical = 0x2FDF;

// The ideograph each CJK radical stands for in the chart's fonts: the one
// that the font draws with the same glyph (the Kangxi radicals also decompose
// to it; most of the radicals supplement do not).
const std::unordered_map<char16_t, char16_t>& RadicalIdeographs()
{
    static const std::unordered_map<char16_t, char16_t> table = [] {
        QString radicals, ideographs;
        for (char16_t c = FirstRadical; c <= LastRadical; ++c) radicals += QChar(c);
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c) ideographs += QChar(c);
        std::unordered_map<char16_t, char16_t> found;
        std::vector<QFont> faces = ChartFaces(TScript::Traditional);
        for (const QFont& face : ChartFaces(TScript::Simplified)) faces.push_back(face);
        for (const QFont& face : faces) {
            const QRawFont raw = QRawFont::fromFont(face);
            if (!raw.isValid()) continue;
            const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
            const QList<quint32> ideographGlyphs = raw.glyphIndexesForString(ideographs);
            std::unordered_map<quint32, char16_t> byGlyph;
            for (qsizetype i = 0; i < ideographGlyphs.size(); ++i)
                if (ideographGlyphs[i] != 0) byGlyph.emplace(ideographGlyphs[i], static_cast<char16_t>(0x4E00 + i));
            for (qsizetype i = 0; i < radicalGlyphs.size(); ++i)
                if (const auto at = byGlyph.find(radicalGlyphs[i]); radicalGlyphs[i] != 0 && at != byGlyph.end())
                    found.emplace(static_cast<char16_t>(FirstRadical + i), at->second);
        }
        for (char16_t c = FirstRadical; c <= LastRadical; ++c)
            if (const QString d = QChar(c).decomposition(); d.size() == 1) found.emplace(c, d.at(0).unicode());
        return found;
    }();
    return table;
}

// Rewrites the destination code <XXXX> at `at` when it is a CJK radical that
// stands for an ideograph.
void UseIdeographAt(QByteArray& bytes, qsizetype at)
{
    const int v = HexCode(bytes, at);
    if (v < FirstRadical || v > LastRadical) return;
    const auto ideograph = RadicalIdeographs().find(static_cast<char16_t>(v));
    if (ideograph == RadicalIdeographs().end()) return;
    bytes.replace(at + 1, 4, QByteArray::number(ideograph->second, 16).toUpper().rightJustified(4, '0'));
}

// Qt's PDF writer names each glyph in a font's text map by the first code
// point that the font maps to that glyph, and CJK fonts map the Kangxi
// radicals (U+2F00..) and a few of the radicals supplement to the glyphs of
// the ideographs: 大 would be copied and searched for as U+2F24 "⼤". This
// rewrites those destinations of every text map to the ideograph, code for
// code in place, so that no length or offset in the file changes.
void UseIdeographsInTextMaps(QByteArray& pdf)
{
    for (const auto& [begin, end] : {std::pair{QByteArrayLiteral("beginbfrange"), QByteArrayLiteral("endbfrange")},
                                     std::pair{QByteArrayLiteral("beginbfchar"), QByteArrayLiteral("endbfchar")}}) {
        const bool ranges = begin == "beginbfrange";
        for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from)) {
            const qsizetype stop = pdf.indexOf(end, from);
            if (stop < 0) return;
            qsizetype line = pdf.indexOf('\n', from) + 1;
            while (line > 0 && line < stop) {
                const qsizetype next = std::min(pdf.indexOf('\n', line) + 1, stop);
                // A range line is "<lo> <hi> [<dst> ...]" or "<lo> <hi> <dst>"; a
                // char line is "<src> <dst>". Only destinations are rewritten, and
                // a single destination only where it maps one code.
                if (ranges) {
                    const qsizetype bracket = pdf.indexOf('[', line);
                    if (bracket >= 0 && bracket < next) {
                        for (qsizetype at = pdf.indexOf('<', bracket); at >= 0 && at < next;
                             at = pdf.indexOf('<', at + 1))
                            UseIdeographAt(pdf, at);
                    } else if (HexCode(pdf, line) >= 0 && HexCode(pdf, line) == HexCode(pdf, line + 7)) {
                        UseIdeographAt(pdf, line + 14);
                    }
                } else if (HexCode(pdf, line) >= 0) {
                    UseIdeographAt(pdf, line + 7);
                }
                line = next == stop ? 0 : next;
            }
            from = stop;
        }
    }
}

QByteArray Pdf(const TChartPicture& picture, const TChartRequest& req)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(ChartTitle(req, picture.Script));
        pdf.setCreator(QStringLiteral("ziwei"));
        pdf.setPageSize(ChartPageSize());
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        PaintChartOnPage(pdf, picture);
    }
    UseIdeographsInTextMaps(bytes);
    return bytes;
}

}  // namespace

std::optional<TImageFormat> ImageFormatOfFile(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
    const std::string_view ext = fileName.substr(dot);
    if (EqualsIgnoringCase(ext, ".png")) return TImageFormat::Png;
    if (EqualsIgnoringCase(ext, ".svg")) return TImageFormat::Svg;
    if (EqualsIgnoringCase(ext, ".pdf")) return TImageFormat::Pdf;
    return std::nullopt;
}

QPageSize ChartPageSize() { return QPageSize(QPageSize::A4); }

QString ChartTitle(const TChartRequest& req, TScript script)
{
    const std::string title = InScript("紫微斗數 " + std::string(ChartTypeOf(req).Caption), script);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

QByteArray ChartImageBytes(const TChartPicture& picture, const TChartRequest& req, TImageFormat format, int dpi)
{
    switch (format) {
    case TImageFormat::Png: return Png(picture, dpi);
    case TImageFormat::Svg: return Svg(picture, req);
    case TImageFormat::Pdf: return Pdf(picture, req);
    }
    return {};
}

void PaintChartOnPage(QPagedPaintDevice& device, const TChartPicture& picture)
{
    QPainter painter(&device);
    // The painter's coordinates are device pixels of the printable area.
    const QRectF area(0, 0, device.width(), device.height());
    const double pixelsPerPoint = device.logicalDpiX() / 72.0;
    const QSizeF chart(ChartWidthPoints * pixelsPerPoint, ChartHeightPoints * pixelsPerPoint);
    // At its own size when the area holds it, else shrunk to fit.
    const double shrink = std::min({1.0, area.width() / chart.width(), area.height() / chart.height()});
    const QSizeF size = chart * shrink;
    PaintChart(painter, picture,
               QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                      size.height()));
}

}  // namespace ziwei
