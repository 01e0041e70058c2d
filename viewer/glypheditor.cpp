#include "viewer/glypheditor.h"

#include "actions/glyphs/glyphedit.h"
#include "viewer/glyphmodel.h"
#include "viewer/glyphpainter.h"
#include "viewer/glyphtooltable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int margin = 8;
constexpr int gap = 16; // between the glyph and the one compared with
constexpr int maxZoom = 128;

// One wheel step zooms by about a fifth, and at least by one.
int zoomedBy(int zoom, int steps)
{
    for (; steps > 0; --steps)
        zoom += qMax(1, zoom / 5);
    for (; steps < 0; ++steps)
        zoom -= qMax(1, zoom / 6);
    return qBound(1, zoom, maxZoom);
}

} // namespace

GlyphEditor::GlyphEditor(GlyphModel *model, QWidget *parent)
    : QWidget(parent),
      m_model(model)
{
    setObjectName(QStringLiteral("glyphEditor"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 160);
    setMouseTracking(true); // the pixel under the pointer is shown
    setCursor(Qt::CrossCursor);
    connect(model, &GlyphModel::dataChanged, this, &GlyphEditor::modelChanged);
    connect(model, &GlyphModel::modelReset, this, QOverload<>::of(&GlyphEditor::update));
}

// Another glyph is shown at the size that fits, as it opens.
void GlyphEditor::showGlyph(int source, int index)
{
    m_source = source;
    m_index = index;
    m_comparison.clear();
    m_zoom = 0;
    update();
}

void GlyphEditor::setComparison(const QByteArray &bits)
{
    m_comparison = bits;
    keepInSight();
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

// The slot's own layout: the model shows the slot of the glyph shown.
GlyphLayout GlyphEditor::layout() const
{
    return m_model->layout();
}

// While a stroke is drawn, the glyph as drawn so far.
QByteArray GlyphEditor::bits() const
{
    return m_stroke ? m_strokeBits : fact(GlyphModel::BitsRole).toByteArray();
}

bool GlyphEditor::comparing() const
{
    return showing() && m_comparison.size() >= layout().bytesPerGlyph();
}

// The largest zoom at which the glyph, the one compared with (beside it, or
// below it when `stacked`) and the line of text under them fit the pane.
int GlyphEditor::fitZoomFor(bool stacked) const
{
    const GlyphLayout layout = this->layout();
    const int w = width() - 2 * margin, h = height() - 2 * margin - captionHeight();
    if (!comparing())
        return qMin(w / layout.width, h / layout.height);
    if (stacked)
        return qMin(w / layout.width, (h - gap) / (2 * layout.height));
    return qMin((w - gap) / (2 * layout.width), h / layout.height);
}

// Both glyphs, the one compared with below when that shows them larger
// (a tall pane), beside otherwise.
bool GlyphEditor::stacked() const
{
    return comparing() && fitZoomFor(true) > fitZoomFor(false);
}

// The glyph, the one compared with and the line of text under them.
QSize GlyphEditor::drawingSize(int zoom) const
{
    const GlyphLayout layout = this->layout();
    QSize size(layout.width * zoom, layout.height * zoom);
    if (comparing()) {
        if (stacked())
            size.rheight() = 2 * size.height() + gap;
        else
            size.rwidth() = 2 * size.width() + gap;
    }
    return size + QSize(0, captionHeight());
}

// Under the glyph, across the pane: its label, and while comparing which
// copy is which and what the colours mean, each wrapped to the pane's
// width rather than cut.
QString GlyphEditor::glyphCaption() const
{
    return fact(Qt::DisplayRole).toString()
            + (editable() ? QString() : tr("  (past the end of the file: cannot be edited)"));
}

QString GlyphEditor::sidesCaption(bool stacked) const
{
    return stacked ? tr("Top: this file. Bottom: the file compared with.")
                   : tr("Left: this file. Right: the file compared with.");
}

int GlyphEditor::textHeight(const QString &text) const
{
    return fontMetrics()
            .boundingRect(QRect(0, 0, qMax(1, width() - 2 * margin), 100000), Qt::AlignHCenter | Qt::TextWordWrap, text)
            .height();
}

QVector<GlyphEditor::LegendEntry> GlyphEditor::legend(int top) const
{
    const QVector<QPair<CompareInk, QString>> entries {
        { CompareInk::Both, tr("ink in both") },
        { CompareInk::OnlyThisFile, tr("ink only in this file") },
        { CompareInk::OnlyCompared, tr("ink only in the file compared with") },
    };
    const QFontMetrics metrics = fontMetrics();
    const int swatch = qMax(6, metrics.height() - 4), space = metrics.horizontalAdvance(QLatin1Char(' ')) * 3;
    const int room = qMax(1, width() - 2 * margin);
    // In rows, each centred; an entry wider than the pane has a row to
    // itself, its words wrapped.
    QVector<LegendEntry> laidOut;
    int rowStart = 0, x = 0, y = top, rowHeight = metrics.height();
    const auto centreRow = [&](int end) {
        const int shift = qMax(0, (room - x) / 2) + margin;
        for (int i = rowStart; i < end; ++i) {
            laidOut[i].swatch.translate(shift, 0);
            laidOut[i].words.translate(shift, 0);
        }
    };
    for (const auto &entry : entries) {
        const int words = qMin(metrics.horizontalAdvance(entry.second), qMax(1, room - swatch - 4));
        const int wide = swatch + 4 + words;
        if (x > 0 && x + space + wide > room) {
            centreRow(laidOut.size());
            rowStart = laidOut.size();
            x = 0;
            y += rowHeight + 2;
            rowHeight = metrics.height();
        }
        if (x > 0)
            x += space;
        LegendEntry laid;
        laid.ink = entry.first;
        laid.swatch = QRect(x, y + (metrics.height() - swatch) / 2, swatch, swatch);
        const int high = metrics.boundingRect(QRect(0, 0, words, 100000), Qt::TextWordWrap, entry.second).height();
        laid.words = QRect(x + swatch + 4, y, words, high);
        laid.text = entry.second;
        laidOut << laid;
        rowHeight = qMax(rowHeight, high);
        x += wide;
    }
    centreRow(laidOut.size());
    return laidOut;
}

int GlyphEditor::captionHeight() const
{
    int height = 4 + textHeight(glyphCaption());
    if (comparing()) {
        height += 2 + qMax(textHeight(sidesCaption(true)), textHeight(sidesCaption(false)));
        int bottom = 0;
        for (const LegendEntry &entry : legend(0))
            bottom = qMax(bottom, entry.words.bottom() + 1);
        height += 2 + bottom;
    }
    return height;
}

int GlyphEditor::fitZoom() const
{
    return showing() ? qMax(2, fitZoomFor(stacked())) : 1;
}

int GlyphEditor::zoom() const
{
    return m_zoom == 0 ? fitZoom() : m_zoom;
}

// Fitting, the drawing is centred; zoomed, it is where the zoom put it.
QPoint GlyphEditor::origin() const
{
    if (m_zoom != 0)
        return m_origin;
    const QSize size = drawingSize(zoom());
    return QPoint(qMax(margin, (width() - size.width()) / 2), qMax(margin, (height() - size.height()) / 2));
}

// A zoomed drawing is never scrolled out of the pane: a strip of it stays
// in sight. Only that is held, so that zooming about the pointer keeps the
// pixel under it where it is, even with the glyph off centre.
void GlyphEditor::keepInSight()
{
    if (m_zoom == 0)
        return;
    if (m_zoom <= fitZoom()) {
        m_zoom = 0;
        return;
    }
    const QSize size = drawingSize(m_zoom);
    const int least = 4 * margin;
    m_origin.setX(qBound(least - size.width(), m_origin.x(), width() - least));
    m_origin.setY(qBound(least - size.height(), m_origin.y(), height() - least));
}

void GlyphEditor::zoomAbout(const QPoint &anchor, int steps)
{
    if (!showing() || steps == 0)
        return;
    const int before = zoom();
    const int after = zoomedBy(before, steps);
    if (after == before)
        return;
    // The glyph point under the anchor stays under it.
    const QPoint from = origin();
    const double x = double(anchor.x() - from.x()) / before, y = double(anchor.y() - from.y()) / before;
    m_zoom = after;
    m_origin = QPoint(anchor.x() - int(std::lround(x * after)), anchor.y() - int(std::lround(y * after)));
    keepInSight();
    update();
}

QRect GlyphEditor::cellRect() const
{
    const GlyphLayout layout = this->layout();
    return QRect(origin(), QSize(layout.width * zoom(), layout.height * zoom()));
}

// The glyph pixel a point is over, also past the cell's edge (negative or
// past its size), for a line or a box dragged out of it.
QPoint GlyphEditor::cellPixel(const QPoint &position) const
{
    const QPoint offset = position - origin();
    const int z = zoom();
    return QPoint(int(std::floor(double(offset.x()) / z)), int(std::floor(double(offset.y()) / z)));
}

QPoint GlyphEditor::pixelAt(const QPoint &position) const
{
    if (!showing())
        return QPoint(-1, -1);
    const QRect cell = cellRect();
    if (!cell.contains(position))
        return QPoint(-1, -1);
    return cellPixel(position);
}

QPoint GlyphEditor::pointOf(int x, int y) const
{
    const QRect cell = cellRect();
    return QPoint(cell.left() + x * zoom() + zoom() / 2, cell.top() + y * zoom() + zoom() / 2);
}

QPoint GlyphEditor::comparedPointOf(int x, int y) const
{
    const QRect cell = cellRect();
    const QPoint step = stacked() ? QPoint(0, cell.height() + gap) : QPoint(cell.width() + gap, 0);
    return pointOf(x, y) + step;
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
    const bool comparing = this->comparing();
    const QPoint step = stacked() ? QPoint(0, cell.height() + gap) : QPoint(cell.width() + gap, 0);
    for (int side = 0; side < (comparing ? 2 : 1); ++side) {
        painter.fillRect(cell, editable() || side == 1 ? Qt::white : QColor(235, 235, 235));
        if (comparing) {
            paintComparedBits(&painter, layout, bits, m_comparison,
                              side == 0 ? CompareSide::ThisFile : CompareSide::Compared, cell.topLeft(), z);
        } else {
            paintGlyphBits(&painter, layout, bits, cell.topLeft(), z);
        }
        painter.setPen(QColor(210, 210, 210));
        for (int x = 0; x <= layout.width; ++x)
            painter.drawLine(cell.left() + x * z, cell.top(), cell.left() + x * z, cell.bottom());
        for (int y = 0; y <= layout.height; ++y)
            painter.drawLine(cell.left(), cell.top() + y * z, cell.right(), cell.top() + y * z);
        cell.translate(step);
    }
    // The caption under the glyphs, over the pane's width.
    const QSize glyphs = drawingSize(z) - QSize(0, captionHeight());
    const int room = qMax(1, width() - 2 * margin);
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    int y = origin().y() + glyphs.height() + 4;
    painter.setPen(palette().text().color());
    const QString label = glyphCaption();
    painter.drawText(QRect(margin, y, room, textHeight(label)), flags, label);
    y += textHeight(label);
    if (!comparing)
        return;
    const QString sides = sidesCaption(stacked());
    painter.drawText(QRect(margin, y + 2, room, textHeight(sides)), flags, sides);
    y += 2 + qMax(textHeight(sidesCaption(true)), textHeight(sidesCaption(false))) + 2;
    for (const LegendEntry &entry : legend(y)) {
        painter.fillRect(entry.swatch, compareInkColour(entry.ink));
        painter.drawText(entry.words, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, entry.text);
    }
}

void GlyphEditor::extendStroke(const QPoint &pixel)
{
    if (!m_path.isEmpty() && m_path.last() == pixel)
        return;
    m_path << pixel;
    const QByteArray drawn = drawStroke(layout(), m_strokeBase, m_tool, m_strokeInk, m_path);
    if (drawn != m_strokeBits) {
        m_strokeBits = drawn;
        update();
    }
}

// A move or a whole-glyph change while a button is down: the stroke goes on
// from the pointer's place over the glyph so changed.
void GlyphEditor::changeMidStroke(const QByteArray &bits)
{
    m_strokeBase = bits;
    m_strokeBits = bits;
    if (!m_path.isEmpty())
        m_path = { m_path.last() };
    update();
}

// What a stroke of the tool did, as the undo step calls it.
QString GlyphEditor::strokeName() const
{
    const DrawingTool &tool = drawingTool(m_tool);
    return toolText(m_strokeInk ? tool.inkStep : tool.paperStep);
}

void GlyphEditor::mousePressEvent(QMouseEvent *event)
{
    if (m_stroke || !editable() || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    const QPoint pixel = pixelAt(event->pos());
    if (pixel.x() < 0)
        return; // a stroke starts in the cell
    m_strokeBefore = bits();
    m_strokeBase = m_strokeBefore;
    m_strokeBits = m_strokeBefore;
    m_stroke = true;
    m_strokeInk = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::AltModifier);
    m_path.clear();
    extendStroke(pixel);
}

void GlyphEditor::mouseMoveEvent(QMouseEvent *event)
{
    emit pointedAt(pixelAt(event->pos()));
    if (m_stroke)
        extendStroke(cellPixel(event->pos()));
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
    m_path.clear();
    if (after != m_strokeBefore)
        emit glyphEdited(m_source, m_index, after, strokeName());
    update();
}

void GlyphEditor::leaveEvent(QEvent *event)
{
    emit pointedAt(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}

// Ctrl and the wheel zoom about the pointer; zoomed past the size that
// fits, the wheel scrolls (with Shift, sideways).
void GlyphEditor::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        zoomAbout(event->position().toPoint(), delta.y() / 120);
        event->accept();
        return;
    }
    if (m_zoom == 0 || !showing()) {
        event->ignore();
        return;
    }
    const bool sideways = event->modifiers() & Qt::ShiftModifier;
    const int amount = (delta.y() != 0 ? delta.y() : delta.x()) / 120 * 3 * zoom();
    m_origin += sideways || delta.y() == 0 ? QPoint(amount, 0) : QPoint(0, amount);
    keepInSight();
    update();
    event->accept();
}

void GlyphEditor::resizeEvent(QResizeEvent *event)
{
    keepInSight();
    QWidget::resizeEvent(event);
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
        changeMidStroke(after); // part of the stroke's edit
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
        changeMidStroke(after); // part of the stroke's edit
    } else {
        emit glyphEdited(m_source, m_index, after, tr("Clear Glyph"));
    }
}

void GlyphEditor::transformGlyph(GlyphTransform transform)
{
    if (!editable())
        return;
    const QByteArray before = bits();
    const QByteArray after = ::transformGlyph(layout(), before, transform);
    if (after == before)
        return; // a symmetric glyph mirrored, say
    if (m_stroke) {
        changeMidStroke(after); // part of the stroke's edit
        return;
    }
    emit glyphEdited(m_source, m_index, after, stepName(toolText(wholeGlyphChange(transform).text)));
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
