#ifndef SHOW_H
#define SHOW_H

#include "actions/glyphs/glyphreader.h"
#include "cli/command.h"

#include <QStringList>

#include <functional>

class QTextStream;

// What show was asked for, already checked.
struct GlyphRequest
{
    QStringList paths; // an image, a folder of font files or a font file
    QString group;     // "small" or "large" for images named otherwise; empty: by name
    QString slot;      // the slot of a font file named otherwise; empty: by name
    QString text;      // what to draw
    QStringList fonts; // only these fonts, or pairs "c16.DZK+e16.DZK"; empty: every font
    QString png;       // draw into this picture instead of the terminal
    int scale = 0;     // pixels per glyph pixel in the picture; 0: the default
};

// What show --png does. Pictures need Qt's GUI libraries, which the other
// commands do without: typeloom-cli hands the work to a helper program.
using PictureShow = std::function<int(const GlyphRequest &request, QTextStream &out, QTextStream &err)>;

// The command show, with its options.
std::unique_ptr<Command> makeShowCommand(PictureShow picture);

// One line that show draws: in one font, or as the device draws it, from a
// pair of a Chinese font and a code font of one height (see pairLine()).
struct ShowFont
{
    SlotSource source; // the font, or the pair's Chinese font
    SlotSource codes;  // the pair's code font; no group for one font

    bool isPair() const { return codes.group != nullptr; }
    // "c16.DZK", or "c16.DZK+e16.DZK" for a pair.
    QString name() const;
    // The line of `keys`, read from the file or files.
    bool read(const QVector<GlyphKey> &keys, GlyphLine *line, QString *error) const;
    // Each glyph's width in the line of `keys`.
    QVector<int> widths(const QVector<GlyphKey> &keys) const;
};

// For show, on the terminal and in pictures alike: the fonts to draw in
// (those of --font, when given, where "c16.DZK+e16.DZK" or "c16+e16" names a pair), each
// slot measured, and the files that end before their slots named on `err`.
// False, with `exitCode` set, when there is nothing to draw; true with
// exitCode 1 when a file is short.
bool showSources(const GlyphRequest &request, QVector<ShowFont> *fonts, QTextStream &err, int *exitCode);

// What is wrong with the name of the picture `png`, or of the file at the
// end of its links (`resolved`, or empty for the name alone): one of the
// tool's own names (see foreignTargetProblem()). Empty when nothing is.
QString pictureTargetProblem(const QString &png, const QString &resolved);

// "<font> has no glyph for A U+0020" on `err`, when something is lacking;
// for a pair, for each of its fonts.
void reportLacking(const GlyphLine &line, QTextStream &err);

#endif // SHOW_H
