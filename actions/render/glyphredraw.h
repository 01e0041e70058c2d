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

// Draws glyphs `indexes` of slot `slot` of `group` from the opened fonts of
// `chain`, each exactly as SlotRenderer draws it into the slot's font file
// with the same settings: the slot's plan (which font draws it, at which
// size, on which baseline, moved by the shift) and the same placement in
// the cell. For taking a few glyphs from another font without drawing the
// whole slot. False with the reason when a font cannot be set to its size
// or an index is no glyph of the slot.
bool redrawGlyphs(FontChain &chain, const RenderSettings &settings, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error);

// The same from fonts named as `typeloom-cli render` takes them (files,
// "file.ttc:N" or installed font names), at `pixels` (0: the size render
// fits to the cell) and moved by `shift`, as --size and --shift ask for the
// slot; otherwise with render's defaults.
bool redrawGlyphs(const QStringList &fonts, int pixels, const QPoint &shift, const FontGroup &group, int slot,
                  const QVector<int> &indexes, QVector<RedrawnGlyph> *glyphs, QString *error);

#endif // GLYPHREDRAW_H
