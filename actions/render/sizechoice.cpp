#include "actions/render/sizechoice.h"

#include "actions/render/fontchain.h"
#include "actions/render/glyphplacement.h"
#include "actions/render/glyphraster.h"
#include "actions/render/glyphtable.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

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

// The ascent and descent an outline font's embedded strike gives itself, in
// its table of strikes (EBLC, or CBLC for colour ones), which lists them in
// the order FreeType numbers them; false when the font has neither.
bool embeddedStrikeLine(FT_Face face, int strike, LineMetrics *line)
{
    for (const FT_ULong tag : { FT_MAKE_TAG('E', 'B', 'L', 'C'), FT_MAKE_TAG('C', 'B', 'L', 'C') }) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0)
            continue;
        // The header (version, count), then 48 bytes per strike, whose
        // horizontal line metrics start with the signed ascent and descent.
        const FT_ULong at = 8 + 48 * FT_ULong(strike) + 16;
        FT_Byte metrics[2];
        length = sizeof metrics;
        if (FT_Load_Sfnt_Table(face, tag, FT_Long(at), metrics, &length) != 0)
            return false;
        const int ascent = qint8(metrics[0]), descent = qint8(metrics[1]);
        if (ascent - descent <= 0)
            return false;
        *line = { ascent, -descent };
        return true;
    }
    return false;
}

// A strike's own box, with the face set to it: its height as the strike
// gives it (a BDF font's FONT_ASCENT + FONT_DESCENT), the ascent from the
// size's metrics, which are the strike's own in a bitmap font; an outline
// font's size metrics are its outlines', so its embedded strike's own are
// read from its table, else only their proportion is taken.
LineMetrics strikeLine(FT_Face face, int strike)
{
    const int height = face->available_sizes[strike].height;
    const FT_Size_Metrics &metrics = face->size->metrics;
    int ascent = ceilPixels(metrics.ascender);
    if (FT_IS_SCALABLE(face)) {
        LineMetrics own;
        if (embeddedStrikeLine(face, strike, &own))
            return own;
        const FT_Pos line = metrics.ascender - metrics.descender;
        ascent = line > 0 ? int((metrics.ascender * height + line / 2) / line) : height;
    }
    return { ascent, height - ascent };
}

// The embedded strike of an outline font that is drawn instead of its
// outlines: the tallest whose box fits the cell's height, when it is at
// least three quarters of it (a strike made for a much smaller size is
// not); -1 when none is.
int fittingStrike(FT_Face face, int cellHeight)
{
    int best = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const int height = face->available_sizes[i].height;
        if (height <= cellHeight && 4 * height >= 3 * cellHeight
            && (best < 0 || height > face->available_sizes[best].height))
            best = i;
    }
    return best;
}

// The strike drawn at `pixels`: FreeType takes an outline font's strike of
// that size instead of its outlines.
int strikeOfSize(FT_Face face, int pixels)
{
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (int((face->available_sizes[i].y_ppem + 32) >> 6) == pixels)
            return i;
    }
    return -1;
}

// The box a TrueType outline carries in its header (in the font's units:
// top, depth below the baseline, width), read from the font's glyph table;
// false for a glyph without outline and for other fonts, whose glyphs are
// loaded instead.
bool outlineBox(const GlyphTable &table, unsigned glyph, FT_Pos *top, FT_Pos *bottom, FT_Pos *width)
{
    unsigned long start = 0, length = 0;
    // numberOfContours, xMin, yMin, xMax, yMax.
    unsigned char header[10];
    if (!table.place(glyph, &start, &length) || length < sizeof header || !table.read(start, header, sizeof header))
        return false;
    auto value = [&](int at) { return FT_Pos(qint16(quint16(header[at] << 8 | header[at + 1]))); };
    *top = value(8);
    *bottom = -value(4);
    *width = value(6) - value(2);
    return true;
}

// Whether a glyph's ink lands inside a cell `width` wide, in the column
// placeGlyph puts it at.
bool fitsAcross(const GlyphBitmap &bitmap, const InkBox &ink, int width, bool fixedPitch)
{
    const int x = glyphColumn(bitmap, ink, width, fixedPitch);
    return x + ink.firstColumn >= 0 && x + ink.endColumn <= width;
}

// The largest outline size at which the ink of `reference` (a slot's
// ideographs or letters) fits the cell: all of it between one top and one
// bottom row (above and below `baseline` when one is given), each glyph
// within the cell's width. Their boxes in the font's
// units give where to start; drawn at each size, the glyphs reaching
// furthest up, down and across decide. `line` is then the ink's box, which
// the baseline is placed by. False with FreeType's reason; true with size 0
// when no reference glyph can be loaded.
bool chooseInkSize(FT_Face face, const GlyphLayout &layout, const QVector<unsigned> &reference,
                   const RenderSettings &settings, int bold, int baseline, FontSize *size, LineMetrics *line,
                   QString *error)
{
    const bool fixedPitch = layout.charset == GlyphLayout::Codes && FT_IS_FIXED_WIDTH(face);
    struct Extent
    {
        unsigned glyph;
        FT_Pos top, bottom, width;
    };
    std::vector<Extent> extents;
    extents.reserve(size_t(reference.size()));
    FT_Pos top = 0, bottom = 0, width = 0;
    const GlyphTable table(face);
    for (const unsigned glyph : reference) {
        Extent extent { glyph, 0, 0, 0 };
        if (!outlineBox(table, glyph, &extent.top, &extent.bottom, &extent.width)) {
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
                continue;
            const FT_Glyph_Metrics &metrics = face->glyph->metrics;
            extent = { glyph, metrics.horiBearingY, metrics.height - metrics.horiBearingY, metrics.width };
        }
        top = extents.empty() ? extent.top : qMax(top, extent.top);
        bottom = extents.empty() ? extent.bottom : qMax(bottom, extent.bottom);
        width = qMax(width, extent.width);
        extents.push_back(extent);
    }
    *size = FontSize();
    if (extents.empty())
        return true;

    // The glyphs furthest out each way; hinting moves edges by a pixel, so
    // a few of each (all of a code slot's letters).
    const size_t each = extents.size() <= 64 ? extents.size() : 16;
    QVector<unsigned> extremes;
    auto keep = [&](auto further) {
        const size_t count = qMin(each, extents.size());
        std::partial_sort(extents.begin(), extents.begin() + long(count), extents.end(), further);
        for (size_t i = 0; i < count; ++i) {
            if (!extremes.contains(extents[i].glyph))
                extremes << extents[i].glyph;
        }
    };
    keep([](const Extent &a, const Extent &b) { return a.top > b.top; });
    keep([](const Extent &a, const Extent &b) { return a.bottom > b.bottom; });
    keep([](const Extent &a, const Extent &b) { return a.width > b.width; });

    const FT_Pos units = face->units_per_EM;
    int start = layout.height * 2;
    if (top + bottom > 0)
        start = qMin(start, int(layout.height * units / (top + bottom)) + 2);
    if (width > 0)
        start = qMin(start, int(layout.width * units / width) + 2);
    if (baseline >= 0 && top > 0)
        start = qMin(start, int(baseline * units / top) + 2);
    if (baseline >= 0 && bottom > 0)
        start = qMin(start, int((layout.height - baseline) * units / bottom) + 2);
    GlyphRaster raster;
    for (int pixels = qMax(start, 2); pixels >= 1; --pixels) {
        if (!applySize(face, { pixels, -1 }, error))
            return false;
        int inkTop = 0, inkBottom = 0;
        bool any = false;
        bool across = true;
        const auto fits = [&]() {
            return across
                    && (baseline < 0 ? inkTop + inkBottom <= layout.height
                                     : inkTop <= baseline && inkBottom <= layout.height - baseline);
        };
        for (const unsigned glyph : qAsConst(extremes)) {
            QString failed;
            if (!rasterizeGlyph(face, glyph, settings, &raster, &failed, bold))
                continue;
            const InkBox ink = inkBox(raster.bitmap, settings.threshold > 0 ? settings.threshold : 128);
            if (ink.isEmpty())
                continue;
            const int glyphTop = raster.bitmap.top - ink.firstRow;
            const int glyphBottom = ink.endRow - raster.bitmap.top;
            inkTop = any ? qMax(inkTop, glyphTop) : glyphTop;
            inkBottom = any ? qMax(inkBottom, glyphBottom) : glyphBottom;
            across = across && fitsAcross(raster.bitmap, ink, layout.width, fixedPitch);
            any = true;
            // The ink only grows with more glyphs: a size they already
            // overflow is passed over without drawing the rest (but the
            // last size's box is needed whole).
            if (!fits() && pixels > 1)
                break;
        }
        if (!any)
            return true;
        if (fits() || pixels == 1) {
            *size = { pixels, -1 };
            *line = { inkTop, inkBottom };
            return true;
        }
    }
    return true;
}

// The largest outline size at which a line fits the cell's height and, in a
// code slot, every glyph the font draws there fits the cell's width.
bool chooseOutlineSize(FT_Face face, const GlyphLayout &layout, const QVector<unsigned> &glyphs,
                       const RenderSettings &settings, int bold, FontSize *size, QString *error)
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
                if (!rasterizeGlyph(face, glyph, settings, &raster, &failed, bold))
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

} // namespace

bool applySize(FT_Face face, const FontSize &size, QString *error)
{
    const FT_Error failed = size.strike >= 0 ? FT_Select_Size(face, size.strike)
                                             : FT_Set_Pixel_Sizes(face, 0, FT_UInt(size.pixels));
    if (failed)
        *error = freeTypeError(failed, FreeTypeStep::SetSize);
    return !failed;
}

SizeChoice::SizeChoice(const GlyphLayout &layout, const RenderSettings &settings, int asked, int bold, int baseline)
    : m_layout(layout),
      m_settings(settings),
      m_asked(asked),
      m_bold(bold),
      m_baseline(baseline)
{
}

bool SizeChoice::choose(FT_Face face, const QVector<unsigned> &reference, const QVector<unsigned> &drawn,
                        FontSizing *sizing, QString *error) const
{
    const bool strikes = m_settings.bitmaps && FT_HAS_FIXED_SIZES(face);
    FontSize size;
    LineMetrics line;
    bool sized = true;
    bool byLine = false;
    bool fitted = false;
    if (!FT_IS_SCALABLE(face)) {
        size = chooseStrike(face, m_layout.height, m_asked);
    } else if (m_asked > 0) {
        // An asked size is drawn as asked, on the font's line.
        size = { m_asked, strikes ? strikeOfSize(face, m_asked) : -1 };
        byLine = true;
    } else if (strikes && fittingStrike(face, m_layout.height) >= 0) {
        const int strike = fittingStrike(face, m_layout.height);
        size = { int((face->available_sizes[strike].y_ppem + 32) >> 6), strike };
    } else {
        sized = chooseInkSize(face, m_layout, reference, m_settings, m_bold, m_baseline, &size, &line, error);
        // A font that draws none of the slot's ideographs or letters (one
        // standing in for a few symbols) fits its line into the cell.
        if (sized && size.pixels == 0) {
            sized = chooseOutlineSize(face, m_layout, drawn, m_settings, m_bold, &size, error);
            byLine = true;
        }
        // FreeType draws a strike of that size instead of the outlines.
        if (sized && strikes)
            size.strike = strikeOfSize(face, size.pixels);
        fitted = size.strike < 0;
    }
    if (!sized || !applySize(face, size, error))
        return false;
    if (size.strike >= 0)
        line = strikeLine(face, size.strike);
    else if (byLine)
        line = lineMetrics(face);
    *sizing = { size, line.ascent, line.descent, fitted };
    return true;
}

int SizeChoice::smallerToFit(int pixels, const InkBox &ink, int width, int height,
                             const std::function<bool(int)> &fitsAt)
{
    int start = pixels - 1;
    if (ink.height() > height)
        start = qMin(start, pixels * height / ink.height() + 2);
    if (ink.width() > width)
        start = qMin(start, pixels * width / ink.width() + 2);
    for (int smaller = start; smaller >= 1; --smaller) {
        if (fitsAt(smaller))
            return smaller;
    }
    return 0;
}
