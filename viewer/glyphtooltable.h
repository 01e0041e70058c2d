#ifndef GLYPHTOOLTABLE_H
#define GLYPHTOOLTABLE_H

#include "actions/glyphs/glyphtools.h"

#include <QIcon>
#include <QString>
#include <QVector>

// The editing pane's tools, each described once: the Tools menu, the tool
// bar, their keys, Help → Keyboard Shortcuts and the names of the undo
// steps all come from these rows, and the translation finds their texts
// here (context "GlyphToolTable"). What a drawing tool draws is its pure
// function, drawStroke() of its GlyphTool; what a whole-glyph change does is
// transformGlyph() of its GlyphTransform. A new tool is a row here and its
// case there.

// A tool that draws along the pointer's path.
struct DrawingTool
{
    GlyphTool tool;
    const char *text;      // its entry in the Tools menu
    const char *keys;      // chooses it while the editing pane has the focus
    const char *inkStep;   // the undo step of a stroke in ink (the left button)
    const char *paperStep; // and in paper (the right button, or Alt)
    const char *icon;      // its picture on the tool bar (toolIcon())
};

// A change of the whole glyph at once. Its undo step is called as its menu
// entry is (stepName()).
struct WholeGlyphChange
{
    GlyphTransform transform;
    const char *text;
    const char *keys;
    const char *icon;
};

// In the order the Tools menu lists them; the pencil, the first, is chosen
// as the pane opens.
const QVector<DrawingTool> &drawingTools();
const QVector<WholeGlyphChange> &wholeGlyphChanges();
// The row of `tool`.
const DrawingTool &drawingTool(GlyphTool tool);
const WholeGlyphChange &wholeGlyphChange(GlyphTransform transform);

// A text of these rows in the viewer's language.
QString toolText(const char *text);
// A menu entry's words as an undo step names them: without the letter
// marked for the keyboard ("&Mirror Left and Right" → "Mirror Left and
// Right", "左右镜像(&M)" → "左右镜像") nor the dots of one that asks more.
QString stepName(const QString &menuText);
// A picture of the rows' `icon`: rows of '#' (ink) and '.' (none), one
// row a line, drawn in the palette's text colour at twice its size.
QIcon toolIcon(const char *icon);

#endif // GLYPHTOOLTABLE_H
