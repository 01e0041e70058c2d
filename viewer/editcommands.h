#ifndef EDITCOMMANDS_H
#define EDITCOMMANDS_H

#include "viewer/editabledocument.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QUndoCommand>
#include <QVector>

// One glyph from one state to another: a pixel set, a glyph moved, pasted
// or cleared.
class SetGlyphCommand : public QUndoCommand
{
public:
    SetGlyphCommand(EditableDocument *document, int source, int index, const QByteArray &before,
                    const QByteArray &after, const QString &text);
    void undo() override;
    void redo() override;

private:
    EditableDocument *m_document;
    int m_source;
    int m_index;
    QByteArray m_before;
    QByteArray m_after;
};

// Several glyphs of a slot at once, such as every glyph of the slot moved
// by whole pixels. Only the glyphs that change are held, and only they are
// set back: glyphs read again from the file meanwhile stay as read.
class SetGlyphsCommand : public QUndoCommand
{
public:
    SetGlyphsCommand(EditableDocument *document, int source, const QVector<GlyphChange> &changes, const QString &text);
    void undo() override;
    void redo() override;
    int source() const { return m_source; }
    const QVector<GlyphChange> &changes() const { return m_changes; }

private:
    EditableDocument *m_document;
    int m_source;
    QVector<GlyphChange> m_changes;
};

// How glyphs were taken from a font: the font, the pixel size (0: fitted
// to the cell) and the shift, as Take from a Font… chose them.
struct TakeChoice
{
    QString font;
    int pixels = 0;
    QPoint shift;
};

// Glyphs taken from a font, as one step that remembers how: saved into a
// recipe, the glyphs it still holds become a rule rather than pixels.
class TakeGlyphsCommand : public SetGlyphsCommand
{
public:
    TakeGlyphsCommand(EditableDocument *document, int source, const QVector<GlyphChange> &changes,
                      const TakeChoice &choice, const QString &text)
        : SetGlyphsCommand(document, source, changes, text),
          m_choice(choice)
    {
    }
    const TakeChoice &choice() const { return m_choice; }

private:
    TakeChoice m_choice;
};

#endif // EDITCOMMANDS_H
