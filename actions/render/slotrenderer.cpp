#include "actions/render/slotrenderer.h"

#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphraster.h"

#include <QHash>
#include <QIODevice>

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Rounds down also for negative numbers, so that a glyph too wide for its
// cell sticks out on both sides alike.
int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

int ceilPixels(FT_Pos value)
{
    return int((value + 63) >> 6);
}

// A size of one font: a pixel size for outlines, a strike of a bitmap font.
struct FontSize
{
    int pixels = 0;
    int strike = -1;
};

bool applySize(FT_Face face, const FontSize &size, QString *error)
{
    const FT_Error failed = size.strike >= 0 ? FT_Select_Size(face, size.strike)
                                             : FT_Set_Pixel_Sizes(face, 0, FT_UInt(size.pixels));
    if (failed)
        *error = freeTypeError(failed);
    return !failed;
}

// The strike of a bitmap font: the one asked for, else the one whose
// height fits the cell best: the tallest that fits, else the shortest.
FontSize chooseStrike(FT_Face face, int cellHeight, int asked)
{
    FontSize best;
    int bestHeight = 0;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size &strike = face->available_sizes[i];
        const int pixels = int((strike.y_ppem + 32) >> 6);
        bool better;
        if (asked > 0) {
            better = best.strike < 0 || qAbs(pixels - asked) < qAbs(best.pixels - asked);
        } else if (best.strike < 0) {
            better = true;
        } else if (strike.height <= cellHeight) {
            better = bestHeight > cellHeight || strike.height > bestHeight;
        } else {
            better = bestHeight > cellHeight && strike.height < bestHeight;
        }
        if (better) {
            best = { pixels, i };
            bestHeight = strike.height;
        }
    }
    return best;
}

struct LineMetrics
{
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};

LineMetrics lineMetrics(FT_Face face)
{
    return { ceilPixels(face->size->metrics.ascender), ceilPixels(-face->size->metrics.descender) };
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

namespace {

// The character of glyph `index` of a slot, 0 where there is none.
char32_t slotCharacter(const GlyphLayout &layout, int index, const QVector<char32_t> &upper)
{
    const int code = 0x20 + index;
    if (layout.charset == GlyphLayout::Codes && code >= 0x80)
        return upper.isEmpty() ? 0 : upper.at(code - 0x80);
    return glyphCodePoint(layout, index);
}

// Where a glyph comes from: the chain's first font that has its character,
// under either spelling, and that font's glyph; font -1 when none has it.
// `next` is where the search goes on when that glyph cannot be drawn.
struct GlyphOrigin
{
    int font = -1;
    unsigned glyph = 0;
    int next = 0;
};

GlyphOrigin findGlyph(const std::vector<ChainFont> &fonts, char32_t character, int from = 0)
{
    const int count = int(fonts.size());
    const char32_t spellings[] = { character, otherSpelling(character) };
    for (int at = from; character && at < 2 * count; ++at) {
        const char32_t spelling = spellings[at / count];
        const int f = at % count;
        if (!spelling)
            break;
        if (const FT_UInt glyph = FT_Get_Char_Index(fonts[size_t(f)].face, FT_ULong(spelling)))
            return { f, glyph, at + 1 };
    }
    return {};
}

// The largest outline size at which a line fits the cell's height and, in a
// code slot, every glyph the font draws there fits the cell's width.
bool chooseOutlineSize(FT_Face face, const GlyphLayout &layout, const QVector<unsigned> &glyphs,
                       const RenderSettings &settings, FontSize *size, QString *error)
{
    GlyphRaster raster;
    for (int pixels = layout.height * 2; pixels > 1; --pixels) {
        if (!applySize(face, { pixels, -1 }, error))
            return false;
        if (lineMetrics(face).height() > layout.height)
            continue;
        bool fits = true;
        if (layout.charset == GlyphLayout::Codes) {
            for (unsigned glyph : glyphs) {
                // A glyph that cannot be drawn is named when it is drawn.
                QString failed;
                if (!rasterizeGlyph(face, glyph, settings, &raster, &failed))
                    continue;
                if (raster.width > layout.width) {
                    fits = false;
                    break;
                }
            }
        }
        if (fits) {
            *size = { pixels, -1 };
            return true;
        }
    }
    *size = { 1, -1 };
    return applySize(face, *size, error);
}

} // namespace

bool SlotRenderer::render(const FontGroup &group, int slot, QIODevice *out, SlotRenderReport *report, QString *error)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    const QString fontName = group.slot(slot).fontName();
    std::vector<ChainFont> &fonts = m_chain.fonts();
    *report = SlotRenderReport();
    report->group = &group;
    report->slot = slot;
    report->shift = m_settings.shifts.value(fontName);

    // A glyph that fails to load counts as lacking in its font, and the next
    // font that has its character is tried. Glyphs that failed while the
    // slot was planned, with FreeType's reason, by font and glyph index.
    QHash<quint64, QString> failing;
    auto failingKey = [](int font, unsigned glyph) { return quint64(font) << 32 | glyph; };
    auto firstUsable = [&](char32_t character) {
        GlyphOrigin origin = findGlyph(fonts, character);
        while (origin.font >= 0 && failing.contains(failingKey(origin.font, origin.glyph)))
            origin = findGlyph(fonts, character, origin.next);
        return origin;
    };

    // Each font at its size; the font that draws most of the slot sets the
    // baseline that every glyph stands on. A font that only stands in for
    // glyphs of a Chinese slot that another font fails to draw is sized
    // when it is first needed: there the size depends on the line alone.
    const int fontCount = int(fonts.size());
    const int asked = m_settings.sizes.value(fontName);
    QVector<int> counts;
    QVector<QVector<unsigned>> codeGlyphs;
    QVector<FontSize> sizes;
    QVector<int> useOf;
    auto prepare = [&](int f) {
        if (useOf.at(f) >= 0)
            return true;
        FT_Face face = fonts[size_t(f)].face;
        bool sized = true;
        if (!FT_IS_SCALABLE(face))
            sizes[f] = chooseStrike(face, layout.height, asked);
        else if (asked > 0)
            sizes[f] = { asked, -1 };
        else
            sized = chooseOutlineSize(face, layout, codeGlyphs.at(f), m_settings, &sizes[f], error);
        if (!sized || !applySize(face, sizes.at(f), error)) {
            *error = QStringLiteral("%1 for %2: %3").arg(fonts[size_t(f)].fileLabel(), fontName, *error);
            return false;
        }
        useOf[f] = report->fonts.size();
        report->fonts << FontUse { f, sizes.at(f).pixels, false, 0 };
        return true;
    };
    LineMetrics mainLine;
    GlyphRaster raster;
    for (bool planned = false; !planned;) {
        // First which font draws how many glyphs, looked up again while
        // drawing, so that memory does not grow with the slot. The glyphs
        // of a code slot (224 at most) are kept: its sizes are chosen by
        // their widths.
        counts.fill(0, fontCount);
        codeGlyphs.fill({}, fontCount);
        sizes.fill({}, fontCount);
        useOf.fill(-1, fontCount);
        report->fonts.clear();
        for (int index = 0; index < layout.glyphs(); ++index) {
            const GlyphOrigin origin = firstUsable(slotCharacter(layout, index, m_upper));
            if (origin.font < 0)
                continue;
            ++counts[origin.font];
            if (layout.charset == GlyphLayout::Codes)
                codeGlyphs[origin.font] << origin.glyph;
        }
        mainLine = LineMetrics();
        int mainCount = 0;
        for (int f = 0; f < fontCount; ++f) {
            if (counts.at(f) == 0)
                continue;
            if (!prepare(f))
                return false;
            if (counts.at(f) > mainCount) {
                mainCount = counts.at(f);
                mainLine = lineMetrics(fonts[size_t(f)].face);
            }
        }
        // A code slot's glyphs tried at their sizes: when one fails, the
        // slot is planned again without it, so that the font standing in
        // for it is sized by the widths of all it draws.
        planned = true;
        for (int f = 0; layout.charset == GlyphLayout::Codes && f < fontCount; ++f) {
            for (const unsigned glyph : codeGlyphs.at(f)) {
                QString reason;
                if (!rasterizeGlyph(fonts[size_t(f)].face, glyph, m_settings, &raster, &reason)) {
                    failing.insert(failingKey(f, glyph), reason);
                    planned = false;
                }
            }
        }
    }
    // The line centred in the cell; a line taller than the cell (a strike
    // or an asked size larger than it) starts at its top, since tall
    // glyphs reach the ascent far more often than the descent.
    report->baseline = qMax(0, floorHalf(layout.height - mainLine.height())) + mainLine.ascent;

    // The file, streamed in blocks: a code slot's codes below 0x20 are
    // empty, then one glyph after another.
    const int glyphBytes = layout.bytesPerGlyph();
    QByteArray block;
    const int blockSize = 64 * 1024;
    block.reserve(blockSize + glyphBytes);
    auto flush = [&]() {
        if (out->write(block) != block.size()) {
            *error = out->errorString();
            return false;
        }
        block.clear();
        return true;
    };
    block.fill('\0', group.slot(slot).sourceOffset);

    int appliedFont = -1;
    QByteArray bits(glyphBytes, '\0');
    for (int index = 0; index < layout.glyphs(); ++index) {
        bits.fill('\0');
        const char32_t character = slotCharacter(layout, index, m_upper);
        // The first font that has the character and draws it.
        GlyphOrigin origin = findGlyph(fonts, character);
        bool failed = false;
        for (; origin.font >= 0; origin = findGlyph(fonts, character, origin.next)) {
            QString reason = failing.value(failingKey(origin.font, origin.glyph));
            if (reason.isEmpty()) {
                if (!prepare(origin.font))
                    return false;
                FT_Face face = fonts[size_t(origin.font)].face;
                if (appliedFont != origin.font) {
                    if (!applySize(face, sizes.at(origin.font), error))
                        return false;
                    appliedFont = origin.font;
                }
                if (rasterizeGlyph(face, origin.glyph, m_settings, &raster, &reason))
                    break;
            }
            if (!failed) {
                failed = true;
                ++report->failed;
                if (report->firstFailed.size() < SlotRenderReport::namedAtMost)
                    report->firstFailed << GlyphFailure { glyphLabel(layout, index), origin.font, reason };
            }
        }
        if (character) {
            ++report->characters;
            if (origin.font < 0) {
                ++report->lacking;
                if (report->firstLacking.size() < SlotRenderReport::namedAtMost)
                    report->firstLacking << glyphLabel(layout, index);
            }
        }
        if (origin.font >= 0) {
            FT_Face face = fonts[size_t(origin.font)].face;
            FontUse &use = report->fonts[useOf.at(origin.font)];
            use.strike = use.strike || raster.strike;
            ++use.glyphs;
            // Full-width characters and proportional letters centred in the
            // cell, and slid inside when their ink fits but their advance
            // does not; a fixed-pitch font keeps its pen positions.
            int x = floorHalf(layout.width - raster.advance) + raster.left;
            const bool fixedPitch = layout.charset == GlyphLayout::Codes && FT_IS_FIXED_WIDTH(face);
            if (!fixedPitch && raster.width <= layout.width)
                x = qBound(0, x, layout.width - raster.width);
            x += report->shift.x();
            const int y = report->baseline - raster.top + report->shift.y();
            bool cut = false;
            for (int row = 0; row < raster.rows; ++row) {
                for (int column = 0; column < raster.width; ++column) {
                    if (!raster.at(column, row))
                        continue;
                    const int cx = x + column, cy = y + row;
                    if (cx < 0 || cy < 0 || cx >= layout.width || cy >= layout.height)
                        cut = true;
                    else
                        layout.setInk(bits.data(), cx, cy);
                }
            }
            ++report->drawn;
            if (cut) {
                ++report->clipped;
                if (report->firstClipped.size() < SlotRenderReport::namedAtMost)
                    report->firstClipped << glyphLabel(layout, index);
            }
        }
        block += bits;
        if (block.size() >= blockSize && !flush())
            return false;
    }
    // The fonts in the chain's order, without one whose glyphs all failed.
    report->fonts.erase(std::remove_if(report->fonts.begin(), report->fonts.end(),
                                       [](const FontUse &use) { return use.glyphs == 0; }),
                        report->fonts.end());
    std::sort(report->fonts.begin(), report->fonts.end(),
              [](const FontUse &a, const FontUse &b) { return a.font < b.font; });

    // Some slices end past their last glyph, as GB2312 files often do.
    const qint64 written = group.slot(slot).sourceOffset + qint64(layout.glyphs()) * glyphBytes;
    block.append(int(fileSize(group, slot) - written), '\0');
    return flush();
}
