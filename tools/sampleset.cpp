#include "tools/sampleset.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/fontrender.h"
#include "actions/render/renderreport.h"
#include "model/fontslots.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#endif

namespace SampleSet {

namespace {

// Makes the folder `path` and those above it that are missing, as mkdir -p
// does; the folder that cannot be made and the system's reason, when one
// cannot.
QString makeFolders(const QString &path)
{
    const auto cannot = [](const QString &folder, const QString &reason) {
        return QStringLiteral("cannot create the folder %1: %2; give a FOLDER that is a folder or can be made")
                .arg(folder, reason);
    };
#ifdef Q_OS_UNIX
    const QString clean = QDir::cleanPath(path);
    for (int end = clean.indexOf(QLatin1Char('/'), 1);; end = clean.indexOf(QLatin1Char('/'), end + 1)) {
        const QString folder = end < 0 ? clean : clean.left(end);
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
            const int error = errno;
            if (error != EEXIST)
                return cannot(folder, qt_error_string(error));
        }
        if (end < 0)
            break;
    }
    // What stands there already must be a folder.
    if (!QFileInfo(clean).isDir())
        return cannot(clean, qt_error_string(EEXIST));
    return QString();
#else
    return QDir().mkpath(path) ? QString() : cannot(path, QStringLiteral("the system gives no reason"));
#endif
}

QString basePath(const QDir &dir, const FontGroup &group)
{
    return dir.filePath(group.baseFolderName() + QLatin1Char('/') + group.baseFileName());
}

QString fontPath(const QDir &dir, const FontGroup &group, int slot)
{
    return dir.filePath(QLatin1String(group.name) + QLatin1Char('/') + group.slot(slot).fontName());
}

// Font files hold more than their slot takes, as real ones do, and no
// more than a font of the slot's cell can hold.
qint64 fontSize(const FontGroup &group, int slot)
{
    return qint64(group.slot(slot).sourceOffset) + group.slot(slot).sourceSize + 256;
}

// Every file of the set, bases first, each with the label and size of its
// patterned form.
struct SetFile
{
    QString path;
    QString label;
    qint64 size;
};

QVector<SetFile> setFiles(const QDir &dir, bool withFonts)
{
    QVector<SetFile> files;
    for (const FontGroup *group : fontGroups())
        files << SetFile { basePath(dir, *group), group->baseFileName(), group->sampleBaseSize };
    for (const FontGroup *group : fontGroups()) {
        for (int i = 0; withFonts && i < group->slotCount; ++i)
            files << SetFile { fontPath(dir, *group, i), group->slot(i).fontName(), fontSize(*group, i) };
    }
    return files;
}

// The folders, then every file written as one run: all of them checked
// before the first is written.
QString writeSet(const QDir &dir, bool withFonts)
{
    for (const FontGroup *group : fontGroups()) {
        for (const QString &sub : { group->baseFolderName(), QString::fromLatin1(group->name) }) {
            const QString error = makeFolders(dir.filePath(sub));
            if (!error.isEmpty())
                return error;
        }
    }
    const QVector<SetFile> files = setFiles(dir, true);
    WriteSet writes;
    for (const SetFile &file : files)
        writes.addTarget(file.path);
    if (!writes.check())
        return writes.problem();
    // The bases come first: without the font files, they alone.
    const int count = setFiles(dir, withFonts).size();
    for (int i = 0; i < count; ++i) {
        const QString error = writePatternFile(writes.target(i), files.at(i).label, files.at(i).size);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace

QString writePatternFile(const ResolvedTarget &target, const QString &label, qint64 size)
{
    const QString path = target.asked();
    ReplacingFile file(target);
    if (!file.open())
        return writeFailure(path, file.errorString());
    const QByteArray name = label.toLatin1().leftJustified(8, ' ', true);
    QByteArray chunk;
    for (qint64 offset = 0; offset < size; offset += chunkSize) {
        chunk.clear();
        for (qint64 record = offset; record < qMin(size, offset + qint64(chunkSize)); record += 16)
            chunk += name + QByteArray::number(record, 16).rightJustified(8, '0');
        chunk.truncate(int(qMin(qint64(chunkSize), size - offset)));
        if (file.device().write(chunk) != chunk.size())
            return writeFailure(path, file.errorString());
    }
    return file.commit() ? QString() : writeFailure(path, file.errorString());
}

QString writePatternFile(const QString &path, const QString &label, qint64 size)
{
    WriteSet writes;
    writes.addTarget(path);
    return writes.check() ? writePatternFile(writes.target(0), label, size) : writes.problem();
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
    return writeSet(QDir(root), true);
}

QString writeWithGlyphs(const QString &root, const QStringList &fonts, QStringList *report)
{
    // The font files are checked with the bases, and again by the render
    // that writes them.
    const QDir dir(root);
    const QString error = writeSet(dir, false);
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
