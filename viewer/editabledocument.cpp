#include "editabledocument.h"

EditableDocument::EditableDocument(QObject *parent)
    : QObject(parent)
{
}

void EditableDocument::setGlyph(int source, int index, const QByteArray &bits)
{
    m_document.setGlyph(source, index, bits);
    emit glyphChanged(source, index);
}

void EditableDocument::setSlotBytes(int source, const QByteArray &bytes)
{
    m_document.setSlotBytes(source, bytes);
    emit slotChanged(source);
}
