#ifndef SLOTINSPECTOR_H
#define SLOTINSPECTOR_H

#include "actions/glyphs/slotsource.h"

#include <QFile>
#include <QStringList>

// What the glyphs of one slot hold together: how many are empty, and the
// box that holds all their ink. The margins between that box and the cell
// show how far a font is shifted.
struct SlotReport
{
    SlotSource source;
    int glyphs = 0;
    int missing = 0; // glyphs the file ends before: the last ones of the slot
    qint64 fileSize = 0;
    int empty = 0;          // glyphs without any ink, of those that are there
    QStringList firstEmpty; // labels of the first few empty glyphs
    bool hasInk = false;
    int left = 0, top = 0, right = 0, bottom = 0; // ink box, inclusive, in cell pixels

    int marginLeft() const { return left; }
    int marginTop() const { return top; }
    int marginRight() const { return source.layout().width - 1 - right; }
    int marginBottom() const { return source.layout().height - 1 - bottom; }
    int present() const { return glyphs - missing; }
    // A font file larger than any font of its cell: most likely another
    // slot's file (see GlyphLayout::largestFontFile).
    bool oversized() const { return source.fontFile && fileSize > source.layout().largestFontFile(); }
    // Where the file ends when it ends inside or before the slot, e.g.
    // "file ends at 0xf4243, inside slot 2 (c32.DZK): 704 glyphs missing";
    // empty when the slot is whole.
    QString missingText() const;
};

// Reads one slot and reports on it, in chunks of 64 KiB: memory does not grow
// with the slot. Glyphs past the end of the file are counted as missing, and
// a glyph the file ends inside counts as missing too. Returns
// false, with the file and the system's reason in `error`, when the file
// cannot be read. An inspector reuses its one chunk buffer for every slot,
// and its open file for the slots of one file.
class SlotInspector
{
public:
    bool inspect(const SlotSource &source, SlotReport *report, QString *error);

private:
    QByteArray m_buffer;
    QFile m_file;
    qint64 m_size = 0; // of m_file, when it was opened
};

// Completes a report filled by measureSlot() from the slot's bytes, read
// before: the glyphs that are there, in order from the slot's first.
void inspectBytes(const QByteArray &bytes, SlotReport *report);

// The report in one line, as inspect prints it after the path and the
// viewer shows it: "slot 0 (c16.DZK), 16x16, 8178 glyphs, 12 empty (...);
// ink x 0-15, y 1-15; margins left 0, right 0, top 1, bottom 0".
QString slotSummary(const SlotReport &report);

// Only the slot's glyph count and where its file ends (`glyphs`, `fileSize`,
// `missing`), without reading a glyph.
bool measureSlot(const SlotSource &source, SlotReport *report, QString *error);

#endif // SLOTINSPECTOR_H
