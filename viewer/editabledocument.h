#ifndef EDITABLEDOCUMENT_H
#define EDITABLEDOCUMENT_H

#include "fontdocument.h"

#include <QObject>

// The opened image, folder or font file as the viewer edits it: the core's
// document, and a signal for every change so that the grid, the editing
// pane and the sample text follow at once.
class EditableDocument : public QObject
{
    Q_OBJECT

public:
    explicit EditableDocument(QObject *parent = nullptr);

    FontDocument &document() { return m_document; }
    const FontDocument &document() const { return m_document; }

    void setGlyph(int source, int index, const QByteArray &bits);
    void setSlotBytes(int source, const QByteArray &bytes);

signals:
    void glyphChanged(int source, int index);
    void slotChanged(int source);

private:
    FontDocument m_document;
};

#endif // EDITABLEDOCUMENT_H
