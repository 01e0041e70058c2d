#ifndef GLYPHEDIT_H
#define GLYPHEDIT_H

#include "actions/glyphs/slotglyphs.h"

#include <QByteArray>
#include <QVector>

// Changes to glyphs, on their bits in the stored layout.

// Sets or clears the pixel (x, y) of one glyph's bits; outside the cell,
// nothing.
void setPixel(const GlyphLayout &layout, QByteArray *bits, int x, int y, bool ink);

// Moves one glyph's ink by whole pixels (x right, y down). Ink moved past
// the cell's edge is lost: the return value says whether any was.
bool moveGlyph(const GlyphLayout &layout, QByteArray *bits, int dx, int dy);

// Moves each of the first `glyphs` glyphs of a slot's bytes alike; the
// indices of those that lost ink at the edge.
QVector<int> moveSlot(const GlyphLayout &layout, QByteArray *bytes, int glyphs, int dx, int dy);

// The indices, below `glyphs`, where two slots' bytes differ. A glyph
// that one side does not have (past `presentA` or `presentB`) differs unless
// neither has it.
QVector<int> differingGlyphs(const GlyphLayout &layout, const QByteArray &a, int presentA, const QByteArray &b,
                             int presentB);
// The same for two slots of one layout (the first one's).
QVector<int> differingGlyphs(const SlotGlyphs &a, const SlotGlyphs &b);

#endif // GLYPHEDIT_H
