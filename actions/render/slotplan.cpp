#include "actions/render/slotplan.h"

#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphraster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Rounds down also for negative numbers, as the placement of glyphs does.
int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

int ceilPixels(FT_Pos value)
{
    return int((value + 63) >> 6);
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
                if (raster.bitmap.width > layout.width) {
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

quint64 failingKey(int font, unsigned glyph)
{
    return quint64(font) << 32 | glyph;
}

} // namespace

bool applySize(FT_Face face, const FontSize &size, QString *error)
{
    const FT_Error failed = size.strike >= 0 ? FT_Select_Size(face, size.strike)
                                             : FT_Set_Pixel_Sizes(face, 0, FT_UInt(size.pixels));
    if (failed)
        *error = freeTypeError(failed);
    return !failed;
}

SlotPlan::SlotPlan(const std::vector<ChainFont> &fonts, const GlyphLayout &layout, const QString &fontName,
                   const RenderSettings &settings, const QVector<char32_t> &upper)
    : m_fonts(fonts),
      m_layout(layout),
      m_fontName(fontName),
      m_settings(settings),
      m_upper(upper),
      m_shift(settings.shifts.value(fontName))
{
}

char32_t SlotPlan::character(int index) const
{
    const int code = 0x20 + index;
    if (m_layout.charset == GlyphLayout::Codes && code >= 0x80)
        return m_upper.isEmpty() ? 0 : m_upper.at(code - 0x80);
    return glyphCodePoint(m_layout, index);
}

GlyphOrigin SlotPlan::origin(char32_t character, int from) const
{
    const int count = int(m_fonts.size());
    const char32_t spellings[] = { character, otherSpelling(character) };
    for (int at = from; character && at < 2 * count; ++at) {
        const char32_t spelling = spellings[at / count];
        const int f = at % count;
        if (!spelling)
            break;
        if (const FT_UInt glyph = FT_Get_Char_Index(m_fonts[size_t(f)].face, FT_ULong(spelling)))
            return { f, glyph, at + 1 };
    }
    return {};
}

QString SlotPlan::failure(const GlyphOrigin &origin) const
{
    return m_failing.value(failingKey(origin.font, origin.glyph));
}

GlyphOrigin SlotPlan::firstUsable(char32_t character) const
{
    GlyphOrigin found = origin(character);
    while (found.font >= 0 && m_failing.contains(failingKey(found.font, found.glyph)))
        found = origin(character, found.next);
    return found;
}

bool SlotPlan::prepare(int font, QString *error)
{
    if (m_sized.at(font))
        return true;
    const ChainFont &chainFont = m_fonts[size_t(font)];
    FT_Face face = chainFont.face;
    const int asked = m_settings.sizes.value(m_fontName);
    bool sized = true;
    if (!FT_IS_SCALABLE(face))
        m_sizes[font] = chooseStrike(face, m_layout.height, asked);
    else if (asked > 0)
        m_sizes[font] = { asked, -1 };
    else
        sized = chooseOutlineSize(face, m_layout, m_codeGlyphs.at(font), m_settings, &m_sizes[font], error);
    if (!sized || !applySize(face, m_sizes.at(font), error)) {
        *error = QStringLiteral("%1 for %2: %3").arg(chainFont.fileLabel(), m_fontName, *error);
        return false;
    }
    m_sized[font] = true;
    return true;
}

bool SlotPlan::make(QString *error)
{
    // Each font at its size; the font that draws most of the slot sets the
    // baseline that every glyph stands on.
    const int fontCount = int(m_fonts.size());
    QVector<int> counts;
    LineMetrics mainLine;
    GlyphRaster raster;
    for (bool planned = false; !planned;) {
        // First which font draws how many glyphs. The glyphs of a code slot
        // (224 at most) are kept: its sizes are chosen by their widths.
        counts.fill(0, fontCount);
        m_codeGlyphs.fill({}, fontCount);
        m_sizes.fill({}, fontCount);
        m_sized.fill(false, fontCount);
        for (int index = 0; index < m_layout.glyphs(); ++index) {
            const GlyphOrigin found = firstUsable(character(index));
            if (found.font < 0)
                continue;
            ++counts[found.font];
            if (m_layout.charset == GlyphLayout::Codes)
                m_codeGlyphs[found.font] << found.glyph;
        }
        mainLine = LineMetrics();
        int mainCount = 0;
        for (int f = 0; f < fontCount; ++f) {
            if (counts.at(f) == 0)
                continue;
            if (!prepare(f, error))
                return false;
            if (counts.at(f) > mainCount) {
                mainCount = counts.at(f);
                mainLine = lineMetrics(m_fonts[size_t(f)].face);
            }
        }
        // A code slot's glyphs tried at their sizes: when one fails, the
        // slot is planned again without it, so that the font standing in
        // for it is sized by the widths of all it draws.
        planned = true;
        for (int f = 0; m_layout.charset == GlyphLayout::Codes && f < fontCount; ++f) {
            for (const unsigned glyph : m_codeGlyphs.at(f)) {
                QString reason;
                if (!rasterizeGlyph(m_fonts[size_t(f)].face, glyph, m_settings, &raster, &reason)) {
                    m_failing.insert(failingKey(f, glyph), reason);
                    planned = false;
                }
            }
        }
    }
    // The line centred in the cell; a line taller than the cell (a strike
    // or an asked size larger than it) starts at its top, since tall
    // glyphs reach the ascent far more often than the descent.
    m_baseline = qMax(0, floorHalf(m_layout.height - mainLine.height())) + mainLine.ascent;
    return true;
}

bool SlotPlan::fontSize(int font, FontSize *size, QString *error)
{
    if (!prepare(font, error))
        return false;
    *size = m_sizes.at(font);
    return true;
}

CellFacts SlotPlan::cell(int font) const
{
    CellFacts cell;
    cell.width = m_layout.width;
    cell.height = m_layout.height;
    cell.baseline = m_baseline;
    cell.shift = m_shift;
    cell.fixedPitch = m_layout.charset == GlyphLayout::Codes && FT_IS_FIXED_WIDTH(m_fonts[size_t(font)].face);
    // Ink from the threshold, or from half coverage when none was asked.
    cell.threshold = m_settings.threshold > 0 ? m_settings.threshold : 128;
    return cell;
}
