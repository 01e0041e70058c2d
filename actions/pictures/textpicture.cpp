/*
 * Lays out lines of glyphs in wrapped rows, and draws them. A line is first reduced to a
 * LineShape, from which textPictureSize() computes the picture's size without touching a glyph's
 * pixels. textPicture() takes its size from there and then repeats the same steps with the same
 * label height, row starts and gap. The two must change together, or glyphs land outside the
 * picture or leave it partly empty.
 */
#include "actions/pictures/textpicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

// Labels need fonts, which only an application with a GUI can reach.
int labelHeight(bool labels)
{
    // With a plain QCoreApplication, or none, labels take no height; a height of 0 also keeps the
    // callers from using font metrics or drawing text.
    if (!labels || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    return QFontMetrics(QGuiApplication::font()).height() + 4;
}

// The first glyph of each row: glyphs go into a row while it stays within
// pictureRowPixels, and every row holds at least one.
QVector<int> rowStarts(const QVector<int> &widths, int scale)
{
    // Starts with 0 even when there are no glyphs, so an empty line still takes one row.
    QVector<int> starts { 0 };
    qint64 x = 0;
    for (int g = 0; g < widths.size(); ++g) {
        const qint64 width = qint64(widths.at(g)) * scale;
        // Glyphs 16 wide at scale 4 take 64 pixels, so 32 fill a row and the next rows start at 32
        // and 64. The test for x > 0 lets a glyph wider than the limit stay in a row of its own
        // instead of leaving an empty row before it.
        if (x > 0 && x + width > pictureRowPixels) {
            starts << g;
            x = 0;
        }
        x += width;
    }
    return starts;
}

} // namespace

int glyphsPerPictureRow(const GlyphLayout &layout, int scale)
{
    // Agrees with rowStarts() for glyphs of equal width. The cell's width and the scale must not
    // be 0.
    return qMax(1, pictureRowPixels / (layout.width * scale));
}

LineShape lineShape(const SlotSource &source, int glyphCount)
{
    return { source.fontName(), source.layout().height, QVector<int>(glyphCount, source.layout().width) };
}

LineShape lineShape(const GlyphLine &line)
{
    LineShape shape { line.name(), line.source.layout().height, {} };
    for (const Glyph &glyph : line.glyphs)
        shape.widths << glyph.layout->width;
    return shape;
}

QSize textPictureSize(const QVector<SlotSource> &sources, int glyphCount, int scale, bool labels)
{
    QVector<LineShape> lines;
    for (const SlotSource &source : sources)
        lines << lineShape(source, glyphCount);
    return textPictureSize(lines, scale, labels);
}

QSize textPictureSize(const QVector<LineShape> &lines, int scale, bool labels)
{
    const int label = labelHeight(labels);
    // The gap is added after every line and taken off once after the loop, so it stands only
    // between lines.
    const qint64 gap = lines.size() > 1 ? 4 * scale : 0;
    qint64 width = 0, height = 0;
    for (const LineShape &line : lines) {
        const QVector<int> starts = rowStarts(line.widths, scale);
        for (int r = 0; r < starts.size(); ++r) {
            const int end = r + 1 < starts.size() ? starts.at(r + 1) : line.widths.size();
            qint64 row = 0;
            for (int g = starts.at(r); g < end; ++g)
                row += qint64(line.widths.at(g)) * scale;
            width = qMax(width, row);
        }
        height += label + qint64(starts.size()) * line.height * scale + gap;
        // A font name longer than its glyphs widens the picture, so that it is not cut off.
        if (label > 0)
            width = qMax(width, qint64(QFontMetrics(QGuiApplication::font()).horizontalAdvance(line.label)));
    }
    height -= gap;
    // Beyond what a QSize holds the picture is refused anyway.
    const auto clamp = [](qint64 side) { return int(qBound(qint64(1), side, qint64(INT_MAX))); };
    // No lines at all give 1 x 1, not an empty size.
    return QSize(clamp(width), clamp(height));
}

int firstLineHeight(const LineShape &line, int scale, bool labels)
{
    // Counts one row only, even where the line wraps into several.
    return labelHeight(labels) + line.height * scale;
}

QImage textPicture(const QVector<GlyphLine> &lines, int scale, bool labels)
{
    QVector<LineShape> shapes;
    for (const GlyphLine &line : lines)
        shapes << lineShape(line);
    const QSize size = textPictureSize(shapes, scale, labels);
    const int label = labelHeight(labels);
    const int gap = lines.size() > 1 ? 4 * scale : 0;

    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int y = 0;
    for (int l = 0; l < lines.size(); ++l) {
        const GlyphLine &line = lines.at(l);
        const int height = line.source.layout().height;
        if (label > 0) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, y, size.width(), label), Qt::AlignLeft | Qt::AlignVCenter, line.name());
            y += label;
        }
        const QVector<int> starts = rowStarts(shapes.at(l).widths, scale);
        // Starts at -1 because the first entry of `starts` is 0: glyph 0 itself moves on to row 0.
        int row = -1, x = 0;
        for (int g = 0; g < line.glyphs.size(); ++g) {
            if (row + 1 < starts.size() && starts.at(row + 1) == g) {
                ++row;
                x = 0;
            }
            const Glyph &glyph = line.glyphs.at(g);
            const GlyphLayout &layout = *glyph.layout;
            // Rows are spaced by the line's height, not the glyph's, as textPictureSize() counts
            // them.
            const int top = y + row * height * scale;
            for (int py = 0; py < layout.height; ++py) {
                for (int px = 0; px < layout.width; ++px) {
                    if (glyph.ink(px, py))
                        painter.fillRect(x + px * scale, top + py * scale, scale, scale, Qt::black);
                }
            }
            x += layout.width * scale;
        }
        y += starts.size() * height * scale + gap;
    }
    return picture;
}
