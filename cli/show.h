#ifndef SHOW_H
#define SHOW_H

#include "actions/glyphs/slotsource.h"
#include "cli/command.h"

#include <QStringList>

#include <functional>

class QTextStream;

// What show was asked for, already checked.
struct GlyphRequest
{
    QStringList paths; // an image or a folder of font files
    QString group;     // "small" or "large" for images named otherwise; empty: by name
    QString text;      // what to draw
    QStringList fonts; // only these fonts; empty: every font
    QString png;       // draw into this picture instead of the terminal
    int scale = 0;     // pixels per glyph pixel in the picture; 0: the default
};

// What show --png does. Pictures need Qt's GUI libraries, which the other
// commands do without: typeloom-cli hands the work to a helper program.
using PictureShow = std::function<int(const GlyphRequest &request, QTextStream &out, QTextStream &err)>;

// The command show, with its options.
std::unique_ptr<Command> makeShowCommand(PictureShow picture);

// For show, on the terminal and in pictures alike: the slots to draw from
// (those of --font, when given), each measured, and the files that end
// before their slots named on `err`. False, with `exitCode` set, when there
// is nothing to draw; true with exitCode 1 when a file is short.
bool showSources(const GlyphRequest &request, QVector<SlotSource> *sources, QTextStream &err, int *exitCode);

// "<font> has no glyph for A U+0020" on `err`, when something is lacking.
void reportLacking(const SlotSource &source, const QStringList &lacking, QTextStream &err);

#endif // SHOW_H
