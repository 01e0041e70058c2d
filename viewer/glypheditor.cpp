#include "viewer/glypheditor.h"

#include "actions/glyphs/glyphedit.h"
#include "viewer/glyphmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int margin = 8;
constexpr int gap = 16; // between the glyph and the one compared with

} // namespace

GlyphEditor::GlyphEditor(GlyphModel *model, QWidget *parent)
    : QWidget(parent),
      m_model(model)
{
    setObjectName(QStringLiteral("glyphEditor"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 160);
    connect(model, &GlyphModel::dataChanged, this, &GlyphEditor::modelChanged);
    connect(model, &GlyphModel::modelReset, this, QOverload<>::of(&GlyphEditor::update));
}

void GlyphEditor::showGlyph(int source, int index)
{
    m_source = source;
    m_index = index;
    m_comparison.clear();
    update();
}

void GlyphEditor::setComparison(const QByteArray &bits)
{
    m_comparison = bits;
    update();
}

// The model shows the slot of the glyph shown here.
bool GlyphEditor::showing() const
{
    return m_source >= 0 && m_model->source() == m_source && m_index >= 0 && m_index < m_model->rowCount();
}

bool GlyphEditor::editable() const
{
    return showing() && !fact(GlyphModel::MissingRole).toBool();
}

QVariant GlyphEditor::fact(int role) const
{
    return m_model->index(m_index).data(role);
}

GlyphLayout GlyphEditor::layout() const
{
    const QSize cell = fact(GlyphModel::CellSizeRole).toSize();
    return GlyphLayout { cell.width(), cell.height(), GlyphLayout::Codes, 0 }; // only its bit order is needed
}

// While a stroke is drawn, the glyph as drawn so far.
QByteArray GlyphEditor::bits() const
{
    return m_stroke ? m_strokeBits : fact(GlyphModel::BitsRole).toByteArray();
}

int GlyphEditor::zoom() const
{
    if (!showing())
        return 1;
    const GlyphLayout layout = this->layout();
    const int columns = m_comparison.isEmpty() ? layout.width : 2 * layout.width;
    const int spare = m_comparison.isEmpty() ? 0 : gap;
    return qMax(2, qMin((width() - 2 * margin - spare) / columns, (height() - 2 * margin) / layout.height));
}

QRect GlyphEditor::cellRect() const
{
    const GlyphLayout layout = this->layout();
    return QRect(margin, margin, layout.width * zoom(), layout.height * zoom());
}

QPoint GlyphEditor::pixelAt(const QPoint &position) const
{
    if (!showing())
        return QPoint(-1, -1);
    const QRect cell = cellRect();
    if (!cell.contains(position))
        return QPoint(-1, -1);
    return QPoint((position.x() - cell.left()) / zoom(), (position.y() - cell.top()) / zoom());
}

QPoint GlyphEditor::pointOf(int x, int y) const
{
    const QRect cell = cellRect();
    return QPoint(cell.left() + x * zoom() + zoom() / 2, cell.top() + y * zoom() + zoom() / 2);
}

QSize GlyphEditor::sizeHint() const
{
    return QSize(320, 320);
}

void GlyphEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!showing()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("Double-click a glyph, or press Enter on it, to edit it here."));
        return;
    }
    const GlyphLayout layout = this->layout();
    const QByteArray bits = this->bits();
    const int z = zoom();
    QRect cell = cellRect();
    const bool comparing = m_comparison.size() >= layout.bytesPerGlyph();
    for (int side = 0; side < (comparing ? 2 : 1); ++side) {
        const QByteArray &shown = side == 0 ? bits : m_comparison;
        painter.fillRect(cell, editable() || side == 1 ? Qt::white : QColor(235, 235, 235));
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                const QRect dot(cell.left() + x * z, cell.top() + y * z, z, z);
                if (layout.ink(shown.constData(), x, y))
                    painter.fillRect(dot, Qt::black);
                if (comparing && layout.ink(bits.constData(), x, y) != layout.ink(m_comparison.constData(), x, y)) {
                    painter.setPen(QPen(QColor(220, 0, 0), 2));
                    painter.drawRect(dot.adjusted(1, 1, -1, -1));
                }
            }
        }
        painter.setPen(QColor(210, 210, 210));
        for (int x = 0; x <= layout.width; ++x)
            painter.drawLine(cell.left() + x * z, cell.top(), cell.left() + x * z, cell.bottom());
        for (int y = 0; y <= layout.height; ++y)
            painter.drawLine(cell.left(), cell.top() + y * z, cell.right(), cell.top() + y * z);
        cell.translate(cell.width() + gap, 0);
    }
    painter.setPen(palette().text().color());
    const QString label = fact(Qt::DisplayRole).toString()
            + (comparing ? tr("  (left: this file; right: compared with)") : QString())
            + (editable() ? QString() : tr("  (past the end of the file: cannot be edited)"));
    painter.drawText(QRect(margin, cellRect().bottom() + 4, width() - 2 * margin, fontMetrics().height()),
                     Qt::AlignLeft, label);
}

void GlyphEditor::paintPixel(const QPoint &pixel)
{
    if (pixel.x() < 0)
        return;
    const QByteArray before = m_strokeBits;
    setPixel(layout(), &m_strokeBits, pixel.x(), pixel.y(), m_strokeInk);
    if (m_strokeBits != before)
        update();
}

void GlyphEditor::mousePressEvent(QMouseEvent *event)
{
    if (m_stroke || !editable() || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    m_strokeBefore = bits();
    m_strokeBits = m_strokeBefore;
    m_stroke = true;
    m_strokeInk = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::AltModifier);
    paintPixel(pixelAt(event->pos()));
}

void GlyphEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (m_stroke)
        paintPixel(pixelAt(event->pos()));
}

// A stroke from press to release is one edit; one that changes nothing is
// none.
void GlyphEditor::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_stroke)
        return;
    m_stroke = false;
    const QByteArray after = m_strokeBits;
    m_strokeBits.clear();
    if (after != m_strokeBefore)
        emit glyphEdited(m_source, m_index, after, m_strokeInk ? tr("Draw") : tr("Erase"));
    update();
}

void GlyphEditor::moveGlyph(int dx, int dy)
{
    if (!editable())
        return;
    const QByteArray before = bits();
    QByteArray after = before;
    const bool lost = ::moveGlyph(layout(), &after, dx, dy);
    if (after == before)
        return; // an empty glyph: nothing moves
    if (m_stroke) {
        m_strokeBits = after; // in the middle of a stroke: part of its edit
        update();
    } else {
        emit glyphEdited(m_source, m_index, after, tr("Move the glyph"));
    }
    if (lost)
        emit message(tr("%1: ink moved past the cell's edge is gone (Ctrl+Z brings it back)")
                             .arg(fact(Qt::DisplayRole).toString()));
}

void GlyphEditor::clearGlyph()
{
    if (!editable())
        return;
    const QByteArray before = bits();
    const QByteArray after(before.size(), '\0');
    if (after == before)
        return;
    if (m_stroke) {
        m_strokeBits = after; // in the middle of a stroke: part of its edit
        update();
    } else {
        emit glyphEdited(m_source, m_index, after, tr("Clear the glyph"));
    }
}

void GlyphEditor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveGlyph(-1, 0);
        break;
    case Qt::Key_Right:
        moveGlyph(1, 0);
        break;
    case Qt::Key_Up:
        moveGlyph(0, -1);
        break;
    case Qt::Key_Down:
        moveGlyph(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GlyphEditor::modelChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_index >= topLeft.row() && m_index <= bottomRight.row())
        update();
}
