/*
 * Draws chosen glyphs of one slot again with the placement its whole plan gives them, and uses
 * that to find which font produced existing glyph bytes. The overload taking font names builds a
 * chain and settings and hands them to the one that plans and draws. For a search,
 * telltaleGlyphs() picks inked glyphs worth comparing, and fontThatDrew() redraws such indexes
 * with one candidate at a time and compares the bytes.
 */
#include "actions/render/glyphredraw.h"

#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphdrawer.h"
#include "actions/render/slotplan.h"

#include <algorithm>

// Every index is checked before planning, so a bad one fails with nothing drawn. A later drawing
// failure leaves the glyphs finished so far in the list, and `from` already filled.
bool redrawGlyphs(FontChain &chain, const RenderSettings &settings, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error, RedrawnFrom *from)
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
    if (from && !fonts.empty()) {
        *from = RedrawnFrom();
        from->file = fonts.front().fileLabel();
        FontSize size;
        QString unsized;
        // Failing to size the first font is no error here: the reason is dropped and the size
        // fields keep their defaults.
        if (plan.fontSize(0, &size, &unsized)) {
            from->pixels = size.pixels;
            from->strike = size.strike;
        }
    }

    // One drawer serves all the indexes, since it remembers the size FreeType is set to; it holds
    // references, so the fonts, plan and settings must outlive it.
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
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error, RedrawnFrom *from)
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
    return redrawGlyphs(chain, settings, group, slot, indexes, glyphs, error, from);
}

QVector<int> telltaleGlyphs(const GlyphLayout &layout, const QByteArray &bits, int present)
{
    // Spread over the slot's most common characters: the first level of
    // GB2312 (areas 0xB0-0xD7), or letters and digits.
    QVector<int> places;
    if (layout.charset == GlyphLayout::Gb2312) {
        // Areas hold 94 characters and count from 0xA1, so 15 * 94 = 1410 starts area 0xB0; 1410 +
        // 3000 = 4410 lies in area 0xCF.
        for (int index : { 15 * 94, 15 * 94 + 500, 15 * 94 + 2000, 15 * 94 + 3000 })
            places << index;
    } else {
        for (char32_t code : { U'H', U'g', U'5', U'W' })
            places << int(code) - layout.first();
    }
    QVector<int> telltale;
    const int size = layout.bytesPerGlyph();
    for (int index : qAsConst(places)) {
        // Widened so that the product cannot overflow; once it passes, the offset below fits too.
        if (index < 0 || index >= present || qint64(index + 1) * size > bits.size())
            continue;
        const QByteArray glyph = bits.mid(index * size, size);
        if (glyph.count('\0') != glyph.size())
            telltale << index;
    }
    return telltale;
}

QString fontThatDrew(const QStringList &candidates, const FontGroup &group, int slot, const QVector<int> &indexes,
                     const QByteArray &bits)
{
    // Without this, all_of() on an empty list would accept the first candidate that could be
    // planned.
    if (indexes.isEmpty())
        return QString();
    const int size = glyphLayout(group, slot).bytesPerGlyph();
    for (const QString &font : candidates) {
        QVector<RedrawnGlyph> glyphs;
        QString error;
        // Each candidate is a chain of its own, so no fallback font can supply a glyph for it.
        if (!redrawGlyphs(QStringList { font }, 0, QPoint(), group, slot, indexes, &glyphs, &error))
            continue;
        const bool same = std::all_of(glyphs.begin(), glyphs.end(), [&](const RedrawnGlyph &glyph) {
            return glyph.drawn && glyph.bits == bits.mid(glyph.index * size, size);
        });
        if (same)
            return font;
    }
    return QString();
}
