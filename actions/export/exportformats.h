#ifndef EXPORTFORMATS_H
#define EXPORTFORMATS_H

#include "actions/glyphs/slotglyphs.h"

#include <QStringList>
#include <QVector>

class SlotCharacters;

// How a slot is written, in any format.
struct ExportOptions
{
    bool keepEmpty = false; // write glyphs without ink too
    // The characters of codes 0x80-0xFF of a code slot (upperCodesOption(),
    // 128 of them); empty: those codes have no character and are left out.
    QVector<char32_t> upperCodes;
};

// What went into the file and what could not.
struct ExportSummary
{
    int written = 0; // glyphs written (a glyph under both spellings counts once)
    int emptyLeftOut = 0;
    int withoutCharacter = 0;          // glyphs with ink at a place no character stands for
    QStringList firstWithoutCharacter; // their labels, the first eight
};

// One format a slot can be written in: a row of the table of formats.
struct ExportFormat
{
    QString name;        // as --format takes it: "bdf"
    QString title;       // as menus and messages name it: "BDF"
    QString extension;   // of its files, without the dot: "bdf"
    QString description; // what it is, in a few words
    // Whether `target` ("c16.bdf") may be written with the glyphs of the
    // slot whose font file is `fontName`: what is wrong, or empty. As
    // bdfTargetProblem() takes it: `resolved` empty before anything is read.
    QString (*targetProblem)(const QString &target, const QString &resolved, const QString &fontName);
    // Whether every glyph that stands for a character can be written under
    // it: false with what repeats (see bdfCharactersOwn()).
    bool (*charactersOwn)(const SlotCharacters &characters, QString *problem);
    // Writes `glyphs` to `target`, checked first and replaced whole or not
    // at all; false with the reason, naming the file (see exportBdf()).
    bool (*write)(const SlotGlyphs &glyphs, const ExportOptions &options, const QString &target, ExportSummary *summary,
                  QString *error);

    // The file a slot is written to by default: "c16.bdf" for c16.DZK.
    QString fileName(const QString &fontName) const;
};

// Every format, the default first.
const QVector<ExportFormat> &exportFormats();
// The format of that name in any letter case, as --format takes it; null
// for none.
const ExportFormat *exportFormatNamed(const QString &name);
// The names, for a message: "bdf".
QString exportFormatNames();

#endif // EXPORTFORMATS_H
