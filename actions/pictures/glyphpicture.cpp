#include "actions/pictures/glyphpicture.h"

#include <QColor>
#include <QImageReader>
#include <QPainter>

namespace {

// A picture of more pixels than this is sampled down before it is scaled
// smoothly: scaling reads every pixel, and may first copy the whole picture
// into another format.
constexpr qint64 smoothPixels = qint64(1024) * 1024;
// What a picture may take decoded whole: in one step, and as a last resort.
constexpr qint64 wholeBytes = qint64(4) << 20;
constexpr qint64 largestWholeBytes = qint64(64) << 20;
// A picture is read, or sampled down, to this many times its size in the
// cell, each way: enough for the smooth scaling after to average well.
constexpr int readingFactor = 4;

// The size `picture` takes in the cell, keeping its proportions, as
// QImage::scaled() computes it.
QSize fittedSize(const QSize &picture, const QSize &cell)
{
    return picture.scaled(cell, Qt::KeepAspectRatio);
}

// The size a picture is worked on at: itself, or four times its size in
// the cell when it is larger than that.
QSize workingSize(const QSize &picture, const QSize &cell)
{
    const QSize bound = fittedSize(picture, cell) * readingFactor;
    if (picture.width() <= bound.width() && picture.height() <= bound.height())
        return picture;
    return picture.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// `image` sampled down to `target`, laid over white: each pixel the mean of
// 4 × 4 pixels spread over its part of the picture. Only those are read, so
// the work depends on `target` alone.
QImage sampledDown(const QImage &image, const QSize &target)
{
    constexpr int samples = 4;
    QImage out(target, QImage::Format_RGB32);
    const qint64 width = image.width(), height = image.height();
    const qint64 across = qint64(target.width()) * samples * 2, down = qint64(target.height()) * samples * 2;
    for (int y = 0; y < target.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            int red = 0, green = 0, blue = 0;
            for (int j = 0; j < samples; ++j) {
                const int sy = int(((qint64(y) * samples + j) * 2 + 1) * height / down);
                for (int i = 0; i < samples; ++i) {
                    const int sx = int(((qint64(x) * samples + i) * 2 + 1) * width / across);
                    // Unpremultiplied, whatever the format; then over white.
                    const QColor colour = image.pixelColor(sx, sy);
                    const int alpha = colour.alpha(), white = 255 * (255 - alpha);
                    red += colour.red() * alpha + white;
                    green += colour.green() * alpha + white;
                    blue += colour.blue() * alpha + white;
                }
            }
            constexpr int whole = 255 * samples * samples;
            line[x] = qRgb((red + whole / 2) / whole, (green + whole / 2) / whole, (blue + whole / 2) / whole);
        }
    }
    return out;
}

// The glyph from `image`, which is a picture of `picture`'s size or that
// picture made smaller.
QByteArray glyphFromPicture(const GlyphLayout &layout, const QImage &image, const QSize &picture)
{
    QByteArray bits(layout.bytesPerGlyph(), '\0');
    if (image.isNull())
        return bits;
    // Laid over white first: what the picture looks like, whatever its format.
    QImage cell(layout.width, layout.height, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter painter(&cell);
        if (picture == cell.size()) {
            painter.drawImage(0, 0, image);
        } else {
            const QImage working = image.size() != workingSize(picture, cell.size())
                            && qint64(image.width()) * image.height() > smoothPixels
                    ? sampledDown(image, workingSize(picture, cell.size()))
                    : image;
            const QImage scaled = working.scaled(fittedSize(picture, cell.size()), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
            painter.drawImage((cell.width() - scaled.width()) / 2, (cell.height() - scaled.height()) / 2, scaled);
        }
    }
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            if (qGray(cell.pixel(x, y)) < 128)
                layout.setInk(bits.data(), x, y);
        }
    }
    return bits;
}

} // namespace

QImage glyphImage(const GlyphLayout &layout, const QByteArray &bits)
{
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (bits.size() < layout.bytesPerGlyph())
        return image;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            if (layout.ink(bits.constData(), x, y))
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

QByteArray glyphFromImage(const GlyphLayout &layout, const QImage &image)
{
    return glyphFromPicture(layout, image, image.size());
}

GlyphPicture readGlyphPicture(const GlyphLayout &layout, QIODevice *device)
{
    GlyphPicture picture;
    QImageReader reader(device);
    picture.size = reader.size();
    if (!picture.size.isValid()) {
        // Not a picture, or one whose size its format does not tell before
        // it is decoded: either way, not decoded blind.
        picture.reason = reader.canRead() ? QStringLiteral("its size cannot be told before it is decoded")
                                          : reader.errorString();
        picture.size = QSize();
        return picture;
    }
    const qint64 pixels = qint64(picture.size.width()) * picture.size.height();
    const QImage::Format format = reader.imageFormat();
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 whole = pixels * depth / 8;
    const QSize cell(layout.width, layout.height), working = workingSize(picture.size, cell);
    // Decoded a few rows at a time by the reader itself, into the working
    // size: its colour formats only (grey it decodes whole first).
    const bool scaledRead = working != picture.size && reader.supportsOption(QImageIOHandler::ScaledSize)
            && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                || format == QImage::Format_ARGB32_Premultiplied);
    if (pixels > maxPicturePixels || (whole > largestWholeBytes && !scaledRead)) {
        picture.outcome = GlyphPicture::TooLarge;
        return picture;
    }
    if (whole > wholeBytes && scaledRead)
        reader.setScaledSize(working);
    const QImage image = reader.read();
    if (image.isNull()) {
        picture.reason = reader.errorString();
        return picture;
    }
    picture.outcome = GlyphPicture::Read;
    picture.bits = glyphFromPicture(layout, image, picture.size);
    return picture;
}
