#ifndef EDITCOMMANDS_H
#define EDITCOMMANDS_H

#include "viewer/editabledocument.h"

#include <QByteArray>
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

private:
    EditableDocument *m_document;
    int m_source;
    QVector<GlyphChange> m_changes;
};

#endif // EDITCOMMANDS_H
