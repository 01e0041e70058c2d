#ifndef GLYPHDELEGATE_H
#define GLYPHDELEGATE_H

#include <QRect>
#include <QStyledItemDelegate>

// Paints one glyph cell at a zoom: its dots, the slot's ink box over them,
// and its character or code below. Empty glyphs are tinted.
class GlyphDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GlyphDelegate(QObject *parent = nullptr);

    void setCell(int width, int height, const QRect &inkBox);
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_width = 16;
    int m_height = 16;
    QRect m_inkBox; // in cell pixels; null when the slot has no ink
    int m_zoom = 3;
};

#endif // GLYPHDELEGATE_H
