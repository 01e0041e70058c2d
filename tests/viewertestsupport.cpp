/*
 * Makes what the viewer's tests feed in: glyph bytes set pixel by pixel, mouse events delivered
 * straight to a widget, and image files built in memory. A stroke is a run of single mouse events
 * whose positions the editor itself works out from glyph pixels, so tests need not know its zoom
 * or margins. The PNG header is put together by hand from checksummed chunks, while the box
 * picture goes through Qt's own painter and image writer. No state is kept between calls.
 */
#include "tests/viewertestsupport.h"

#include "model/fontslots.h"
#include "viewer/glypheditor.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>

const GlyphLayout &e16()
{
    return glyphLayout(smallGroup(), 5);
}

QByteArray e16Bits(const QVector<QPoint> &pixels)
{
    QByteArray bits(e16().bytesPerGlyph(), '\0');
    for (const QPoint &pixel : pixels)
        e16().setInk(bits.data(), pixel.x(), pixel.y());
    return bits;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers)
{
    // Qt reports the buttons still down after the event, so a release carries none, while a move
    // carries the held button here and names no button as its cause.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Needs at least one pixel, as the first and last are read unchecked. With one pixel, press and
// release fall on the same point and no move is sent.
void stroke(GlyphEditor *editor, Qt::MouseButton button, const QVector<QPoint> &pixels, Qt::KeyboardModifiers modifiers)
{
    sendMouse(editor, QEvent::MouseButtonPress, editor->pointOf(pixels.first().x(), pixels.first().y()), button,
              modifiers);
    for (const QPoint &pixel : pixels.mid(1))
        sendMouse(editor, QEvent::MouseMove, editor->pointOf(pixel.x(), pixel.y()), button, modifiers);
    sendMouse(editor, QEvent::MouseButtonRelease, editor->pointOf(pixels.last().x(), pixels.last().y()), button,
              modifiers);
}

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        // The mask is all ones when the low bit is set and zero otherwise, which applies the
        // polynomial without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

} // namespace

QByteArray pngHeader(int width, int height, int bitDepth)
{
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        // As PNG lays down, the length counts the data alone, while the checksum covers type and
        // data.
        return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
    };
    // Thirteen bytes: 4 + 4 for the size, the depth, colour type 6 (RGB with alpha), then zeros
    // for compression, filter and interlacing.
    const QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height)) + char(bitDepth) + char(6)
            + QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray())
            + chunk("IEND", QByteArray());
}

QByteArray boxPicture(int side, QImage::Format format, const char *type)
{
    QImage picture(side, side, format == QImage::Format_Grayscale8 ? QImage::Format_RGB32 : format);
    picture.fill(picture.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::white));
    // Whole pixels per cell: a side of 32 gives 4, so the box starts at (8, 4) and is 16 by 12. A
    // side under 8 gives 0 and no box.
    const int pixel = side / 8;
    {
        // The inner scope ends the painter before the picture is converted or saved.
        QPainter painter(&picture);
        painter.fillRect(2 * pixel, pixel, 4 * pixel, 3 * pixel, Qt::black);
    }
    if (format == QImage::Format_Grayscale8)
        picture = picture.convertToFormat(format);
    QByteArray stored;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, type);
    return stored;
}
