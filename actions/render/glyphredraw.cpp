#include "actions/render/glyphredraw.h"

#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphdrawer.h"
#include "actions/render/slotplan.h"

bool redrawGlyphs(FontChain &chain, const RenderSettings &settings, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error)
{
    glyphs->clear();
    const GlyphLayout &layout = glyphLayout(group, slot);
    for (int index : indexes) {
        if (index < 0 || index >= layout.glyphs()) {
            *error = QStringLiteral("%1 has no glyph %2").arg(group.slot(slot).fontName()).arg(index);
            return false;
        }
    }
    // The whole slot is planned, as for its font file: the sizes and the
    // baseline depend on every character the slot holds, not only these.
    const std::vector<ChainFont> &fonts = chain.fonts();
    SlotPlan plan(fonts, layout, group.slot(slot).fontName(), settings);
    if (!plan.make(error))
        return false;

    GlyphDrawer drawer(fonts, plan, settings);
    GlyphDrawing drawing;
    for (int index : indexes) {
        RedrawnGlyph glyph;
        glyph.index = index;
        glyph.bits = QByteArray(layout.bytesPerGlyph(), '\0');
        if (!drawer.draw(index, glyph.bits.data(), glyph.bits.size(), &drawing, error))
            return false;
        glyph.character = plan.character(index) != 0;
        glyph.drawn = drawing.origin.font >= 0;
        glyph.clipped = drawing.clipped;
        *glyphs << glyph;
    }
    return true;
}

bool redrawGlyphs(const QStringList &fonts, int pixels, const QPoint &shift, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error)
{
    FontChain chain;
    if (!chain.open(fonts, error))
        return false;
    RenderSettings settings;
    const QString name = group.slot(slot).fontName();
    if (pixels > 0)
        settings.sizes.insert(name, pixels);
    if (!shift.isNull())
        settings.shifts.insert(name, shift);
    return redrawGlyphs(chain, settings, group, slot, indexes, glyphs, error);
}
