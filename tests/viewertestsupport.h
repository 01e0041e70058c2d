#ifndef VIEWERTESTSUPPORT_H
#define VIEWERTESTSUPPORT_H

#include "model/glyphlayout.h"

#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QVector>

class GlyphEditor;
class QWidget;

// What the viewer's tests share: glyphs of e16 written pixel by pixel,
// strokes of the mouse on the editing pane, and pictures as another
// program stores them.

// e16's layout: 8 × 16, one byte a row.
const GlyphLayout &e16();
// Pixels of an 8-pixel-wide glyph as "x,y" pairs.
QByteArray e16Bits(const QVector<QPoint> &pixels);

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers);
// A press on the first pixel, a drag over the others, a release: one stroke.
void stroke(GlyphEditor *editor, Qt::MouseButton button, const QVector<QPoint> &pixels,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A PNG file that is all header: its size and kind, and no picture data.
QByteArray pngHeader(int width, int height, int bitDepth);
// A square picture of `side` pixels stored as `type`: paper (white, or
// see-through) with a black box where the cell pixels x 2 to 5, y 1 to 3 of
// an 8 × 8 cell fall.
QByteArray boxPicture(int side, QImage::Format format, const char *type);

#endif // VIEWERTESTSUPPORT_H
