#include "sampleset.h"

#include "fontslots.h"

#include <QDir>
#include <QFile>

namespace SampleSet {

bool writePatternFile(const QString &path, const QString &label, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray name = label.toLatin1().leftJustified(8, ' ', true);
    QByteArray chunk;
    const qint64 chunkSize = 64 * 1024;
    for (qint64 offset = 0; offset < size; offset += chunkSize) {
        chunk.clear();
        for (qint64 record = offset; record < qMin(size, offset + chunkSize); record += 16)
            chunk += name + QByteArray::number(record, 16).rightJustified(8, '0');
        chunk.truncate(int(qMin(chunkSize, size - offset)));
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return file.flush();
}

QString write(const QString &root)
{
    QDir dir(root);
    for (const char *sub : { "basefile", "small", "large" }) {
        if (!dir.mkpath(QLatin1String(sub)))
            return QStringLiteral("cannot create %1").arg(dir.filePath(QLatin1String(sub)));
    }
    const struct {
        const char *path;
        const char *label;
        qint64 size;
    } bases[] = { { "basefile/T2M.bin", "T2M.bin", smallBaseSize },
                  { "basefile/B3M.bin", "B3M.bin", largeBaseSize } };
    for (const auto &base : bases) {
        if (!writePatternFile(dir.filePath(QLatin1String(base.path)), QLatin1String(base.label), base.size))
            return QStringLiteral("cannot write %1").arg(dir.filePath(QLatin1String(base.path)));
    }
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        const QString folder = group == &smallGroup() ? QStringLiteral("small") : QStringLiteral("large");
        for (int i = 0; i < group->slotCount; ++i) {
            const QString path = dir.filePath(folder + QLatin1Char('/') + group->fontNames[i]);
            // Font files hold more than their slot takes, as real ones do.
            const qint64 size = qint64(group->srcAddr[i]) + group->srcSize[i] + 4096;
            if (!writePatternFile(path, group->fontNames[i], size))
                return QStringLiteral("cannot write %1").arg(path);
        }
    }
    return QString();
}

} // namespace SampleSet
