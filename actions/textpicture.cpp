/*
 * Measures all lines first, then paints them top to bottom into an image of that size. Both passes
 * must add the same label height, line height and gap, or lines would overlap or be cut off. Line
 * heights come from the source's layout, widths from the glyphs themselves.
 */
#include "textpicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

int lineWidth(const GlyphLine &line)
{
    int width = 0;
    for (const Glyph &glyph : line.glyphs)
        width += glyph.width;
    return width;
}

} // namespace

QImage textPicture(const QVector<GlyphLine> &lines, int scale, bool labels)
{
    // Labels need fonts, which only an application with a GUI can reach.
    const bool withLabels = labels && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const int labelHeight = withLabels ? QFontMetrics(QGuiApplication::font()).height() + 4 : 0;
    const int gap = lines.size() > 1 ? 4 * scale : 0;
    int width = 0, height = 0;
    for (const GlyphLine &line : lines) {
        width = qMax(width, lineWidth(line) * scale);
        height += labelHeight + line.source.layout().height * scale + gap;
    }
    height -= gap;
    // A font name may be wider than the glyphs below it.
    if (withLabels) {
        for (const GlyphLine &line : lines)
            width = qMax(width, QFontMetrics(QGuiApplication::font()).horizontalAdvance(line.source.fontName()));
    }

    // No lines give 0 x 0, and a QImage of no size is null and cannot be painted on.
    QImage picture(qMax(width, 1), qMax(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int y = 0;
    for (const GlyphLine &line : lines) {
        if (withLabels) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, y, width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             line.source.fontName());
            y += labelHeight;
        }
        int x = 0;
        for (const Glyph &glyph : line.glyphs) {
            for (int row = 0; row < glyph.height; ++row) {
                for (int column = 0; column < glyph.width; ++column) {
                    if (glyph.ink(column, row))
                        painter.fillRect(x + column * scale, y + row * scale, scale, scale, Qt::black);
                }
            }
            x += glyph.width * scale;
        }
        y += line.source.layout().height * scale + gap;
    }
    return picture;
}
