/*
 * Presents one slot of an EditableDocument as a flat list with a row per glyph. Sizes, ink box and
 * file position come from a report kept here, while glyph bits are fetched from the document at
 * each request. The document's change signals renew the report before views are told to repaint. A
 * slot must be set first, and the differing marks after it, since setting a slot clears them.
 */
#include "viewer/glyphmodel.h"

#include "actions/glyphs/charactermap.h"
#include "viewer/editabledocument.h"

#include <QRect>
#include <QSize>

#include <algorithm>

GlyphModel::GlyphModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool GlyphModel::setSlot(EditableDocument *document, int source, QString *error)
{
    // Loading comes before anything is touched, so a failure leaves the slot shown as it was.
    if (!document->load(source, error))
        return false;
    beginResetModel();
    // Connected once per document: connecting again for another slot of it would handle each
    // change twice.
    if (m_document != document) {
        if (m_document)
            m_document->disconnect(this);
        m_document = document;
        connect(document, &EditableDocument::glyphChanged, this, &GlyphModel::glyphChanged);
        connect(document, &EditableDocument::slotChanged, this, &GlyphModel::slotChanged);
        connect(document, &EditableDocument::replaced, this, &GlyphModel::documentReplaced);
    }
    m_source = source;
    m_report = m_document->document().report(source);
    m_differing.clear();
    endResetModel();
    return true;
}

// The slot shown was the old document's: nothing is shown until a slot of
// the new one is.
void GlyphModel::documentReplaced()
{
    beginResetModel();
    // With no slot chosen, change signals for the new document's slots are ignored until
    // setSlot().
    m_source = -1;
    m_report = SlotReport();
    m_differing.clear();
    endResetModel();
}

void GlyphModel::setDiffering(const QSet<int> &indices)
{
    m_differing = indices;
    // The whole range is announced, as marks may have gone as well as come. With no rows there is
    // no valid range.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { DiffersRole });
}

void GlyphModel::glyphChanged(int source, int row)
{
    if (source != m_source)
        return;
    // The slot's ink box may have grown or shrunk with the glyph.
    const SlotReport report = m_document->document().report(source);
    // Compared before the old report is overwritten. Every row hands out this one box, so if its
    // right edge goes from 11 to 12 all rows need repainting, not just the edited one.
    const bool boxChanged = report.hasInk != m_report.hasInk || report.left != m_report.left
            || report.top != m_report.top || report.right != m_report.right || report.bottom != m_report.bottom;
    m_report = report;
    if (boxChanged)
        emit dataChanged(index(0), index(rowCount() - 1));
    else
        emit dataChanged(index(row), index(row));
    emit reportChanged();
}

void GlyphModel::slotChanged(int source)
{
    if (source != m_source)
        return;
    m_report = m_document->document().report(source);
    emit dataChanged(index(0), index(rowCount() - 1));
    emit reportChanged();
}

GlyphLayout GlyphModel::layout() const
{
    // Without a group the layout has zero width and height, so callers that divide by them must
    // check for rows first.
    return m_report.source.group ? m_report.source.layout() : GlyphLayout { 0, 0, GlyphLayout::Codes, 0 };
}

int GlyphModel::rowCount(const QModelIndex &parent) const
{
    // Counts glyphs past the end of the file too; MissingRole tells them apart.
    return parent.isValid() || !m_report.source.group ? 0 : m_report.glyphs;
}

QVariant GlyphModel::data(const QModelIndex &index, int role) const
{
    // Also guards the layout below: without a group there are no rows.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const GlyphLayout &layout = m_report.source.layout();
    const int size = layout.bytesPerGlyph();
    switch (role) {
    case Qt::DisplayRole:
        return glyphLabel(layout, index.row());
    case Qt::ToolTipRole: {
        // Widened before multiplying, so the product is 64-bit. Row 100 of 32-byte glyphs in a
        // slot at 0x1000 is at 0x1C80.
        const qint64 offset = m_report.source.offset + qint64(index.row()) * size;
        QString tip = tr("%1\nglyph %2, offset 0x%3 in %4")
                              .arg(glyphLabel(layout, index.row()))
                              .arg(index.row())
                              .arg(offset, 0, 16)
                              .arg(m_report.source.path);
        if (index.row() >= m_report.present())
            tip += tr("\nmissing: the file ends at 0x%1").arg(m_report.fileSize, 0, 16);
        const QString source = m_sourceLine ? m_sourceLine(m_source, index.row()) : QString();
        if (!source.isEmpty())
            tip += QLatin1Char('\n') + source;
        return tip;
    }
    case BitsRole:
        return m_document->document().glyph(m_source, index.row());
    case CellSizeRole:
        return QSize(layout.width, layout.height);
    case LayoutRole:
        return QVariant::fromValue(layout);
    case InkBoxRole:
        // Built from corner points, both inclusive: left 2 and right 6 make a width of 5. Without
        // ink the null rectangle tells the delegate to draw no box.
        return m_report.hasInk ? QRect(QPoint(m_report.left, m_report.top), QPoint(m_report.right, m_report.bottom))
                               : QRect();
    case MissingRole:
        return index.row() >= m_report.present();
    case DiffersRole:
        return m_differing.contains(index.row());
    case EmptyRole: {
        if (index.row() >= m_report.present())
            return false; // not there at all, which is not the same as empty
        // Row 3 of 32-byte glyphs starts at byte 96 of the slot; missing rows have already
        // returned.
        const char *bits = m_document->document().bytes(m_source).constData() + qint64(index.row()) * size;
        return std::all_of(bits, bits + size, [](char byte) { return byte == 0; });
    }
    default:
        return QVariant();
    }
}
