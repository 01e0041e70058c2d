#include "actions/render/glyphdrawer.h"

#include "actions/provenance/glyphsources.h"
#include "actions/render/boxdrawing.h"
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

// Characters of a kind whose ink height should match across the fonts of
// a slot, and those they are measured by, in the order tried; empty for
// others (letters of other cases, ideographs).
QVector<char32_t> referencesOfKind(char32_t character)
{
    if (character >= 0x2160 && character <= 0x217F)
        return { 0x2162, 0x2160, 0x2161 }; // Ⅲ Ⅰ Ⅱ
    switch (QChar::category(uint(character))) {
    case QChar::Letter_Uppercase:
        return { U'H', U'E', U'I' };
    case QChar::Number_DecimalDigit:
        return { U'0', U'8' };
    case QChar::Symbol_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
        return { U'%', U'#', U'&', U'H' };
    default:
        return {};
    }
}

quint64 kindKey(int font, char32_t reference)
{
    return quint64(font) << 32 | reference;
}

// The ink height of `character` in `face` at its current size; 0 without
// ink or when it cannot be drawn.
int inkHeight(FT_Face face, char32_t character, const RenderSettings &settings, int bold, GlyphRaster *raster)
{
    const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(character));
    QString failed;
    if (!glyph || !rasterizeGlyph(face, glyph, settings, raster, &failed, bold))
        return 0;
    return inkBox(raster->bitmap, settings.threshold > 0 ? settings.threshold : 128).height();
}

} // namespace

int GlyphDrawer::kindSize(int font, char32_t character, const FontSize &planned)
{
    const int main = m_plan.mainFont();
    const QVector<char32_t> references = referencesOfKind(character);
    if (main < 0 || main == font || references.isEmpty() || planned.strike >= 0 || !m_plan.fitsOutlines())
        return -1;
    const quint64 key = kindKey(font, references.first());
    const auto known = m_kindSizes.constFind(key);
    if (known != m_kindSizes.constEnd())
        return *known;
    int best = -1;
    FT_Face mainFace = m_fonts[size_t(main)].face, face = m_fonts[size_t(font)].face;
    FontSize mainSize;
    QString failed;
    m_appliedFont = -1; // sizes are set here for measuring
    if (FT_IS_SCALABLE(face) && m_plan.fontSize(main, &mainSize, &failed) && applySize(mainFace, mainSize, &failed)) {
        for (const char32_t reference : references) {
            const int target = inkHeight(mainFace, reference, m_settings, m_plan.bold(), &m_raster);
            if (target <= 0 || !applySize(face, planned, &failed))
                continue;
            const int height = inkHeight(face, reference, m_settings, m_plan.bold(), &m_raster);
            if (height <= 0)
                continue;
            // Ink grows with the size: the estimate, and a pixel either side.
            const int estimate = qMax(1, (planned.pixels * target + height / 2) / height);
            int bestOff = -1;
            for (int pixels = qMax(1, estimate - 1); pixels <= estimate + 1; ++pixels) {
                if (!applySize(face, { pixels, -1 }, &failed))
                    continue;
                const int off = qAbs(inkHeight(face, reference, m_settings, m_plan.bold(), &m_raster) - target);
                if (bestOff < 0 || off < bestOff) {
                    bestOff = off;
                    best = pixels;
                }
            }
            break;
        }
    }
    m_kindSizes.insert(key, best);
    return best;
}

GlyphDrawer::GlyphDrawer(const std::vector<ChainFont> &fonts, const SlotPlan &plan, const RenderSettings &settings)
    : m_fonts(fonts),
      m_plan(plan),
      m_settings(settings)
{
}

bool GlyphDrawer::draw(int index, char *bits, int bytes, GlyphDrawing *drawing, QString *error)
{
    return drawCharacter(m_plan.character(index), bits, bytes, drawing, error);
}

void GlyphDrawer::findFontLines(int bytes)
{
    // Drawn as any glyph is, without making them: where the font's own ─
    // and │ reach the edges is where the lines the tool makes go, so that
    // they meet the font's own where it keeps them.
    m_linesFound = true;
    const int width = m_plan.cell(0).width, height = m_plan.cell(0).height;
    QByteArray line(bytes, '\0');
    GlyphDrawing drawing;
    QString failed;
    m_findingLines = true;
    if (drawCharacter(0x2500, line.data(), bytes, &drawing, &failed) && drawing.origin.font >= 0
        && reachesItsEdges(0x2500, line.constData(), width, height))
        m_lineRow = firstInkOnEdge(line.constData(), width, height, false);
    if (drawCharacter(0x2502, line.data(), bytes, &drawing, &failed) && drawing.origin.font >= 0
        && reachesItsEdges(0x2502, line.constData(), width, height))
        m_lineColumn = firstInkOnEdge(line.constData(), width, height, true);
    m_findingLines = false;
    m_appliedFont = -1;
}

bool GlyphDrawer::drawCharacter(char32_t character, char *bits, int bytes, GlyphDrawing *drawing, QString *error)
{
    *drawing = GlyphDrawing();
    std::fill(bits, bits + bytes, '\0');
    const auto hasInk = [&]() { return std::any_of(bits, bits + bytes, [](char byte) { return byte != 0; }); };
    // The first font that has the character and draws it with ink: a glyph
    // that fails to load counts as lacking in its font, and so does one
    // drawn blank unless the character is a space; the next font that has
    // the character is tried.
    GlyphOrigin origin = m_plan.origin(character);
    FontSize size;
    FontSize planned; // the font's size as the plan holds it, which the report names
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
            // A font other than the main one draws capitals, figures,
            // Roman numerals and symbols at the size that gives them the
            // main font's ink.
            planned = size;
            const int matching = kindSize(origin.font, character, size);
            drawing->matched = matching > 0 && matching != size.pixels;
            if (drawing->matched) {
                size = { matching, -1 };
                drawing->matchedPixels = matching;
            }
            if (m_appliedFont != origin.font || m_appliedPixels != size.pixels) {
                if (!applySize(face, size, error))
                    return false;
                m_appliedFont = origin.font;
                m_appliedPixels = size.pixels;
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
                        m_appliedPixels = size.pixels;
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
    // Lines of tables and frames: kept from the font where they reach the
    // cell's edges as they point, else drawn from the character's
    // definition, with strokes of the slot's weight.
    if (origin.font >= 0 && isBoxDrawing(character) && m_plan.fitsOutlines() && !m_findingLines) {
        const int width = m_plan.cell(origin.font).width, height = m_plan.cell(origin.font).height;
        if (!reachesItsEdges(character, bits, width, height)) {
            if (!m_linesFound) {
                QByteArray kept(bits, bytes);
                const GlyphDrawing drawn = *drawing;
                findFontLines(bytes);
                std::copy(kept.constBegin(), kept.constEnd(), bits);
                *drawing = drawn;
            }
            m_made.fill('\0', bytes);
            drawBoxCharacter(character, width, height, lightLine(height, m_plan.bold()), m_made.data(), m_lineColumn,
                             m_lineRow);
            std::copy(m_made.constBegin(), m_made.constEnd(), bits);
            drawing->made = true;
            drawing->clipped = false;
            drawing->smaller = false;
        }
    }
    drawing->origin = origin;
    drawing->size = planned;
    drawing->strike = origin.font >= 0 && m_raster.strike;
    drawing->reduced = origin.font >= 0 && !drawing->made && m_raster.reduced;
    drawing->blank = origin.font < 0 && blank;
    return true;
}
