#include "program/filenames.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

namespace {

constexpr ushort escapeBase = 0xDC00; // a byte b >= 0x80 becomes escapeBase + b

// The length of the valid UTF-8 sequence at `bytes`, or 0 when there is
// none; `truncated` when what there is could still become one, given the
// bytes after `available`.
int sequenceLength(const uchar *bytes, qsizetype available, bool *truncated)
{
    *truncated = false;
    const uchar lead = bytes[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        low = 0xA0; // no overlong forms
    } else if (lead == 0xED) {
        length = 3;
        high = 0x9F; // no surrogates
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4;
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        length = 4;
    } else if (lead == 0xF4) {
        length = 4;
        high = 0x8F; // up to U+10FFFF
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= available) {
            *truncated = true;
            return 0;
        }
        const uchar next = bytes[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// Decodes `bytes`, escaping each byte that is not part of valid UTF-8.
// With `pending`, a sequence cut off at the end is left there for the next
// call instead of being escaped.
QString decode(const QByteArray &bytes, QByteArray *pending)
{
    QString text;
    text.reserve(bytes.size());
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        bool truncated = false;
        const int length = sequenceLength(data + i, size - i, &truncated);
        if (truncated && pending) {
            *pending = bytes.mid(int(i));
            return text;
        }
        if (length == 0) {
            text += QChar(ushort(escapeBase + data[i]));
            ++i;
            continue;
        }
        uint code = length == 1 ? data[i] : data[i] & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (data[i + k] & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(ushort(code));
        }
        i += length;
    }
    if (pending)
        pending->clear();
    return text;
}

void appendUtf8(QByteArray &bytes, uint code)
{
    if (code < 0x80) {
        bytes += char(code);
    } else if (code < 0x800) {
        bytes += char(0xC0 | (code >> 6));
        bytes += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += char(0xE0 | (code >> 12));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    } else {
        bytes += char(0xF0 | (code >> 18));
        bytes += char(0x80 | ((code >> 12) & 0x3F));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    }
}

// Encodes `text`, writing each escaped byte back as itself; another lone
// surrogate becomes '?', as Qt's own codec writes it, counted in `invalid`.
// With `pending`, a high surrogate at the end is left there for the next
// call, which starts with it.
QByteArray encode(const QChar *text, qsizetype length, ushort *pending, int *invalid)
{
    QByteArray bytes;
    bytes.reserve(int(length));
    ushort high = 0;
    if (pending) {
        high = *pending;
        *pending = 0;
    }
    for (qsizetype i = 0; i < length; ++i) {
        const ushort unit = text[i].unicode();
        if (high) {
            const ushort first = high;
            high = 0;
            if (QChar::isLowSurrogate(unit)) {
                appendUtf8(bytes, QChar::surrogateToUcs4(first, unit));
                continue;
            }
            bytes += '?';
            ++*invalid;
        }
        if (QChar::isHighSurrogate(unit)) {
            high = unit;
        } else if (QChar::isLowSurrogate(unit)) {
            if (unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF) {
                bytes += char(unit - escapeBase);
            } else {
                bytes += '?';
                ++*invalid;
            }
        } else {
            appendUtf8(bytes, unit);
        }
    }
    if (high && pending) {
        *pending = high;
    } else if (high) {
        bytes += '?';
        ++*invalid;
    }
    return bytes;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)

// UTF-8 that keeps every byte: Qt's locale codec once installed.
class ByteKeepingCodec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("x-typeloom-utf-8-bytes"); }
    int mibEnum() const override { return -4046; } // none of IANA's, none of Qt's

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override
    {
        if (!state)
            return decode(QByteArray::fromRawData(in, length), nullptr);
        // A sequence cut off at the end of the last call starts this one:
        // up to 3 bytes, packed into state_data[0], their count in [1].
        QByteArray bytes;
        for (uint i = 0; i < state->state_data[1]; ++i)
            bytes += char((state->state_data[0] >> (8 * i)) & 0xFF);
        bytes.append(in, length);
        QByteArray pending;
        const QString text = decode(bytes, &pending);
        state->state_data[0] = 0;
        for (int i = 0; i < pending.size(); ++i)
            state->state_data[0] |= uint(uchar(pending.at(i))) << (8 * i);
        state->state_data[1] = uint(pending.size());
        state->remainingChars = pending.size();
        return text;
    }

    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override
    {
        int invalid = 0;
        if (!state)
            return encode(in, length, nullptr, &invalid);
        ushort pending = ushort(state->state_data[0]);
        const QByteArray bytes = encode(in, length, &pending, &invalid);
        state->state_data[0] = pending;
        state->remainingChars = pending ? 1 : 0;
        state->invalidChars += invalid;
        return bytes;
    }
};

#endif

} // namespace

bool keepFileNameBytes()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    static ByteKeepingCodec *codec = nullptr;
    if (codec)
        return true;
    const QTextCodec *locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() != 106) // not UTF-8
        return false;
    codec = new ByteKeepingCodec; // Qt owns its codecs
    QTextCodec::setCodecForLocale(codec);
    return true;
#else
    return false;
#endif
}

QString fileNameFromBytes(const QByteArray &bytes)
{
    return decode(bytes, nullptr);
}

QByteArray fileNameToBytes(const QString &name)
{
    int invalid = 0;
    return encode(name.constData(), name.size(), nullptr, &invalid);
}

QString argumentNotKept(int argc, char *argv[], const QStringList &arguments)
{
    for (int i = 1; i < argc && i < arguments.size(); ++i) {
        const QByteArray given(argv[i]);
        if (QFile::encodeName(arguments.at(i)) == given)
            continue;
        QString shown;
        for (const QChar c : fileNameFromBytes(given)) {
            if (c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF)
                shown += QStringLiteral("\\x%1").arg(c.unicode() - escapeBase, 2, 16, QLatin1Char('0'));
            else
                shown += c;
        }
        return shown;
    }
    return QString();
}
