#ifndef EDITCOMMANDS_H
#define EDITCOMMANDS_H

#include <QByteArray>
#include <QUndoCommand>
#include <QVector>

class EditableDocument;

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

// Every glyph of a slot moved by whole pixels, for fonts that sit off in
// their cells. The glyphs that lost ink at the edge are known after the
// first redo.
class MoveSlotCommand : public QUndoCommand
{
public:
    MoveSlotCommand(EditableDocument *document, int source, int dx, int dy, const QString &text);
    void undo() override;
    void redo() override;

    const QVector<int> &lostInk() const { return m_lost; }

private:
    EditableDocument *m_document;
    int m_source;
    int m_dx;
    int m_dy;
    QByteArray m_before;
    QVector<int> m_lost;
};

#endif // EDITCOMMANDS_H
