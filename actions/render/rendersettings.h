#ifndef RENDERSETTINGS_H
#define RENDERSETTINGS_H

#include <QHash>
#include <QPoint>
#include <QString>
#include <QVector>

// How glyphs are drawn from outline and bitmap fonts into the slots' cells.
struct RenderSettings
{
    enum class Hinting {
        Native, // the font's own instructions (FreeType's hinter)
        Auto,   // FreeType's auto-hinter
        None,
    };

    Hinting hinting = Hinting::Native;
    bool bitmaps = true; // embedded bitmap strikes, where the font has one at the size
    int threshold = 0;   // 1-255: render grey, ink where coverage reaches it; 0: monochrome
    // Neither hinting nor threshold asked for: TrueType glyphs that carry no
    // instructions (nothing fits them to small sizes) are drawn four times
    // larger in grey and reduced to the cell keeping strokes and counters.
    bool legible = true;
    // The codec codes 0x80-0xFF of code slots stand for, as named (for
    // reports and recipes), and its characters, decoded once for the run
    // (upperCodesOption()); empty: those codes are left empty.
    QString upperCodec;
    QVector<char32_t> upperCodes;
    // Per font file name ("c16.DZK"): the pixel size, and a move of every
    // glyph by whole pixels (x right, y down).
    QHash<QString, int> sizes;
    QHash<QString, QPoint> shifts;
    QHash<QString, int> bold; // pixels every stroke is made thicker by
    // Per font file name: the row its glyphs stand on, set by the run so
    // that both slots of a pair share one; outline fonts are sized to fit
    // the cell above and below it.
    QHash<QString, int> baselines;
};

#endif // RENDERSETTINGS_H
