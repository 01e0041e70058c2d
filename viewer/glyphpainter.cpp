#include "viewer/glyphpainter.h"

#include <QPainter>

void paintGlyphBits(QPainter *painter, const GlyphLayout &layout, const QByteArray &bits, const QPoint &corner,
                    int scale, const QColor &ink)
{
    if (bits.size() < layout.bytesPerGlyph())
        return;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            if (layout.ink(bits.constData(), x, y))
                painter->fillRect(corner.x() + x * scale, corner.y() + y * scale, scale, scale, ink);
        }
    }
}
