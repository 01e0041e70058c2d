#ifndef GLYPHMODEL_H
#define GLYPHMODEL_H

#include "slotinspector.h"

#include <QAbstractListModel>

// The glyphs of one slot, for a view that paints only what it shows, and the
// slot's facts that every cell is painted with. The slot is read once, whole
// (the largest, c48, is 2.5 MB); no item holds more than its place in that
// buffer.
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
    };

    explicit GlyphModel(QObject *parent = nullptr);

    // Shows `source`'s glyphs; false, with the reason, when it cannot be read.
    bool setSlot(const SlotSource &source, QString *error);
    const SlotReport &report() const { return m_report; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    SlotReport m_report;
    QByteArray m_bytes;
};

#endif // GLYPHMODEL_H
