#ifndef EDITABLEDOCUMENT_H
#define EDITABLEDOCUMENT_H

#include "actions/glyphs/fontdocument.h"

#include <QObject>

// One glyph's change, for a step that changes many.
struct GlyphChange
{
    int index = -1;
    QByteArray before;
    QByteArray after;
};

// The opened image, folder or font file as the viewer edits it: the core's
// document, and a signal for every change so that the grid, the editing
// pane and the sample text follow at once.
class EditableDocument : public QObject
{
    Q_OBJECT

public:
    explicit EditableDocument(QObject *parent = nullptr);

    // For reading; changes go through the functions below, which say so.
    const FontDocument &document() const { return m_document; }
    // Writable, only to read slots not read yet: for a comparison, which
    // reads every slot, and File → Export as BDF, which reads the slot it
    // writes. Everything else reads through the one above.
    FontDocument &document() { return m_document; }

    // FontDocument::load(): reads a slot, once. Nothing shown changes.
    bool load(int source, QString *error) { return m_document.load(source, error); }
    // FontDocument::glyphLine(), reading the slot first when it must.
    bool glyphLine(int source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error)
    {
        return m_document.glyphLine(source, keys, line, error);
    }

    // Another document in place of this one: everything shown of the old
    // one goes.
    void setDocument(const FontDocument &document);
    void setGlyph(int source, int index, const QByteArray &bits);
    // Several glyphs of a slot, each to its `after` (or `before`, undoing).
    void setGlyphs(int source, const QVector<GlyphChange> &changes, bool undoing);
    // FontDocument::save(); the slots that it read again are said changed.
    FontDocument::SaveResult save(QString *message, FontDocument::SaveMode mode);
    // FontDocument::saveAs(); every slot held is said changed, as it now
    // comes from another file.
    FontDocument::SaveResult saveAs(const QString &target, QString *message);

signals:
    void glyphChanged(int source, int index);
    void slotChanged(int source);
    void replaced();

private:
    FontDocument m_document;
};

#endif // EDITABLEDOCUMENT_H
