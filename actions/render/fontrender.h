#ifndef FONTRENDER_H
#define FONTRENDER_H

#include "actions/render/rendersettings.h"
#include "actions/render/slotfonts.h"
#include "actions/render/slotrenderer.h"

#include <QString>
#include <QStringList>
#include <QVector>

class FontChain;

// What to render, from which fonts, into which folder.
struct RenderRequest
{
    QStringList fonts;            // the fallback chain: files, "file.ttc:N" or installed font names
    QVector<SlotFonts> slotFonts; // chains of their own for some slots
    QString outputDir;
    QVector<SlotChoice> chosen;
    RenderSettings settings;
    int workers = 0; // slots drawn at once; 0: one per core
    // Beside each font file, where its glyphs came from (sourcesFileName()),
    // written right after it.
    bool sourcesFiles = false;
};

// One font file written, or why not.
struct RenderedFile
{
    QString path;
    SlotRenderReport report;
    QString error; // empty when written: the file was replaced
    // Why its sources file was not written, though the font file was: the
    // sources file left there then names another file's hash, and is not
    // taken for this one's.
    QString sourcesError;
};

// Opens the fonts of the run in `chain` (every font once, numbered as the
// report names them), checks every target before
// anything is drawn (the folder is there; no target is one of the input
// fonts, another target, other than a regular file, or a file of another
// name or larger than a whole font file of its slot), then renders each slot
// into its font file, written as a whole or not at all. False with the
// reasons, one a line, when nothing could be started (with `usage` set when
// the request asks for what cannot be drawn: a --bold that leaves a slot's
// glyphs below half its cell); a file that cannot be drawn or written is
// named in its entry and the others are still written. Slots are drawn at
// once on several threads, each with its own FreeType; the bytes and the
// entries' order are those of one thread.
bool renderFontFiles(const RenderRequest &request, FontChain &chain, QVector<RenderedFile> *files, QString *error,
                     bool *usage = nullptr);

// Whether the request's --bold leaves every slot's glyphs at half its cell
// or more, as renderFontFiles() requires before it draws: false with the
// reasons, one a line (or why the fonts could not be opened), for a caller
// that checks several requests before drawing any. Opens the fonts in
// `chain`.
bool emboldeningUsable(const RenderRequest &request, FontChain &chain, QString *error);

// The baselines that both slots of each pair among the request's slots (c16
// and e16, c24 and e24, ...) share, by font file name: each slot planned
// alone first, then the row chosen that costs their main fonts the least of
// their size (see sharedBaseline()). Not for a pair of which a slot's size
// or shift is asked, nor one that cannot be planned (drawing names why).
// renderFontFiles() finds them for its own slots unless the request's
// settings already hold some: a caller that draws only some slots of a set
// (a recipe's make) finds them for the whole set and passes them on. False
// with the reason when the fonts cannot be opened into `chain`.
bool pairBaselines(const RenderRequest &request, FontChain &chain, QHash<QString, int> *baselines, QString *error);

// The slots named by a list such as "small", "large" or "c16,e16.DZK";
// false with the name that is no slot (empty for an empty name, as "c16,"
// or "," give).
bool parseSlotChoice(const QString &list, QVector<SlotChoice> *chosen, QString *unknown);

// What is wrong with the name parseSlotChoice() found no slot for, and what
// to write instead: "x16 is no slot; use small, large or ...".
QString unknownSlotText(const QString &unknown);

// The font file name ("c16.DZK") for "c16", "C16.dzk" and the like; empty
// for a name that is no slot.
QString slotFontName(const QString &name);

#endif // FONTRENDER_H
