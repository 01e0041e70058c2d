#ifndef GLYPHMODEL_H
#define GLYPHMODEL_H

#include "actions/glyphs/slotinspector.h"
#include "model/glyphlayout.h"

#include <QAbstractListModel>
#include <QMetaType>
#include <QSet>

#include <functional>

class EditableDocument;

// The glyphs of one slot of an opened document, for a view that paints only
// what it shows, and the slot's facts that every cell is painted with. The
// slot is read once, whole (the largest, c48, is 2.5 MB), by the document;
// edits show at once.
class GlyphModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        BitsRole = Qt::UserRole, // QByteArray: the glyph's rows
        EmptyRole,               // bool: no ink at all
        MissingRole,             // bool: past the end of the file
        CellSizeRole,            // QSize: the slot's cell in pixels
        InkBoxRole,              // QRect: the box of all the slot's ink, in cell pixels; null without ink
        DiffersRole,             // bool: differs from the glyph it is compared with
        LayoutRole,              // GlyphLayout: the slot's cell and bit order
    };

    explicit GlyphModel(QObject *parent = nullptr);

    // Shows slot `source` of `document`; false, with the reason, when it
    // cannot be read (what was shown stays). When the document is replaced,
    // nothing is shown until this is called again.
    bool setSlot(EditableDocument *document, int source, QString *error);
    int source() const { return m_source; }
    const SlotReport &report() const { return m_report; }
    // The layout of the slot shown; a cell of 0×0 when none is.
    GlyphLayout layout() const;

    // The glyphs that differ from those compared with; none when not comparing.
    void setDiffering(const QSet<int> &indices);
    const QSet<int> &differing() const { return m_differing; }

    // Where a glyph came from, in a line, added to its tooltip when not
    // empty (ViewerSession::glyphSourceLine()).
    void setSourceLine(std::function<QString(int source, int index)> line) { m_sourceLine = std::move(line); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    // report() follows a change of the slot shown: an edit, an undo or a
    // redo.
    void reportChanged();

private:
    void glyphChanged(int source, int index);
    void slotChanged(int source);
    void documentReplaced();

    const EditableDocument *m_document = nullptr; // read only: edits go through the session
    int m_source = -1;
    SlotReport m_report;
    QSet<int> m_differing;
    std::function<QString(int, int)> m_sourceLine;
};

Q_DECLARE_METATYPE(GlyphLayout)

#endif // GLYPHMODEL_H
