/*
 * Pairs slot bytes with their source, clamping the count of glyphs present.
 */
#include "actions/glyphs/slotglyphs.h"

SlotGlyphs::SlotGlyphs(const SlotSource &source, const QByteArray &bytes, int present)
    : m_source(source),
      m_bytes(bytes),
      m_present(qBound(0, present, source.layout().glyphs()))
{
}
