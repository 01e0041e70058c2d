#ifndef GLYPHREDRAW_H
#define GLYPHREDRAW_H

#include "actions/render/rendersettings.h"
#include "model/fontslots.h"

#include <QByteArray>
#include <QPoint>
#include <QStringList>
#include <QVector>

class FontChain;

// One glyph of a slot drawn again from fonts.
struct RedrawnGlyph
{
    int index = -1;
    QByteArray bits;        // the cell's bytes; all zero when no font has the character
    bool character = false; // it stands for one (codes 0x80-0xFF only with upper codes)
    bool drawn = false;     // a font of the chain had the character and drew it
    bool clipped = false;   // some of its ink fell outside the cell
};

// The font a redraw drew from, as the lookup found it: its file
// ("wqy-microhei.ttc:0") and the size it was set to for the slot, fitted to
// the cell or as asked; `strike` is the bitmap strike chosen, -1 for none.
struct RedrawnFrom
{
    QString file;
    int pixels = 0;
    int strike = -1;
};

// Draws glyphs `indexes` of slot `slot` of `group` from the opened fonts of
// `chain`, each exactly as SlotRenderer draws it into the slot's font file
// with the same settings: the slot's plan (which font draws it, at which
// size, on which baseline, moved by the shift) and the same placement in
// the cell. For taking a few glyphs from another font without drawing the
// whole slot. False with the reason when a font cannot be set to its size
// or an index is no glyph of the slot.
// `from`, when asked for, says where the chain's first font was found and
// its size.
bool redrawGlyphs(FontChain &chain, const RenderSettings &settings, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error,
                  RedrawnFrom *from = nullptr);

// The same from fonts named as `typeloom-cli render` takes them (files,
// "file.ttc:N" or installed font names), at `pixels` (0: the size render
// fits to the cell) and moved by `shift`, as --size and --shift ask for the
// slot; otherwise with render's defaults.
bool redrawGlyphs(const QStringList &fonts, int pixels, const QPoint &shift, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error,
                  RedrawnFrom *from = nullptr);

// A few glyphs with ink that show which font drew a slot: ideographs of a
// GB2312 slot, letters and digits of a code slot, of those in `bits` (the
// slot's bytes, `present` glyphs of them).
QVector<int> telltaleGlyphs(const GlyphLayout &layout, const QByteArray &bits, int present);

// Of `candidates` (fonts as render takes them), the first that draws every
// glyph `indexes` of the slot, at the size render fits to the cell, exactly
// as `bits` (the slot's bytes) has it: the font the slot was most likely
// drawn from. Empty when none does, or there are no glyphs to tell by.
QString fontThatDrew(const QStringList &candidates, const FontGroup &group, int slot, const QVector<int> &indexes,
                     const QByteArray &bits);

#endif // GLYPHREDRAW_H
