#ifndef RECIPEMAKE_H
#define RECIPEMAKE_H

#include "actions/images/groupresult.h"
#include "actions/recipe/overrides.h"
#include "actions/render/slotrenderer.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct Recipe;

// A glyph that differs between what a recipe draws and the file on disk.
struct RecipeGlyphDifference
{
    QString character; // empty where the glyph stands for none
    QString code;      // "B0A1" in a Chinese slot, "0x41" in a code slot
    qint64 offset = 0; // of the glyph in the font file
};

// What a make did with one slot's font file, or what a check found.
struct MadeSlot
{
    enum State {
        Unchanged, // nothing it depends on changed: not drawn
        Drawn,     // drawn and written
        Failed,    // could not be drawn or written: the file stays as it was
        Exact,     // check: the file is what the recipe draws
        Differs,   // check: it is not
    };
    QString name; // "c16.DZK"
    QString path;
    State state = Unchanged;
    QStringList why;                               // why it was drawn, or why it differs, as far as can be told
    QString error;                                 // Failed, or a check that could not draw it
    SlotRenderReport report;                       // Drawn
    int differing = 0;                             // Differs: glyphs that differ
    QVector<RecipeGlyphDifference> firstDiffering; // the first of them, at most SlotRenderReport::namedAtMost
    qint64 sizeOnDisk = -1;                        // Differs: the file's size, -1 when it is missing
    qint64 sizeDrawn = 0;
    // The glyphs its overrides replace, by index, each with the override
    // that won: those this make or check put over it, or, Unchanged, those
    // the last make did.
    QVector<AppliedOverride> overrides;
    // Check: overrides that no longer apply, each "<file>:<line>: glyph <g>: <what>".
    QStringList overrideProblems;
};

// What a make did with one group's image, or what a check found.
struct MadeImage
{
    enum State {
        Unchanged, // no font file or base image of its group changed
        Built,     // built and verified
        Kept,      // not built, since a font file of its group was not written: it stays as it was
        Failed,    // not built, or built and not verified: see `result` and `error`
        Exact,     // check: the image is what its font files and base image make
        Differs,   // check: it is not
    };
    const FontGroup *group = nullptr;
    QString path;
    State state = Unchanged;
    QStringList why;
    QString error;
    GroupResult result;          // Built or Failed: what the builder said
    qint64 firstDifference = -1; // Differs: the first offset that differs
};

struct MakeReport
{
    enum Outcome {
        Done,    // everything made or checked, and exact
        Failed,  // a file was not written, or a check found a difference
        Refused, // the recipe asks for what cannot be done: nothing written
    };
    Outcome outcome = Done;
    QString problem; // Refused: why, one problem a line
    bool check = false;
    QVector<MadeSlot> slotFiles;
    QVector<MadeImage> images;
    QStringList createdFolders;
    QString manifestPath;
    bool manifestWritten = false;
    QString manifestError; // writing it failed
    QStringList warnings;
    // Characters of the recipe's text files that the images do not hold,
    // one a line as missingCharacters() gives them.
    QStringList missingCharacters;

    // Whether the make wrote anything.
    bool wroteAnything() const;
};

// Makes what `recipe` describes: draws the font files whose fonts, options
// or tool changed since the manifest beside the recipe says they were made
// (every one without a manifest), builds and verifies each image whose font
// files or base image changed, from the font files of this run alone, and
// writes the manifest when anything in it changed. Each slot's overrides
// are applied after it is drawn; one that does not apply refuses the make.
// With `check`, writes nothing: draws every slot in memory and compares the
// files on disk, and names the overrides that no longer apply.
MakeReport makeRecipe(const Recipe &recipe, bool check);

#endif // RECIPEMAKE_H
