#include "actions/pictures/glyphpicture.h"

#include <QPainter>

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
    QByteArray bits(layout.bytesPerGlyph(), '\0');
    if (image.isNull())
        return bits;
    // Laid over white first: what the picture looks like, whatever its format.
    QImage cell(layout.width, layout.height, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter painter(&cell);
        if (image.size() == cell.size()) {
            painter.drawImage(0, 0, image);
        } else {
            const QImage scaled = image.scaled(cell.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
