#include "sampleset.h"

#include "charactermap.h"
#include "fileprobe.h"
#include "fontchain.h"
#include "fontrender.h"
#include "fontslots.h"
#include "renderreport.h"
#include "writeset.h"

#include <QDir>
#include <QFile>

namespace SampleSet {

namespace {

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

// The folders and the base images.
QString writeBases(const QDir &dir)
{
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
    return QString();
}

} // namespace

QString writePatternFile(const QString &path, const QString &label, qint64 size)
{
    WriteSet writes;
    writes.addTarget(path);
    if (!writes.check())
        return writes.problem();
    ReplacingFile file(writes.target(0));
    if (!file.open())
        return writeFailure(path, file.errorString());
    const QByteArray name = label.toLatin1().leftJustified(8, ' ', true);
    QByteArray chunk;
    const qint64 chunkSize = 64 * 1024;
    for (qint64 offset = 0; offset < size; offset += chunkSize) {
        chunk.clear();
        for (qint64 record = offset; record < qMin(size, offset + chunkSize); record += 16)
            chunk += name + QByteArray::number(record, 16).rightJustified(8, '0');
        chunk.truncate(int(qMin(chunkSize, size - offset)));
        if (file.device().write(chunk) != chunk.size())
            return writeFailure(path, file.errorString());
    }
    return file.commit() ? QString() : writeFailure(path, file.errorString());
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
    const QDir dir(root);
    QString error = writeBases(dir);
    for (const FontGroup *group : fontGroups()) {
        for (int i = 0; i < group->slotCount && error.isEmpty(); ++i)
            error = writePatternFile(fontPath(dir, *group, i), group->fontNames[i], fontSize(*group, i));
    }
    return error;
}

QString writeWithGlyphs(const QString &root, const QStringList &fonts, QStringList *report)
{
    const QDir dir(root);
    const QString error = writeBases(dir);
    if (!error.isEmpty())
        return error;
    // Each group's font files into its own folder, drawn as typeloom-cli
    // render draws them.
    QVector<RenderedFile> written;
    for (const FontGroup *group : fontGroups()) {
        RenderRequest request;
        request.fonts = fonts;
        request.outputDir = dir.filePath(QLatin1String(group->name));
        for (int slot = 0; slot < group->slotCount; ++slot)
            request.chosen << SlotChoice { group, slot };
        FontChain chain;
        QVector<RenderedFile> files;
        QString failed;
        if (!renderFontFiles(request, chain, &files, &failed))
            return failed;
        for (const RenderedFile &file : qAsConst(files)) {
            if (!file.error.isEmpty())
                return file.error;
        }
        written += files;
        if (group == fontGroups().back())
            *report = renderReportLines(written, chain);
    }
    return QString();
}

} // namespace SampleSet
