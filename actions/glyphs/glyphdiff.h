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
    int common = 0; // font files both have: the slots compared

    bool equal() const { return glyphs.isEmpty() && onlyInA.isEmpty() && onlyInB.isEmpty(); }
};

// Compares the glyphs as each document holds them now (edits included),
// reading slots not read yet. False with the reason when a slot cannot be
// read.
bool diffDocuments(FontDocument &a, FontDocument &b, DocumentDiff *diff, QString *error);

// How two documents named `a` and `b` differ, in a line: "a and b differ in
// 2 glyphs", "... in the font files they hold", "... in 1 glyph and the font
// files they hold"; empty when they are equal.
QString diffSummary(const DocumentDiff &diff, const QString &a, const QString &b);

// The font files only one of them holds: "only in A: c16.DZK", one a line.
QStringList diffOnlyLines(const DocumentDiff &diff);

#endif // GLYPHDIFF_H
