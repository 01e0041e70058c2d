#ifndef GLYPHDIFF_H
#define GLYPHDIFF_H

#include "fontdocument.h"

// Where two opened images, folders or font files differ: glyph by glyph,
// between the slots of the same font file name.
struct GlyphDifference
{
    int sourceA = -1; // slot in the first
    int sourceB = -1; // the same font in the second
    int index = -1;   // glyph index in both
};

struct DocumentDiff
{
    QVector<GlyphDifference> glyphs;
    QStringList onlyInA; // font file names the other does not have
    QStringList onlyInB;

    bool equal() const { return glyphs.isEmpty() && onlyInA.isEmpty() && onlyInB.isEmpty(); }
};

// Compares the glyphs as each document holds them now (edits included),
// reading slots not read yet. False with the reason when a slot cannot be
// read.
bool diffDocuments(FontDocument &a, FontDocument &b, DocumentDiff *diff, QString *error);

#endif // GLYPHDIFF_H
