/*
 * Reads a whole slot into memory and measures its ink in a single pass over the glyphs. Each row
 * byte is ORed into one shared row of column bytes and flags its row, so the ink box comes from
 * those two summaries afterwards, not from a second look at the glyphs. On failure it returns
 * false with a message in `error`, and the report keeps only the source and the glyph count.
 */
#include "slotinspector.h"

#include "fileprobe.h"

#include <QVector>

namespace {

constexpr int emptyShown = 5;

} // namespace

bool inspectSlot(const SlotSource &source, SlotReport *report, QString *error)
{
    *report = SlotReport();
    report->source = source;
    const GlyphLayout &layout = source.layout();
    report->glyphs = layout.glyphs();

    if (fileKind(source.path) != FileKind::Regular) {
        *error = QStringLiteral("%1 is not a regular file").arg(source.path);
        return false;
    }
    QFile file(source.path);
    const int bytesPerGlyph = layout.bytesPerGlyph();
    // Filled with zeros, so glyphs past the end of a short file read as having no ink; only a
    // negative read is an error.
    QByteArray slot(report->glyphs * bytesPerGlyph, '\0');
    if (!file.open(QIODevice::ReadOnly) || !file.seek(source.offset)
        || file.read(slot.data(), slot.size()) < 0) {
        *error = QStringLiteral("%1: %2").arg(source.path, file.errorString());
        return false;
    }

    // Ink per row over all glyphs, and per column as the OR of every row.
    const int bytesPerRow = layout.bytesPerRow();
    QVector<bool> rowInk(layout.height, false);
    QByteArray columns(bytesPerRow, '\0');
    const char *bytes = slot.constData();
    for (int g = 0; g < report->glyphs; ++g) {
        bool ink = false;
        for (int y = 0; y < layout.height; ++y) {
            const char *row = bytes + qint64(g) * bytesPerGlyph + y * bytesPerRow;
            for (int b = 0; b < bytesPerRow; ++b) {
                if (row[b]) {
                    columns[b] = char(columns.at(b) | row[b]);
                    rowInk[y] = true;
                    ink = true;
                }
            }
        }
        if (!ink) {
            if (report->empty < emptyShown)
                report->firstEmpty << glyphLabel(layout, g);
            ++report->empty;
        }
    }

    report->hasInk = report->empty < report->glyphs;
    // Without ink the box stays at its zero defaults.
    if (report->hasInk) {
        report->top = int(rowInk.indexOf(true));
        report->bottom = int(rowInk.lastIndexOf(true));
        report->left = layout.width;
        report->right = -1;
        for (int x = 0; x < layout.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
            if ((uchar(columns.at(x / 8)) >> (7 - x % 8)) & 1) {
                report->left = qMin(report->left, x);
                report->right = x;
            }
        }
    }
    return true;
}
