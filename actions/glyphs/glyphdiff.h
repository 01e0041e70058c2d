#ifndef GLYPHDIFF_H
#define GLYPHDIFF_H

#include "actions/glyphs/fontdocument.h"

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
    int compared = 0; // slots that both have, compared glyph by glyph

    bool equal() const { return glyphs.isEmpty() && onlyInA.isEmpty() && onlyInB.isEmpty(); }
};

// Compares the glyphs as each document holds them now (edits included),
// reading slots not read yet. False with the reason when a slot cannot be
// read.
bool diffDocuments(FontDocument &a, FontDocument &b, DocumentDiff *diff, QString *error);

// What diff says of two that have no slot in common.
QString nothingInCommon(const QString &a, const QString &b);

// Two paths compared as typeloom-cli diff compares them: images, folders or
// font files, as FontDocument opens them. Two folders are compared by the
// font files they hold and, slot by slot, by the images they hold (ziku.bin,
// ziku48.bin); a folder's images are not compared with an image or a font
// file, and are named as not compared.
struct PathDiff
{
    struct Part
    {
        QString image; // empty: the paths' own slots; else the image of this name in both folders
        FontDocument a, b;
        DocumentDiff diff;
    };
    QVector<Part> parts; // the paths' own slots first, then the images in both folders
    QStringList onlyInA; // font files, then images, that only one holds
    QStringList onlyInB;
    QStringList notCompared; // the paths of images in a folder compared with a file

    int differingGlyphs() const;
    // Whether any slot was in both and compared: false for c16.DZK against
    // c24.DZK, or ziku.bin against ziku48.bin.
    bool inCommon() const;
    // Something was compared, it is equal, and each holds what the other does.
    bool equal() const;
};

// `group` and `slot` name what a file's name does not say, as for
// FontDocument::open(). False with the reason when a path cannot be opened
// or a slot cannot be read.
bool diffPaths(const QString &a, const QString &b, const QString &group, const QString &slot, PathDiff *diff,
               QString *error);

#endif // GLYPHDIFF_H
