/*
 * Undo steps that hold the states before and after and set them through EditableDocument, whose
 * signals tell the views. Constructors only record: QUndoStack calls redo() on push, which makes
 * the change. The document is pointed to, not owned, and must outlive the steps.
 */
#include "viewer/editcommands.h"

SetGlyphCommand::SetGlyphCommand(EditableDocument *document, int source, int index, const QByteArray &before,
                                 const QByteArray &after, const QString &text)
    : QUndoCommand(text),
      m_document(document),
      m_source(source),
      m_index(index),
      m_before(before),
      m_after(after)
{
}

void SetGlyphCommand::undo()
{
    m_document->setGlyph(m_source, m_index, m_before);
}

void SetGlyphCommand::redo()
{
    m_document->setGlyph(m_source, m_index, m_after);
}

SetGlyphsCommand::SetGlyphsCommand(EditableDocument *document, int source, const QVector<GlyphChange> &changes,
                                   const QString &text)
    : QUndoCommand(text),
      m_document(document),
      m_source(source),
      m_changes(changes)
{
}

void SetGlyphsCommand::undo()
{
    // The same list serves both ways; true picks each change's `before`.
    m_document->setGlyphs(m_source, m_changes, true);
}

void SetGlyphsCommand::redo()
{
    m_document->setGlyphs(m_source, m_changes, false);
}
