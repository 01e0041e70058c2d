#include "actions/render/slotrenderer.h"

#include "actions/files/blocktransfer.h"
#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphplacement.h"
#include "actions/render/glyphraster.h"
#include "actions/render/slotplan.h"
#include "model/gb2312set.h"

#include <QIODevice>

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Characters that are drawn without ink: spaces, and controls and format
// characters where a code slot's upper codes hold them.
bool isBlankCharacter(char32_t character)
{
    switch (QChar::category(uint(character))) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

} // namespace

SlotRenderer::SlotRenderer(FontChain &chain, const RenderSettings &settings)
    : m_chain(chain),
      m_settings(settings)
{
    if (!settings.upperCodes.isEmpty() && !upperCodeCharacters(settings.upperCodes, &m_upper, &m_upperProblem))
        m_upper.clear();
}

bool SlotRenderer::settingsValid(QString *error) const
{
    if (!m_upperProblem.isEmpty())
        *error = QStringLiteral("--upper-codes: ") + m_upperProblem;
    return m_upperProblem.isEmpty();
}

qint64 SlotRenderer::fileSize(const FontGroup &group, int slot)
{
    return qint64(group.slot(slot).sourceOffset) + group.slot(slot).sourceSize;
}

bool SlotRenderer::render(const FontGroup &group, int slot, QIODevice *out, SlotRenderReport *report, QString *error)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    const std::vector<ChainFont> &fonts = m_chain.fonts();
    SlotPlan plan(fonts, layout, group.slot(slot).fontName(), m_settings, m_upper);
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
    block.reserve(chunkSize + glyphBytes);
    auto flush = [&]() {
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
    int appliedFont = -1;
    GlyphRaster raster;
    QByteArray bits(glyphBytes, '\0');
    auto hasInk = [&]() { return std::any_of(bits.cbegin(), bits.cend(), [](char byte) { return byte != 0; }); };
    auto name = [&](int *count, QStringList *first, int index) {
        ++*count;
        if (first->size() < SlotRenderReport::namedAtMost)
            *first << glyphLabel(layout, index);
    };
    for (int index = 0; index < layout.glyphs(); ++index) {
        bits.fill('\0');
        const char32_t character = plan.character(index);
        // The first font that has the character and draws it with ink: a
        // glyph that fails to load counts as lacking in its font, and so
        // does one drawn blank unless the character is a space; the next
        // font that has the character is tried.
        GlyphOrigin origin = plan.origin(character);
        FontSize size;
        bool failed = false;
        bool blank = false;
        bool clipped = false;
        for (; origin.font >= 0; origin = plan.origin(character, origin.next)) {
            QString reason = plan.failure(origin);
            if (reason.isEmpty()) {
                if (!plan.fontSize(origin.font, &size, error))
                    return false;
                FT_Face face = fonts[size_t(origin.font)].face;
                if (appliedFont != origin.font) {
                    if (!applySize(face, size, error))
                        return false;
                    appliedFont = origin.font;
                }
                if (rasterizeGlyph(face, origin.glyph, m_settings, &raster, &reason, plan.bold())) {
                    clipped = placeGlyph(raster.bitmap, plan.cell(origin.font, raster.strike), bits.data());
                    if (clipped && plan.fitsOutlines() && !raster.strike) {
                        // A tall symbol: drawn at the largest size at which
                        // its ink fits, or at its size after all.
                        // Ink scales with the size: the search starts
                        // just above where it would fit.
                        appliedFont = -1;
                        const InkBox ink = inkBox(raster.bitmap, plan.cell(origin.font).threshold);
                        int start = size.pixels - 1;
                        if (ink.height() > layout.height)
                            start = qMin(start, size.pixels * layout.height / ink.height() + 2);
                        if (ink.width() > layout.width)
                            start = qMin(start, size.pixels * layout.width / ink.width() + 2);
                        for (int pixels = start; clipped && pixels >= 1; --pixels) {
                            bits.fill('\0');
                            if (applySize(face, { pixels, -1 }, error)
                                && rasterizeGlyph(face, origin.glyph, m_settings, &raster, &reason, plan.bold())) {
                                clipped = placeGlyph(raster.bitmap, plan.cell(origin.font, raster.strike), bits.data());
                            }
                        }
                        if (!clipped) {
                            name(&report->smaller, &report->firstSmaller, index);
                        } else {
                            bits.fill('\0');
                            if (!applySize(face, size, error))
                                return false;
                            appliedFont = origin.font;
                            if (rasterizeGlyph(face, origin.glyph, m_settings, &raster, &reason, plan.bold()))
                                placeGlyph(raster.bitmap, plan.cell(origin.font, raster.strike), bits.data());
                        }
                    }
                    if (clipped || hasInk() || isBlankCharacter(character))
                        break;
                    blank = true;
                    continue;
                }
            }
            if (!failed) {
                failed = true;
                ++report->failed;
                if (report->firstFailed.size() < SlotRenderReport::namedAtMost)
                    report->firstFailed << GlyphFailure { glyphLabel(layout, index), origin.font, reason };
            }
        }
        const bool extra = character && layout.charset == GlyphLayout::Gb2312 && !isGb2312Character(index);
        if (character) {
            ++(extra ? report->extraPositions : report->characters);
            // An extra position that no font draws with ink is named apart,
            // as not drawn: it is no GB2312 character lacking.
            if (origin.font < 0 && extra) {
                if (report->firstExtraLacking.size() < SlotRenderReport::namedAtMost)
                    report->firstExtraLacking << glyphLabel(layout, index);
            } else if (origin.font < 0 && blank) {
                name(&report->blank, &report->firstBlank, index);
            } else if (origin.font < 0) {
                name(&report->lacking, &report->firstLacking, index);
            }
        }
        if (origin.font >= 0) {
            FontUse &use = uses[origin.font];
            use.font = origin.font;
            use.pixels = size.pixels;
            use.strike = use.strike || raster.strike;
            ++use.glyphs;
            ++(extra ? report->extraDrawn : report->drawn);
            if (clipped)
                name(&report->clipped, &report->firstClipped, index);
        }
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
    block.append(int(fileSize(group, slot) - written), '\0');
    return flush();
}
