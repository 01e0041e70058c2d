#include "model/gb2312set.h"

#include "model/glyphlayout.h"

namespace {

// The positions GB2312 assigns, per area of the symbol rows as ranges of
// positions; the ideograph areas B0 to F7 are full but for D7FA to D7FE.
struct PositionRange
{
    int area;
    int first;
    int last;
};

constexpr PositionRange symbolRanges[] = {
    { 0xA1, 0xA1, 0xFE },                       // punctuation and signs
    { 0xA2, 0xB1, 0xE2 },                       // numbers with dots, brackets and circles
    { 0xA2, 0xE5, 0xEE }, { 0xA2, 0xF1, 0xFC }, // Roman numerals
    { 0xA3, 0xA1, 0xFE },                       // full-width ASCII
    { 0xA4, 0xA1, 0xF3 },                       // hiragana
    { 0xA5, 0xA1, 0xF6 },                       // katakana
    { 0xA6, 0xA1, 0xB8 },                       // Greek
    { 0xA6, 0xC1, 0xD8 }, { 0xA7, 0xA1, 0xC1 }, // Cyrillic
    { 0xA7, 0xD1, 0xF1 }, { 0xA8, 0xA1, 0xBA }, // pinyin letters
    { 0xA8, 0xC5, 0xE9 },                       // bopomofo
    { 0xA9, 0xA4, 0xEF },                       // box drawing
};

constexpr bool inSet(int area, int position)
{
    if (area >= 0xB0 && area <= 0xF7)
        return area != 0xD7 || position <= 0xF9;
    for (const PositionRange &range : symbolRanges) {
        if (range.area == area && position >= range.first && position <= range.last)
            return true;
    }
    return false;
}

constexpr int countSet()
{
    int count = 0;
    for (int index = 0; index < 94 * 94; ++index)
        count += inSet(GlyphLayout::gb2312Area(index), GlyphLayout::gb2312Position(index)) ? 1 : 0;
    return count;
}

static_assert(countSet() == gb2312CharacterCount, "GB2312 has 682 symbols and 6763 ideographs");

} // namespace

bool isGb2312Character(int index)
{
    return index >= 0 && index < 94 * 94 && inSet(GlyphLayout::gb2312Area(index), GlyphLayout::gb2312Position(index));
}
