/*
 * Makes each change in the held FontDocument first and emits the signal afterwards, so a receiver
 * that reads the document finds the new state.
 */
#include "viewer/editabledocument.h"

EditableDocument::EditableDocument(QObject *parent)
    : QObject(parent)
{
}

void EditableDocument::setDocument(const FontDocument &document)
{
    m_document = document;
    emit replaced();
}

void EditableDocument::setGlyph(int source, int index, const QByteArray &bits)
{
    m_document.setGlyph(source, index, bits);
    emit glyphChanged(source, index);
}

void EditableDocument::setGlyphs(int source, const QVector<GlyphChange> &changes, bool undoing)
{
    // One signal for the whole step, however many glyphs it holds.
    for (const GlyphChange &change : changes)
        m_document.setGlyph(source, change.index, undoing ? change.before : change.after);
    emit slotChanged(source);
}

FontDocument::SaveResult EditableDocument::save(QString *message, FontDocument::SaveMode mode)
{
    // The bytes are shared, not copied, until the document changes them.
    QVector<QByteArray> before;
    // A slot not loaded still gets an entry, an empty one, so that positions here match source
    // numbers below.
    for (int source = 0; source < m_document.sources().size(); ++source)
        before << (m_document.isLoaded(source) ? m_document.bytes(source) : QByteArray());
    const FontDocument::SaveResult result = m_document.save(message, mode);
    // Runs whatever the result was: a slot whose bytes were replaced is announced even when the
    // save did not succeed.
    for (int source = 0; source < before.size(); ++source) {
        if (m_document.isLoaded(source) && m_document.bytes(source) != before.at(source))
            emit slotChanged(source);
    }
    return result;
}

FontDocument::SaveResult EditableDocument::saveAs(const QString &target, QString *message)
{
    const FontDocument::SaveResult result = m_document.saveAs(target, message);
    if (result == FontDocument::SaveResult::Saved) {
        // Unlike save(), no bytes are compared: equal bytes are announced too.
        for (int source = 0; source < m_document.sources().size(); ++source) {
            if (m_document.isLoaded(source))
                emit slotChanged(source);
        }
    }
    return result;
}
