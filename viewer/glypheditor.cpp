#include "viewer/glypheditor.h"

#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphedit.h"
#include "viewer/editabledocument.h"
#include "viewer/editcommands.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

namespace {

constexpr int margin = 8;
constexpr int gap = 16; // between the glyph and the one compared with

} // namespace

GlyphEditor::GlyphEditor(EditableDocument *document, QUndoStack *undoStack, QWidget *parent)
    : QWidget(parent),
      m_document(document),
      m_undoStack(undoStack)
{
    setObjectName(QStringLiteral("glyphEditor"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 160);
    connect(document, &EditableDocument::glyphChanged, this, &GlyphEditor::documentChanged);
    connect(document, &EditableDocument::slotChanged, this, [this](int source) { documentChanged(source, m_index); });
}

void GlyphEditor::setGlyph(int source, int index)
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

bool GlyphEditor::editable() const
{
    return m_source >= 0 && m_document->document().canEdit(m_source, m_index);
}

int GlyphEditor::zoom() const
{
    if (m_source < 0)
        return 1;
    const GlyphLayout &layout = m_document->document().sources().at(m_source).layout();
    const int columns = m_comparison.isEmpty() ? layout.width : 2 * layout.width;
    const int spare = m_comparison.isEmpty() ? 0 : gap;
    return qMax(2, qMin((width() - 2 * margin - spare) / columns, (height() - 2 * margin) / layout.height));
}

QRect GlyphEditor::cellRect() const
{
    const GlyphLayout &layout = m_document->document().sources().at(m_source).layout();
    return QRect(margin, margin, layout.width * zoom(), layout.height * zoom());
}

QPoint GlyphEditor::pixelAt(const QPoint &position) const
{
    if (m_source < 0)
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
    if (m_source < 0) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         tr("Double-click a glyph, or press Enter on it, to edit it here."));
        return;
    }
    const GlyphLayout &layout = m_document->document().sources().at(m_source).layout();
    const QByteArray bits = m_document->document().glyph(m_source, m_index);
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
    const QString label = glyphLabel(layout, m_index)
            + (comparing ? tr("  (left: this file; right: compared with)") : QString())
            + (editable() ? QString() : tr("  (past the end of the file: cannot be edited)"));
    painter.drawText(QRect(margin, cellRect().bottom() + 4, width() - 2 * margin, fontMetrics().height()),
                     Qt::AlignLeft, label);
}

void GlyphEditor::paintPixel(const QPoint &pixel)
{
    if (pixel.x() < 0 || !editable())
        return;
    const GlyphLayout &layout = m_document->document().sources().at(m_source).layout();
    const QByteArray before = m_document->document().glyph(m_source, m_index);
    QByteArray after = before;
    setPixel(layout, &after, pixel.x(), pixel.y(), m_strokeInk);
    if (after == before)
        return;
    // The stroke's step begins with its first change: a stroke that
    // changes nothing leaves no step.
    if (!m_strokeStep) {
        m_undoStack->beginMacro(m_strokeInk ? tr("Draw") : tr("Erase"));
        m_strokeStep = true;
    }
    m_undoStack->push(new SetGlyphCommand(m_document, m_source, m_index, before, after,
                                          m_strokeInk ? tr("Set a pixel") : tr("Clear a pixel")));
}

void GlyphEditor::mousePressEvent(QMouseEvent *event)
{
    if (m_stroke || !editable() || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    m_stroke = true;
    m_strokeInk = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::AltModifier);
    m_strokeStep = false;
    paintPixel(pixelAt(event->pos()));
}

void GlyphEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (m_stroke)
        paintPixel(pixelAt(event->pos()));
}

void GlyphEditor::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_stroke)
        return;
    m_stroke = false;
    if (m_strokeStep)
        m_undoStack->endMacro();
    m_strokeStep = false;
}

void GlyphEditor::moveGlyph(int dx, int dy)
{
    if (!editable())
        return;
    const GlyphLayout &layout = m_document->document().sources().at(m_source).layout();
    const QByteArray before = m_document->document().glyph(m_source, m_index);
    QByteArray after = before;
    const bool lost = ::moveGlyph(layout, &after, dx, dy);
    if (after == before)
        return; // an empty glyph: nothing moves
    m_undoStack->push(new SetGlyphCommand(m_document, m_source, m_index, before, after, tr("Move the glyph")));
    if (lost)
        emit message(tr("%1: ink moved past the cell's edge is gone (Ctrl+Z brings it back)")
                             .arg(glyphLabel(layout, m_index)));
}

void GlyphEditor::clearGlyph()
{
    if (!editable())
        return;
    const QByteArray before = m_document->document().glyph(m_source, m_index);
    const QByteArray after(before.size(), '\0');
    if (after != before)
        m_undoStack->push(new SetGlyphCommand(m_document, m_source, m_index, before, after, tr("Clear the glyph")));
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

void GlyphEditor::documentChanged(int source, int index)
{
    if (source == m_source && index == m_index)
        update();
}
