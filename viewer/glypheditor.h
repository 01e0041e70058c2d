#ifndef GLYPHEDITOR_H
#define GLYPHEDITOR_H

#include "actions/glyphs/glyphtools.h"
#include "model/glyphlayout.h"
#include "viewer/glyphpainter.h"

#include <QByteArray>
#include <QVector>
#include <QWidget>

class GlyphModel;

// One glyph of the slot a GlyphModel shows, as large as the pane allows, to
// mend it: the tool chosen (the pencil at first) draws ink with the left
// button and paper with the right (or the left with Alt), and the arrow keys
// move the whole glyph by a pixel. Ctrl and the wheel zoom about the pointer
// past the size that fits, the wheel then scrolls. It changes nothing
// itself: each finished stroke, move or whole-glyph change is said by
// glyphEdited() with the glyph's new bits, and one that changes nothing is
// not said. Everything it shows comes from the model's roles. With a glyph
// to compare with, both are shown, side by side or one above the other,
// whichever shows them larger, their ink coloured by which copy has it
// (paintComparedBits()), with a legend.
class GlyphEditor : public QWidget
{
    Q_OBJECT

public:
    explicit GlyphEditor(GlyphModel *model, QWidget *parent = nullptr);

    // The glyph shown, of the slot the model shows; source -1 shows nothing.
    void showGlyph(int source, int index);
    int source() const { return m_source; }
    int index() const { return m_index; }
    // The glyph compared with, of the same cell; empty for none.
    void setComparison(const QByteArray &bits);

    // The cell pixel under a point of the widget; (-1, -1) outside.
    QPoint pixelAt(const QPoint &position) const;
    // Where a cell pixel is drawn, its centre: for tests and the like; and
    // the same pixel of the copy compared with.
    QPoint pointOf(int x, int y) const;
    QPoint comparedPointOf(int x, int y) const;
    // The height of the text under the glyphs: its label and, comparing,
    // which copy is which and the colours' legend, wrapped to the pane.
    int captionHeight() const;

    void moveGlyph(int dx, int dy);
    void clearGlyph();
    // Inverts, mirrors or flips the glyph shown, as one edit.
    void transformGlyph(GlyphTransform transform);

    void setTool(GlyphTool tool) { m_tool = tool; }
    GlyphTool tool() const { return m_tool; }
    // Screen pixels per glyph pixel, and whether that is the size that
    // fits the pane (the size it has until zoomed).
    int zoom() const;
    bool fits() const { return m_zoom == 0; }
    // Zooms by wheel steps (positive: in) keeping the glyph pixel under
    // `anchor`, a point of the widget, where it is.
    void zoomAbout(const QPoint &anchor, int steps);

    QSize sizeHint() const override;

signals:
    // A finished stroke, move or clearing of glyph `index` of slot
    // `source`: its bits now, and what was done.
    void glyphEdited(int source, int index, const QByteArray &bits, const QString &what);
    void message(const QString &text);
    // The glyph pixel under the pointer; (-1, -1) when it is over none.
    void pointedAt(const QPoint &pixel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool showing() const;
    bool editable() const;
    QVariant fact(int role) const;
    GlyphLayout layout() const;
    QByteArray bits() const;
    bool comparing() const;
    int fitZoomFor(bool stacked) const;
    int fitZoom() const;
    bool stacked() const;
    QSize drawingSize(int zoom) const;
    struct LegendEntry
    {
        CompareInk ink;
        QRect swatch, words;
        QString text;
    };
    QString glyphCaption() const;
    QString sidesCaption(bool stacked) const;
    int textHeight(const QString &text) const;
    // The colours' legend laid out from `top` down.
    QVector<LegendEntry> legend(int top) const;
    QPoint origin() const;
    void keepInSight();
    QRect cellRect() const;
    QPoint cellPixel(const QPoint &position) const;
    void extendStroke(const QPoint &pixel);
    void changeMidStroke(const QByteArray &bits);
    QString strokeName() const;
    void modelChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    GlyphModel *m_model;
    int m_source = -1;
    int m_index = -1;
    QByteArray m_comparison;
    GlyphTool m_tool = GlyphTool::Pencil;
    int m_zoom = 0;        // 0: the size that fits
    QPoint m_origin;       // when zoomed: where the glyph's top left is drawn
    bool m_stroke = false; // a button is down
    bool m_strokeInk = true;
    QVector<QPoint> m_path;    // the pointer's path in glyph pixels
    QByteArray m_strokeBefore; // the glyph as the stroke began
    QByteArray m_strokeBase;   // what the path is drawn over: that, or as a move mid-stroke left it
    QByteArray m_strokeBits;   // and as it is drawn so far
};

#endif // GLYPHEDITOR_H
