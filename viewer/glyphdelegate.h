#ifndef GLYPHDELEGATE_H
#define GLYPHDELEGATE_H

#include <QStyledItemDelegate>

// Paints one glyph cell at a zoom: its dots, the slot's ink box over them,
// and its character or code below. Empty glyphs are tinted, missing ones
// crossed out. All but the zoom comes from the model (GlyphModel's roles).
class GlyphDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GlyphDelegate(QObject *parent = nullptr);

    void setZoom(int zoom);
    int zoom() const { return m_zoom; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_zoom = 3;
};

#endif // GLYPHDELEGATE_H
