#include "sampleset.h"

#include "charactermap.h"
#include "fileprobe.h"
#include "fontslots.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace SampleSet {

namespace {

// Writes `bytes` as the whole file `path`; the reason when that fails.
QString writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return fileError(path, file.errorString());
    return QString();
}

QString basePath(const QDir &dir, const FontGroup &group)
{
    return dir.filePath(group.baseFolderName() + QLatin1Char('/') + group.baseFileName());
}

QString fontPath(const QDir &dir, const FontGroup &group, int slot)
{
    return dir.filePath(QLatin1String(group.name) + QLatin1Char('/') + group.fontNames[slot]);
}

// Font files hold more than their slot takes, as real ones do, and no
// more than a font of the slot's cell can hold.
qint64 fontSize(const FontGroup &group, int slot)
{
    return qint64(group.srcAddr[slot]) + group.srcSize[slot] + 256;
}

// One character drawn into a cell as stored bits.
void drawGlyph(QImage &canvas, QPainter &painter, const QString &character, const GlyphLayout &layout, char *to)
{
    const QRect cell(0, 0, layout.width, layout.height);
    painter.fillRect(cell, Qt::white);
    painter.drawText(cell, Qt::AlignCenter, character);
    for (int y = 0; y < layout.height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < layout.width; ++x) {
            if (qGray(row[x]) < 128)
                layout.setInk(to, x, y);
        }
    }
}

QString writeGlyphFont(const QString &path, const FontGroup &group, int slot, const QString &family)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    QByteArray bytes(int(fontSize(group, slot)), '\0');
    QImage canvas(layout.width, layout.height, QImage::Format_RGB32);
    QPainter painter(&canvas);
    QFont font(family);
    // Crisp dots, as a dot-matrix font has them; Chinese fills its cell,
    // Latin letters use the height of theirs.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(layout.charset == GlyphLayout::Gb2312 ? layout.height - 1 : layout.height * 7 / 8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Code slots' files start at code 0, Chinese ones at their first glyph.
    const int fileFirst = layout.charset == GlyphLayout::Codes ? 0x20 : 0;
    for (int index = 0; index < layout.glyphs(); ++index) {
        const QString character = glyphCharacter(layout, index);
        if (character.isEmpty() || character == QLatin1String(" "))
            continue;
        drawGlyph(canvas, painter, character, layout,
                  bytes.data() + qint64(fileFirst + index) * layout.bytesPerGlyph());
    }
    painter.end();
    return writeWhole(path, bytes);
}

// The bases, then every font file, each written by `writeFont`, which
// returns the reason when it fails.
template<typename WriteFont>
QString writeSet(const QString &root, WriteFont writeFont)
{
    const QDir dir(root);
    for (const FontGroup *group : fontGroups()) {
        for (const QString &sub : { group->baseFolderName(), QString::fromLatin1(group->name) }) {
            if (!dir.mkpath(sub))
                return QStringLiteral("cannot create the folder %1").arg(dir.filePath(sub));
        }
    }
    for (const FontGroup *group : fontGroups()) {
        const QString error = writePatternFile(basePath(dir, *group), group->baseFileName(), group->sampleBaseSize);
        if (!error.isEmpty())
            return error;
    }
    for (const FontGroup *group : fontGroups()) {
        for (int i = 0; i < group->slotCount; ++i) {
            const QString error = writeFont(fontPath(dir, *group, i), *group, i);
            if (!error.isEmpty())
                return error;
        }
    }
    return QString();
}

} // namespace

QString writePatternFile(const QString &path, const QString &label, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(path, file.errorString());
    const QByteArray name = label.toLatin1().leftJustified(8, ' ', true);
    QByteArray chunk;
    const qint64 chunkSize = 64 * 1024;
    for (qint64 offset = 0; offset < size; offset += chunkSize) {
        chunk.clear();
        for (qint64 record = offset; record < qMin(size, offset + chunkSize); record += 16)
            chunk += name + QByteArray::number(record, 16).rightJustified(8, '0');
        chunk.truncate(int(qMin(chunkSize, size - offset)));
        if (file.write(chunk) != chunk.size())
            return fileError(path, file.errorString());
    }
    return file.flush() ? QString() : fileError(path, file.errorString());
}

QStringList existingFiles(const QString &root)
{
    const QDir dir(root);
    QStringList paths;
    for (const FontGroup *group : fontGroups()) {
        paths << basePath(dir, *group);
        for (int i = 0; i < group->slotCount; ++i)
            paths << fontPath(dir, *group, i);
    }
    QStringList existing;
    for (const QString &path : qAsConst(paths)) {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            existing << path;
    }
    return existing;
}

QString write(const QString &root)
{
    return writeSet(root, [](const QString &path, const FontGroup &group, int slot) {
        return writePatternFile(path, group.fontNames[slot], fontSize(group, slot));
    });
}

QString writeWithGlyphs(const QString &root, const QString &family)
{
    return writeSet(root, [&family](const QString &path, const FontGroup &group, int slot) {
        return writeGlyphFont(path, group, slot, family);
    });
}

} // namespace SampleSet
