/*
 * Paints a glyph's bits as filled squares, one for each ink pixel, either in a single colour or
 * coloured by comparison with a second copy. Both painters walk the layout's cell row by row and
 * ask GlyphLayout::ink() about each pixel. They keep no state, and paintComparedBits() takes its
 * colours from compareInkColour().
 */
#include "viewer/glyphpainter.h"

#include <QPainter>

void paintGlyphBits(QPainter *painter, const GlyphLayout &layout, const QByteArray &bits, const QPoint &corner,
                    int scale, const QColor &ink)
{
    // ink() is handed a bare pointer and cannot know where the bits end, so the length is checked
    // once here, before the loops.
    if (bits.size() < layout.bytesPerGlyph())
        return;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            // With corner (10, 20) and scale 4, the pixel x = 3, y = 2 fills the 4 × 4 square at
            // (22, 28).
            if (layout.ink(bits.constData(), x, y))
                painter->fillRect(corner.x() + x * scale, corner.y() + y * scale, scale, scale, ink);
        }
    }
}

// Black as any ink; blue and orange, told apart also by those who confuse
// red and green.
QColor compareInkColour(CompareInk ink)
{
    switch (ink) {
    case CompareInk::OnlyThisFile:
        return QColor(0, 100, 230);
    case CompareInk::OnlyCompared:
        return QColor(230, 110, 0);
    case CompareInk::Both:
        break;
    }
    return QColor(Qt::black);
}

void paintComparedBits(QPainter *painter, const GlyphLayout &layout, const QByteArray &thisFile,
                       const QByteArray &compared, CompareSide side, const QPoint &corner, int scale)
{
    if (thisFile.size() < layout.bytesPerGlyph() || compared.size() < layout.bytesPerGlyph())
        return;
    const QByteArray &shown = side == CompareSide::ThisFile ? thisFile : compared;
    const QByteArray &other = side == CompareSide::ThisFile ? compared : thisFile;
    const QColor both = compareInkColour(CompareInk::Both);
    const QColor alone = compareInkColour(side == CompareSide::ThisFile ? CompareInk::OnlyThisFile
                                                                        : CompareInk::OnlyCompared);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            if (layout.ink(shown.constData(), x, y)) {
                painter->fillRect(corner.x() + x * scale, corner.y() + y * scale, scale, scale,
                                  layout.ink(other.constData(), x, y) ? both : alone);
            }
        }
    }
}
