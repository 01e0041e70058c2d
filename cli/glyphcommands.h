#ifndef GLYPHCOMMANDS_H
#define GLYPHCOMMANDS_H

#include <QStringList>

class QTextStream;

// What inspect and show were asked for, already checked.
struct GlyphRequest
{
    QStringList paths;  // images or folders of font files
    QString group;      // "small" or "large" for images named otherwise; empty: by name
    bool json = false;
    QString text;       // show: what to draw
    QStringList fonts;  // show: only these fonts; empty: every font
    QString png;        // show: draw into this picture instead of the terminal
    int scale = 0;      // show: pixels per glyph pixel in the picture; 0: the default
};

// Reports on every slot of each path: cell, glyphs, empty glyphs, ink box.
int runInspect(const GlyphRequest &request, QTextStream &out, QTextStream &err);

// Draws the text in each font of one path, on the terminal or into a picture.
int runShow(const GlyphRequest &request, QTextStream &out, QTextStream &err);

#endif // GLYPHCOMMANDS_H
