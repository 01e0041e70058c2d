#ifndef GB2312SET_H
#define GB2312SET_H

// GB2312's own characters among the 94 x 94 positions of a Chinese slot:
// 682 symbols in areas A1 to A9 and 6763 ideographs in areas B0 to F7,
// 7445 in all. GBK, and Qt's GB2312 codec with it, gives characters to a few
// more positions of areas A2, A6 and A8 (small Roman numerals, vertical
// punctuation, pinyin letters); a font made for GB2312 need not have those.
//
// Whether the glyph `index` of a Chinese slot (see GlyphLayout) is one of
// GB2312's characters.
bool isGb2312Character(int index);

// How many there are: 7445.
constexpr int gb2312CharacterCount = 7445;

#endif // GB2312SET_H
