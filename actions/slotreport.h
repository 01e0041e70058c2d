#ifndef SLOTREPORT_H
#define SLOTREPORT_H

#include "glyphs.h"

#include <QStringList>

// What the glyphs of one slot hold together: how many are empty, and the
// box that holds all their ink. The margins between that box and the cell
// show how far a font is shifted.
struct SlotReport
{
    SlotSource source;
    int glyphs = 0;
    int empty = 0;            // glyphs without any ink
    QStringList firstEmpty;   // labels of the first few empty glyphs
    bool hasInk = false;
    int left = 0, top = 0, right = 0, bottom = 0; // ink box, inclusive, in cell pixels

    int marginLeft() const { return left; }
    int marginTop() const { return top; }
    int marginRight() const { return source.layout().width - 1 - right; }
    int marginBottom() const { return source.layout().height - 1 - bottom; }
};

// Reads one slot and reports on it, in chunks of 64 KiB: memory does not grow
// with the slot. Bytes past the end of the file count as no ink. Returns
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
};

bool inspectSlot(const SlotSource &source, SlotReport *report, QString *error);

#endif // SLOTREPORT_H
