/*
 * Draws glyph cells for an item view straight from the model's roles, keeping no state but the
 * zoom. The size given to the view and the painting share the same zoom and padding, so a change
 * to one needs the matching change in the other. Painting goes from back to front: background,
 * dots, grid, frames, ink box, then label.
 */
#include "viewer/glyphdelegate.h"

#include "model/glyphlayout.h"
#include "viewer/glyphmodel.h"
#include "viewer/glyphpainter.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int padding = 4;
constexpr int gridZoom = 6;

} // namespace

GlyphDelegate::GlyphDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Only stores the clamped number; telling the view to lay out and repaint is left to the caller.
void GlyphDelegate::setZoom(int zoom)
{
    m_zoom = qBound(1, zoom, 16);
}

QSize GlyphDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize cell = index.data(GlyphModel::CellSizeRole).toSize();
    const int label = option.fontMetrics.height();
    // The sample label keeps small cells wide enough for their text. A 16 by 16 glyph at zoom 3
    // needs 48 pixels of height, plus the label and 12 for the gaps above, between and below.
    return QSize(qMax(cell.width() * m_zoom, option.fontMetrics.horizontalAdvance(QStringLiteral("啊 (B0A1)")))
                         + 2 * padding,
                 cell.height() * m_zoom + label + 3 * padding);
}

void GlyphDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QSize cellSize = index.data(GlyphModel::CellSizeRole).toSize();
    const int width = cellSize.width(), height = cellSize.height();
    const QRect inkBox = index.data(GlyphModel::InkBoxRole).toRect();
    const bool empty = index.data(GlyphModel::EmptyRole).toBool();
    const bool missing = index.data(GlyphModel::MissingRole).toBool();
    // Selection wins over the tint, so a selected empty glyph looks like other selected ones.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    else if (empty)
        painter->fillRect(option.rect, QColor(255, 235, 235));

    const QRect cell(option.rect.left() + (option.rect.width() - width * m_zoom) / 2, option.rect.top() + padding,
                     width * m_zoom, height * m_zoom);
    // A glyph past the end of the file: crossed out, never shown as blank.
    painter->fillRect(cell, Qt::white);
    if (missing)
        painter->fillRect(cell, QBrush(QColor(120, 120, 120), Qt::BDiagPattern));
    paintGlyphBits(painter, index.data(GlyphModel::LayoutRole).value<GlyphLayout>(),
                   index.data(GlyphModel::BitsRole).toByteArray(), cell.topLeft(), m_zoom);
    // A pixel grid once the dots are large enough to tell apart by it.
    if (m_zoom >= gridZoom) {
        painter->setPen(QColor(225, 225, 225));
        // Inner boundaries only: 15 lines for 16 columns. The outline comes later.
        for (int x = 1; x < width; ++x)
            painter->drawLine(cell.left() + x * m_zoom, cell.top(), cell.left() + x * m_zoom, cell.bottom());
        for (int y = 1; y < height; ++y)
            painter->drawLine(cell.left(), cell.top() + y * m_zoom, cell.right(), cell.top() + y * m_zoom);
    }
    painter->setPen(QColor(200, 200, 200));
    // A one-pixel pen draws a rectangle one pixel larger than its size, hence the -1.
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    // A glyph that differs from the one it is compared with.
    if (index.data(GlyphModel::DiffersRole).toBool()) {
        painter->setPen(QPen(QColor(220, 0, 0), 2));
        // Lies just outside the cell, within the padding, so it covers no dots.
        painter->drawRect(cell.adjusted(-2, -2, 1, 1));
    }
    if (!inkBox.isNull()) {
        // The box that holds the ink of every glyph of the slot.
        painter->setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
        // Glyph pixels scaled to the screen: at zoom 3, left 2 and width 5 cover pixels 6 to 20.
        painter->drawRect(QRect(cell.left() + inkBox.left() * m_zoom, cell.top() + inkBox.top() * m_zoom,
                                inkBox.width() * m_zoom - 1, inkBox.height() * m_zoom - 1));
    }

    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                          : option.palette.text().color());
    const QRect label(option.rect.left(), cell.bottom() + padding, option.rect.width(), option.fontMetrics.height());
    painter->drawText(label, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}
