#include "actions/render/slotplan.h"

#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphraster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The box centred in the cell; a box taller than the cell (a strike or an
// asked size larger than it) starts at its top, since tall glyphs reach the
// ascent far more often than the descent.
int centredBaseline(int cellHeight, const FontSizing &line)
{
    return qMax(0, floorHalf(cellHeight - (line.ascent + line.descent))) + line.ascent;
}

// The baseline the run sets for the slot, -1 when none (nor when the slot's
// size or shift is asked: then its glyphs stand where they are asked).
int askedBaseline(const RenderSettings &settings, const QString &fontName, int cellHeight)
{
    if (settings.sizes.contains(fontName) || settings.shifts.contains(fontName))
        return -1;
    const int baseline = settings.baselines.value(fontName, -1);
    return baseline >= 0 && baseline <= cellHeight ? baseline : -1;
}

quint64 failingKey(int font, unsigned glyph)
{
    return quint64(font) << 32 | glyph;
}

} // namespace

SlotPlan::SlotPlan(const std::vector<ChainFont> &fonts, const GlyphLayout &layout, const QString &fontName,
                   const RenderSettings &settings)
    : m_fonts(fonts),
      m_layout(layout),
      m_fontName(fontName),
      m_settings(settings),
      m_characters(layout, settings.upperCodes),
      m_sizeChoice(m_layout, m_settings, settings.sizes.value(fontName), settings.bold.value(fontName),
                   askedBaseline(settings, fontName, layout.height)),
      m_shift(settings.shifts.value(fontName)),
      m_bold(settings.bold.value(fontName)),
      m_fit(!settings.sizes.contains(fontName) && !settings.shifts.contains(fontName))
{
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

bool SlotPlan::sizeFont(int font, const QVector<unsigned> &reference, const QVector<unsigned> &drawn, QString *error)
{
    const ChainFont &chainFont = m_fonts[size_t(font)];
    if (m_sizeChoice.choose(chainFont.face, reference, drawn, &m_sizings[font], error))
        return true;
    *error = QStringLiteral("%1 for %2: %3").arg(chainFont.fileLabel(), m_fontName, *error);
    return false;
}

bool SlotPlan::make(QString *error)
{
    // Each font at its size; the font that draws most of the slot sets the
    // baseline that every glyph stands on.
    const int fontCount = int(m_fonts.size());
    QVector<int> counts;
    // Per font, the glyphs of a code slot it draws (224 at most: its sizes
    // are chosen by their widths), and the glyphs whose ink sizes it: the
    // ideographs of a Chinese slot, the letters of a code slot it draws.
    QVector<QVector<unsigned>> codeGlyphs;
    QVector<QVector<unsigned>> reference;
    FontSizing mainLine;
    GlyphRaster raster;
    for (bool planned = false; !planned;) {
        // First which font draws how many glyphs.
        counts.fill(0, fontCount);
        codeGlyphs.fill({}, fontCount);
        reference.fill({}, fontCount);
        m_sizings.fill({}, fontCount);
        for (int index = 0; index < m_layout.glyphs(); ++index) {
            const char32_t c = character(index);
            const GlyphOrigin found = firstUsable(c);
            if (found.font < 0)
                continue;
            ++counts[found.font];
            if (m_layout.charset == GlyphLayout::Codes)
                codeGlyphs[found.font] << found.glyph;
            const bool sizesFont = m_layout.charset == GlyphLayout::Codes
                    ? (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')
                    : c >= 0x4E00 && c <= 0x9FFF;
            if (sizesFont)
                reference[found.font] << found.glyph;
        }
        mainLine = {};
        m_mainFont = -1;
        int mainCount = 0;
        for (int f = 0; f < fontCount; ++f) {
            if (counts.at(f) == 0)
                continue;
            if (!sizeFont(f, reference.at(f), codeGlyphs.at(f), error))
                return false;
            if (counts.at(f) > mainCount) {
                mainCount = counts.at(f);
                mainLine = m_sizings.at(f);
                m_mainFont = f;
            }
        }
        // A code slot's glyphs tried at their sizes: when one fails, the
        // slot is planned again without it, so that the font standing in
        // for it is sized by the widths of all it draws.
        planned = true;
        for (int f = 0; m_layout.charset == GlyphLayout::Codes && f < fontCount; ++f) {
            for (const unsigned glyph : codeGlyphs.at(f)) {
                QString reason;
                if (!rasterizeGlyph(m_fonts[size_t(f)].face, glyph, m_settings, &raster, &reason, m_bold)) {
                    m_failing.insert(failingKey(f, glyph), reason);
                    planned = false;
                }
            }
        }
    }
    // A baseline the run sets holds where the main font was fitted to it;
    // a strike or a font's line stays where its own box puts it.
    const int asked = askedBaseline(m_settings, m_fontName, m_layout.height);
    m_mainSizing = mainLine;
    m_baseline = asked >= 0 && mainLine.fitted ? asked : centredBaseline(m_layout.height, mainLine);

    // The other fonts of the chain stand in where a glyph fails or comes out
    // blank while drawing, which only drawing finds out; their size depends
    // on the cell alone, so it is chosen now. A font that cannot be set to
    // one fails the slot only once a glyph is taken from it.
    m_drawsSome.fill(false, fontCount);
    m_sizeFailures.fill(QString(), fontCount);
    for (int f = 0; f < fontCount; ++f) {
        m_drawsSome[f] = counts.at(f) > 0;
        QString failure;
        if (!m_drawsSome.at(f) && !sizeFont(f, {}, {}, &failure))
            m_sizeFailures[f] = failure;
    }
    return true;
}

int SlotPlan::smallestFittedSize() const
{
    // Stand-ins do not count: they draw none of the slot as planned.
    int smallest = -1;
    for (int font = 0; font < m_sizings.size(); ++font) {
        const FontSizing &sizing = m_sizings.at(font);
        if (m_drawsSome.at(font) && sizing.fitted && (smallest < 0 || sizing.size.pixels < smallest))
            smallest = sizing.size.pixels;
    }
    return smallest;
}

bool SlotPlan::fontSize(int font, FontSize *size, QString *error) const
{
    if (!m_sizeFailures.at(font).isEmpty()) {
        *error = m_sizeFailures.at(font);
        return false;
    }
    *size = m_sizings.at(font).size;
    return true;
}

CellFacts SlotPlan::cell(int font, bool strike) const
{
    CellFacts cell;
    cell.width = m_layout.width;
    cell.height = m_layout.height;
    // A strike is placed by its own box, never moved by its ink.
    const bool byStrike = strike && m_sizings.at(font).size.strike >= 0;
    cell.baseline = byStrike ? centredBaseline(m_layout.height, m_sizings.at(font)) : m_baseline;
    cell.fitRows = m_fit && !strike;
    cell.shift = m_shift;
    cell.fixedPitch = m_layout.charset == GlyphLayout::Codes && FT_IS_FIXED_WIDTH(m_fonts[size_t(font)].face);
    // Ink from the threshold, or from half coverage when none was asked.
    cell.threshold = m_settings.threshold > 0 ? m_settings.threshold : 128;
    return cell;
}
