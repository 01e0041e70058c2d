#include "editcommands.h"

#include "editabledocument.h"
#include "glyphedit.h"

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

MoveSlotCommand::MoveSlotCommand(EditableDocument *document, int source, int dx, int dy, const QString &text)
    : QUndoCommand(text),
      m_document(document),
      m_source(source),
      m_dx(dx),
      m_dy(dy)
{
}

void MoveSlotCommand::undo()
{
    m_document->setSlotBytes(m_source, m_before);
}

void MoveSlotCommand::redo()
{
    const FontDocument &document = m_document->document();
    m_before = document.bytes(m_source);
    QByteArray moved = m_before;
    m_lost = moveSlot(document.sources().at(m_source).layout(), &moved, document.present(m_source), m_dx, m_dy);
    m_document->setSlotBytes(m_source, moved);
}
