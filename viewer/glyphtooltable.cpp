#include "viewer/glyphtooltable.h"

#include <QCoreApplication>

#include <algorithm>

const QVector<DrawingTool> &drawingTools()
{
    // The keys are a pixel editor's: single letters, which act only in the
    // editing pane (in the grid, typing a glyph's label jumps to it).
    static const QVector<DrawingTool> tools {
        { GlyphTool::Pencil, QT_TRANSLATE_NOOP("GlyphToolTable", "&Pencil"), "B",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw"), QT_TRANSLATE_NOOP("GlyphToolTable", "Erase") },
        { GlyphTool::Eraser, QT_TRANSLATE_NOOP("GlyphToolTable", "&Eraser"), "E",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Erase"), QT_TRANSLATE_NOOP("GlyphToolTable", "Erase") },
        { GlyphTool::Line, QT_TRANSLATE_NOOP("GlyphToolTable", "&Line"), "L",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw a line"), QT_TRANSLATE_NOOP("GlyphToolTable", "Erase a line") },
        { GlyphTool::Rectangle, QT_TRANSLATE_NOOP("GlyphToolTable", "&Rectangle"), "U",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw a rectangle"),
          QT_TRANSLATE_NOOP("GlyphToolTable", "Erase a rectangle") },
        { GlyphTool::FilledRectangle, QT_TRANSLATE_NOOP("GlyphToolTable", "F&illed Rectangle"), "Shift+U",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw a filled rectangle"),
          QT_TRANSLATE_NOOP("GlyphToolTable", "Erase a filled rectangle") },
        { GlyphTool::Fill, QT_TRANSLATE_NOOP("GlyphToolTable", "&Flood Fill"), "G",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Fill with ink"),
          QT_TRANSLATE_NOOP("GlyphToolTable", "Fill with paper") },
    };
    return tools;
}

const QVector<WholeGlyphChange> &wholeGlyphChanges()
{
    static const QVector<WholeGlyphChange> changes {
        { GlyphTransform::Invert, QT_TRANSLATE_NOOP("GlyphToolTable", "In&vert"), "Ctrl+I",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Invert the glyph") },
        { GlyphTransform::Mirror, QT_TRANSLATE_NOOP("GlyphToolTable", "&Mirror Left and Right"), "Shift+H",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Mirror the glyph") },
        { GlyphTransform::Flip, QT_TRANSLATE_NOOP("GlyphToolTable", "Flip &Top and Bottom"), "Shift+V",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Flip the glyph") },
    };
    return changes;
}

const DrawingTool &drawingTool(GlyphTool tool)
{
    const QVector<DrawingTool> &tools = drawingTools();
    const auto row = std::find_if(tools.begin(), tools.end(), [tool](const DrawingTool &t) { return t.tool == tool; });
    return row != tools.end() ? *row : tools.first();
}

const WholeGlyphChange &wholeGlyphChange(GlyphTransform transform)
{
    const QVector<WholeGlyphChange> &changes = wholeGlyphChanges();
    const auto row = std::find_if(changes.begin(), changes.end(),
                                  [transform](const WholeGlyphChange &c) { return c.transform == transform; });
    return row != changes.end() ? *row : changes.first();
}

QString toolText(const char *text)
{
    return QCoreApplication::translate("GlyphToolTable", text);
}
