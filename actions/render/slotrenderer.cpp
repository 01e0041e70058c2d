/*
 * Renders one slot as a complete font file, streamed to a device in blocks, and reports what
 * became of its characters. A SlotPlan settles sizes and the baseline for the whole slot before
 * any byte is written. A GlyphDrawer then draws index after index into one reused cell buffer, and
 * each result feeds the report, the glyph's source record and the pending block. An error after
 * that can leave part of the file in the device and the report half filled.
 */
#include "actions/render/slotrenderer.h"

#include "actions/files/blocktransfer.h"
#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphdrawer.h"
#include "actions/render/slotplan.h"
#include "model/gb2312set.h"

#include <QIODevice>

namespace {

QString hintingName(RenderSettings::Hinting hinting)
{
    // Without a default label, a compiler can warn here when an enumerator is added.
    switch (hinting) {
    case RenderSettings::Hinting::Native:
        return QStringLiteral("native");
    case RenderSettings::Hinting::Auto:
        return QStringLiteral("auto");
    case RenderSettings::Hinting::None:
        break;
    }
    return QStringLiteral("none");
}

GlyphSource glyphSource(const GlyphDrawing &drawing, char32_t character, bool extra, int bold)
{
    GlyphSource source;
    // A position without a character keeps the default record, whatever the drawing holds.
    if (!character)
        return source;
    source.passed = drawing.passed;
    if (extra)
        source.flags |= GlyphSource::Extra;
    if (drawing.origin.font < 0) {
        source.kind = drawing.blank ? GlyphSource::Blank : GlyphSource::Lacking;
        return source;
    }
    source.kind = GlyphSource::Drawn;
    source.font = qint16(drawing.origin.font);
    // The size really used: a reduction to fit wins over a matched size, and that over the font's
    // planned size.
    source.pixels = qint16(drawing.smaller           ? drawing.smallerPixels
                                   : drawing.matched ? drawing.matchedPixels
                                                     : drawing.size.pixels);
    source.bold = qint8(bold);
    if (drawing.strike)
        source.flags |= GlyphSource::Strike;
    if (drawing.smaller)
        source.flags |= GlyphSource::Smaller;
    if (drawing.clipped)
        source.flags |= GlyphSource::Clipped;
    if (drawing.matched)
        source.flags |= GlyphSource::Matched;
    if (drawing.made)
        source.flags |= GlyphSource::Made;
    if (drawing.reduced)
        source.flags |= GlyphSource::Reduced;
    return source;
}

} // namespace

SlotRenderer::SlotRenderer(FontChain &chain, const RenderSettings &settings)
    : m_chain(chain),
      m_settings(settings)
{
}

qint64 SlotRenderer::fileSize(const FontGroup &group, int slot)
{
    // Widened before adding, so the sum is made in 64 bits: offset 512 and size 3584 give 4096.
    return qint64(group.slot(slot).sourceOffset) + group.slot(slot).sourceSize;
}

bool SlotRenderer::render(const FontGroup &group, int slot, QIODevice *out, SlotRenderReport *report, QString *error)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    // The plan keeps a reference to this vector, so the chain's fonts must stay as they are until
    // rendering ends.
    const std::vector<ChainFont> &fonts = m_chain.fonts();
    SlotPlan plan(fonts, layout, group.slot(slot).fontName(), m_settings);
    *report = SlotRenderReport();
    report->group = &group;
    report->slot = slot;
    report->shift = plan.shift();
    report->bold = plan.bold();
    if (!plan.make(error))
        return false;
    report->baseline = plan.baseline();

    // The file, streamed in blocks: a code slot's codes below 0x20 are
    // empty, then one glyph after another.
    const int glyphBytes = layout.bytesPerGlyph();
    QByteArray block;
    // A block is flushed only after a whole glyph is added, so it can pass chunkSize by nearly one
    // glyph.
    block.reserve(chunkSize + glyphBytes);
    auto flush = [&]() {
        // A short write is a failure too: the rest of the block is not tried again.
        if (out->write(block) != block.size()) {
            *error = out->errorString();
            return false;
        }
        block.clear();
        return true;
    };
    block.fill('\0', group.slot(slot).sourceOffset);

    // What each font of the chain drew.
    QVector<FontUse> uses(int(fonts.size()));
    GlyphSources &sources = report->sources;
    sources.slot = group.slot(slot).fontName();
    sources.hinting = hintingName(m_settings.hinting);
    // Fonts that draw nothing are listed as well, so that the font index in a GlyphSource matches
    // its place here.
    for (const ChainFont &font : fonts)
        sources.fonts << SourceFont { font.family, font.fileLabel().section(QLatin1Char('/'), -1), font.file,
                                      font.faceIndex, QString() };
    GlyphDrawer drawer(fonts, plan, m_settings);
    GlyphDrawing drawing;
    QByteArray bits(glyphBytes, '\0');
    // Counts every case but labels only the first few: ten clipped glyphs give a count of 10 and 8
    // labels.
    auto name = [&](int *count, QStringList *first, int index) {
        ++*count;
        if (first->size() < SlotRenderReport::namedAtMost)
            *first << glyphLabel(layout, index);
    };
    for (int index = 0; index < layout.glyphs(); ++index) {
        if (!drawer.draw(index, bits.data(), glyphBytes, &drawing, error))
            return false;
        const char32_t character = plan.character(index);
        const GlyphOrigin &origin = drawing.origin;
        if (drawing.smaller)
            name(&report->smaller, &report->firstSmaller, index);
        // Counted even when a later font drew the glyph, so one index can be in both failed and
        // drawn.
        if (drawing.failedFont >= 0) {
            ++report->failed;
            if (report->firstFailed.size() < SlotRenderReport::namedAtMost)
                report->firstFailed << GlyphFailure { glyphLabel(layout, index), drawing.failedFont, drawing.failure };
        }
        const bool extra = character && layout.charset == GlyphLayout::Gb2312 && !isGb2312Character(index);
        if (character) {
            ++(extra ? report->extraPositions : report->characters);
            // An extra position that no font draws with ink is named apart,
            // as not drawn: it is no GB2312 character lacking.
            if (origin.font < 0 && extra) {
                // No count is kept for these: it is extraPositions less extraDrawn.
                if (report->firstExtraLacking.size() < SlotRenderReport::namedAtMost)
                    report->firstExtraLacking << glyphLabel(layout, index);
            } else if (origin.font < 0 && drawing.blank) {
                name(&report->blank, &report->firstBlank, index);
            } else if (origin.font < 0) {
                name(&report->lacking, &report->firstLacking, index);
            }
        }
        if (origin.font >= 0) {
            FontUse &use = uses[origin.font];
            use.font = origin.font;
            // The font's planned size, even when this glyph was drawn smaller; the glyph's own
            // size goes into its GlyphSource.
            use.pixels = drawing.size.pixels;
            use.strike = use.strike || drawing.strike;
            ++use.glyphs;
            ++(extra ? report->extraDrawn : report->drawn);
            if (drawing.clipped)
                name(&report->clipped, &report->firstClipped, index);
        }
        // Appended for empty positions too, which keeps the records in step with the glyph
        // indices.
        sources.append(glyphSource(drawing, character, extra, plan.bold()));
        block += bits;
        if (block.size() >= chunkSize && !flush())
            return false;
    }
    // The fonts in the chain's order, without one whose glyphs all failed.
    for (const FontUse &use : qAsConst(uses)) {
        if (use.glyphs > 0)
            report->fonts << use;
    }

    // Some slices end past their last glyph, as GB2312 files often do.
    const qint64 written = group.slot(slot).sourceOffset + qint64(layout.glyphs()) * glyphBytes;
    // Computed from the layout, not from the block, since earlier blocks are already gone: 4096
    // bytes in all with 3584 written leaves 512 zeros.
    block.append(int(fileSize(group, slot) - written), '\0');
    return flush();
}
