#ifndef GLYPHEDITOR_H
#define GLYPHEDITOR_H

#include "model/glyphlayout.h"

#include <QByteArray>
#include <QWidget>

class GlyphModel;

// One glyph of the slot a GlyphModel shows, at a large zoom, to mend it:
// the left button sets ink where it is pressed and dragged, the right
// button (or the left with Alt) clears it, and the arrow keys move the
// whole glyph by a pixel. It changes nothing itself: each finished stroke,
// move or clearing is said by glyphEdited() with the glyph's new bits, and
// one that changes nothing is not said. Everything it shows comes from the
// model's roles. With a glyph to compare with, both are shown side by side
// and the pixels that differ are marked in both.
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
    // Where a cell pixel is drawn, its centre: for tests and the like.
    QPoint pointOf(int x, int y) const;

    void moveGlyph(int dx, int dy);
    void clearGlyph();

    QSize sizeHint() const override;

signals:
    // A finished stroke, move or clearing of glyph `index` of slot
    // `source`: its bits now, and what was done.
    void glyphEdited(int source, int index, const QByteArray &bits, const QString &what);
    void message(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool showing() const;
    bool editable() const;
    QVariant fact(int role) const;
    GlyphLayout layout() const;
    QByteArray bits() const;
    int zoom() const;
    QRect cellRect() const;
    void paintPixel(const QPoint &pixel);
    void modelChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    GlyphModel *m_model;
    int m_source = -1;
    int m_index = -1;
    QByteArray m_comparison;
    bool m_stroke = false; // a button is down
    bool m_strokeInk = true;
    QByteArray m_strokeBefore; // the glyph as the stroke began
    QByteArray m_strokeBits;   // and as it is drawn so far
};

#endif // GLYPHEDITOR_H
