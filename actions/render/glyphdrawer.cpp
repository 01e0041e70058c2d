#include "actions/render/glyphdrawer.h"

#include "actions/provenance/glyphsources.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphplacement.h"
#include "actions/render/sizechoice.h"

#include <QChar>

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

GlyphDrawer::GlyphDrawer(const std::vector<ChainFont> &fonts, const SlotPlan &plan, const RenderSettings &settings)
    : m_fonts(fonts),
      m_plan(plan),
      m_settings(settings)
{
}

bool GlyphDrawer::draw(int index, char *bits, int bytes, GlyphDrawing *drawing, QString *error)
{
    *drawing = GlyphDrawing();
    std::fill(bits, bits + bytes, '\0');
    const auto hasInk = [&]() { return std::any_of(bits, bits + bytes, [](char byte) { return byte != 0; }); };
    const char32_t character = m_plan.character(index);
    // The first font that has the character and draws it with ink: a glyph
    // that fails to load counts as lacking in its font, and so does one
    // drawn blank unless the character is a space; the next font that has
    // the character is tried.
    GlyphOrigin origin = m_plan.origin(character);
    FontSize size;
    bool blank = false;
    const auto pass = [&](int font, GlyphSource::Passed why) {
        if (font < GlyphSource::mostFonts)
            drawing->passed |= quint32(why) << (2 * font);
    };
    for (; origin.font >= 0; origin = m_plan.origin(character, origin.next)) {
        QString reason = m_plan.failure(origin);
        if (reason.isEmpty()) {
            if (!m_plan.fontSize(origin.font, &size, error))
                return false;
            FT_Face face = m_fonts[size_t(origin.font)].face;
            if (m_appliedFont != origin.font) {
                if (!applySize(face, size, error))
                    return false;
                m_appliedFont = origin.font;
            }
            if (rasterizeGlyph(face, origin.glyph, m_settings, &m_raster, &reason, m_plan.bold())) {
                const CellFacts cell = m_plan.cell(origin.font, m_raster.strike);
                drawing->clipped = placeGlyph(m_raster.bitmap, cell, bits);
                if (drawing->clipped && m_plan.fitsOutlines() && !m_raster.strike) {
                    // A tall symbol: drawn at the largest size at which its
                    // ink fits, or at its size after all.
                    m_appliedFont = -1;
                    const auto fitsAt = [&](int pixels) {
                        std::fill(bits, bits + bytes, '\0');
                        QString failed; // the size that fails is passed over
                        return applySize(face, { pixels, -1 }, &failed)
                                && rasterizeGlyph(face, origin.glyph, m_settings, &m_raster, &reason, m_plan.bold())
                                && !placeGlyph(m_raster.bitmap, m_plan.cell(origin.font, m_raster.strike), bits);
                    };
                    const InkBox ink = inkBox(m_raster.bitmap, cell.threshold);
                    const int fitted = SizeChoice::smallerToFit(size.pixels, ink, cell.width, cell.height, fitsAt);
                    drawing->smaller = fitted > 0;
                    drawing->smallerPixels = std::max(fitted, 0);
                    drawing->clipped = !drawing->smaller;
                    if (drawing->clipped) {
                        std::fill(bits, bits + bytes, '\0');
                        if (!applySize(face, size, error))
                            return false;
                        m_appliedFont = origin.font;
                        if (rasterizeGlyph(face, origin.glyph, m_settings, &m_raster, &reason, m_plan.bold()))
                            placeGlyph(m_raster.bitmap, m_plan.cell(origin.font, m_raster.strike), bits);
                    }
                }
                if (drawing->clipped || hasInk() || isBlankCharacter(character))
                    break;
                blank = true;
                pass(origin.font, GlyphSource::DrawsBlank);
                continue;
            }
        }
        pass(origin.font, GlyphSource::Fails);
        if (drawing->failedFont < 0) {
            drawing->failedFont = origin.font;
            drawing->failure = reason;
        }
    }
    // The fonts passed over without a try lack the character.
    const int tried = std::min(origin.font >= 0 ? origin.font : int(m_fonts.size()), int(GlyphSource::mostFonts));
    for (int font = 0; font < tried; ++font) {
        if (((drawing->passed >> (2 * font)) & 3u) == 0)
            pass(font, GlyphSource::Lacks);
    }
    drawing->origin = origin;
    drawing->size = size;
    drawing->strike = origin.font >= 0 && m_raster.strike;
    drawing->blank = origin.font < 0 && blank;
    return true;
}
