#ifndef SLOTGLYPHS_H
#define SLOTGLYPHS_H

#include "actions/glyphs/slotsource.h"

#include <QByteArray>

// What one slot holds: where it is (its source), the bytes of every glyph
// of the slot, and how many of them, from the first, the file has (those
// past its end are zero here). A slot read from its file, or held with its
// edits; a value, cheap to copy (the bytes are shared).
class SlotGlyphs
{
public:
    SlotGlyphs() = default;
    // `present` is kept to 0 .. the slot's glyph count.
    SlotGlyphs(const SlotSource &source, const QByteArray &bytes, int present);

    const SlotSource &source() const { return m_source; }
    const GlyphLayout &layout() const { return m_source.layout(); }
    QString fontName() const { return m_source.fontName(); }
    int width() const { return layout().width; }
    int height() const { return layout().height; }
    int count() const { return layout().glyphs(); }
    int present() const { return m_present; }
    const QByteArray &bytes() const { return m_bytes; }
    // The bits of glyph `index` (see GlyphLayout), 0 .. count() - 1.
    const char *glyph(int index) const { return m_bytes.constData() + layout().glyphOffset(index); }
    // The box of the ink of glyph `index`.
    GlyphInkBox inkBox(int index) const { return layout().inkBox(glyph(index)); }

private:
    SlotSource m_source;
    QByteArray m_bytes;
    int m_present = 0;
};

#endif // SLOTGLYPHS_H
