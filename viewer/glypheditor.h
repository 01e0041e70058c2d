#ifndef GLYPHEDITOR_H
#define GLYPHEDITOR_H

#include <QByteArray>
#include <QWidget>

class EditableDocument;
class QUndoStack;

// One glyph at a large zoom, to mend it: the left button sets ink where it
// is pressed and dragged, the right button (or the left with Alt) clears
// it, and the arrow keys move the whole glyph by a pixel. Every change goes
// on the undo stack; a stroke from press to release is one step, and a
// stroke or a move that changes nothing is none. With a glyph to compare
// with, both are shown side by side and the pixels that differ are marked
// in both.
class GlyphEditor : public QWidget
{
    Q_OBJECT

public:
    GlyphEditor(EditableDocument *document, QUndoStack *undoStack, QWidget *parent = nullptr);

    // The glyph to edit; source -1 shows nothing.
    void setGlyph(int source, int index);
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
    void message(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool editable() const;
    int zoom() const;
    QRect cellRect() const;
    void paintPixel(const QPoint &pixel);
    void documentChanged(int source, int index);

    EditableDocument *m_document;
    QUndoStack *m_undoStack;
    int m_source = -1;
    int m_index = -1;
    QByteArray m_comparison;
    bool m_stroke = false; // a button is down
    bool m_strokeInk = true;
    bool m_strokeStep = false; // the stroke has changed a pixel: its step is open
};

#endif // GLYPHEDITOR_H
