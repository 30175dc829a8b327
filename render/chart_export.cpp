#include "render/chart_export.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

#include "core/ascii.h"
#include "core/chart_types.h"

namespace ziwei {

namespace {

// The page in points and the chart's place on it: centred, at its own size.
QRectF ChartOnPage(const QSizeF& pagePoints)
{
    return QRectF((pagePoints.width() - ChartWidthPoints) / 2, (pagePoints.height() - ChartHeightPoints) / 2,
                  ChartWidthPoints, ChartHeightPoints);
}

QByteArray Png(const TChartPicture& picture, int dpi)
{
    const QSizeF page = ChartPageSize().size(QPageSize::Point);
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
        PaintChart(painter, picture,
                   QRectF(chart.topLeft() * pixelsPerPoint, chart.size() * pixelsPerPoint));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Svg(const TChartPicture& picture, const TChartRequest& req)
{
    const QSizeF page = ChartPageSize().size(QPageSize::Point);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(ChartTitle(req));
    svg.setDescription(QStringLiteral("Zi Wei Dou Shu chart"));
    // One user unit is one point; the page is sized in millimetres.
    svg.setResolution(72);
    svg.setSize(page.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), page));
    {
        QPainter painter(&svg);
        PaintChart(painter, picture, ChartOnPage(page));
    }
    return bytes;
}

QByteArray Pdf(const TChartPicture& picture, const TChartRequest& req)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(ChartTitle(req));
        pdf.setCreator(QStringLiteral("ziwei"));
        pdf.setPageSize(ChartPageSize());
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        PaintChartOnPage(pdf, picture);
    }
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

QString ChartTitle(const TChartRequest& req)
{
    const std::string_view caption = ChartTypeOf(req.IsDiPan ? PTypeEarth : req.PType).Caption;
    return QStringLiteral("紫微斗數 ") + QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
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
