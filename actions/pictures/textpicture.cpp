#include "actions/pictures/textpicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

// Labels need fonts, which only an application with a GUI can reach.
int labelHeight(bool labels)
{
    if (!labels || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    return QFontMetrics(QGuiApplication::font()).height() + 4;
}

int rowsOf(const GlyphLayout &layout, int scale, int glyphCount)
{
    const int perRow = glyphsPerPictureRow(layout, scale);
    return qMax(1, (glyphCount + perRow - 1) / perRow);
}

} // namespace

int glyphsPerPictureRow(const GlyphLayout &layout, int scale)
{
    return qMax(1, pictureRowPixels / (layout.width * scale));
}

QSize textPictureSize(const QVector<SlotSource> &sources, int glyphCount, int scale, bool labels)
{
    const int label = labelHeight(labels);
    const qint64 gap = sources.size() > 1 ? 4 * scale : 0;
    qint64 width = 0, height = 0;
    for (const SlotSource &source : sources) {
        const GlyphLayout &layout = source.layout();
        const int perRow = qMin(glyphsPerPictureRow(layout, scale), glyphCount);
        width = qMax(width, qint64(perRow) * layout.width * scale);
        height += label + qint64(rowsOf(layout, scale, glyphCount)) * layout.height * scale + gap;
        if (label > 0)
            width = qMax(width, qint64(QFontMetrics(QGuiApplication::font()).horizontalAdvance(source.fontName())));
    }
    height -= gap;
    // Beyond what a QSize holds the picture is refused anyway.
    const auto clamp = [](qint64 side) { return int(qBound(qint64(1), side, qint64(INT_MAX))); };
    return QSize(clamp(width), clamp(height));
}

QImage textPicture(const QVector<GlyphLine> &lines, int scale, bool labels)
{
    QVector<SlotSource> sources;
    for (const GlyphLine &line : lines)
        sources << line.source;
    const int glyphCount = lines.isEmpty() ? 0 : lines.first().glyphs.size();
    const QSize size = textPictureSize(sources, glyphCount, scale, labels);
    const int label = labelHeight(labels);
    const int gap = lines.size() > 1 ? 4 * scale : 0;

    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int y = 0;
    for (const GlyphLine &line : lines) {
        const GlyphLayout &layout = line.source.layout();
        if (label > 0) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, y, size.width(), label), Qt::AlignLeft | Qt::AlignVCenter,
                             line.source.fontName());
            y += label;
        }
        const int perRow = glyphsPerPictureRow(layout, scale);
        for (int g = 0; g < line.glyphs.size(); ++g) {
            const Glyph &glyph = line.glyphs.at(g);
            const int x = (g % perRow) * layout.width * scale;
            const int top = y + (g / perRow) * layout.height * scale;
            for (int row = 0; row < layout.height; ++row) {
                for (int column = 0; column < layout.width; ++column) {
                    if (glyph.ink(column, row))
                        painter.fillRect(x + column * scale, top + row * scale, scale, scale, Qt::black);
                }
            }
        }
        y += rowsOf(layout, scale, line.glyphs.size()) * layout.height * scale + gap;
    }
    return picture;
}
