#include "actions/provenance/sourcesrecord.h"

#include "actions/files/fileprobe.h"
#include "actions/provenance/sourcesfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString fileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) ? QString::fromLatin1(hash.result().toHex()) : QString();
}

// What a manifest (typeloom.lock) of a make in the folder of `source` or
// one above it says of its slot: a font file the make drew, or an image it
// built, still as recorded.
enum class LockFinding { None, Found, Changed };

LockFinding lockRecord(const SlotSource &source, GlyphSources *sources, QString *lock)
{
    const QString file = QFileInfo(source.path).canonicalFilePath();
    QDir dir = QFileInfo(file).absoluteDir();
    LockFinding finding = LockFinding::None;
    QString hashNow; // read only once a manifest names the file

    for (int up = 0; up < 16; ++up) {
        for (const QString &name : dir.entryList({ QStringLiteral("*.lock") }, QDir::Files, QDir::Name)) {
            // A make's manifest stands beside its recipe: other programs'
            // lock files are not read.
            if (!QFileInfo::exists(dir.filePath(name.chopped(5) + QStringLiteral(".toml"))))
                continue;
            QFile lockFile(dir.filePath(name));
            if (!lockFile.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject manifest = QJsonDocument::fromJson(lockFile.readAll()).object();
            const auto names = [&](const QJsonObject &record) {
                return QFileInfo(dir.filePath(record.value(QStringLiteral("path")).toString())).canonicalFilePath()
                        == file;
            };
            // The record of the file itself: the slot's font file, or the
            // image of its group.
            const QString listName = source.fontFile ? QStringLiteral("slots") : QStringLiteral("images");
            for (const QJsonValue &value : manifest.value(listName).toArray()) {
                const QJsonObject record = value.toObject();
                if (!names(record))
                    continue;
                *lock = QDir::current().relativeFilePath(lockFile.fileName());
                // The same file, size and time of change as recorded: as the
                // make itself takes it, unchanged without reading it; else
                // its hash tells.
                const FileStamp now = stampFile(source.path);
                const bool settled = now.size == qint64(record.value(QStringLiteral("size")).toDouble(-1))
                        && QString::number(now.modified) == record.value(QStringLiteral("modified")).toString()
                        && QString::number(now.device) == record.value(QStringLiteral("device")).toString()
                        && QString::number(now.inode) == record.value(QStringLiteral("inode")).toString();
                if (!settled && hashNow.isEmpty())
                    hashNow = fileSha256(source.path);
                if (!settled && record.value(QStringLiteral("sha256")).toString() != hashNow) {
                    finding = LockFinding::Changed;
                    continue;
                }
                for (const QJsonValue &slot : manifest.value(QStringLiteral("slots")).toArray()) {
                    const QJsonObject slotRecord = slot.toObject();
                    QString error;
                    if (slotRecord.value(QStringLiteral("slot")).toString() == source.fontName()
                        && GlyphSources::fromJson(slotRecord.value(QStringLiteral("sources")).toObject(), sources,
                                                  &error))
                        return LockFinding::Found;
                }
            }
        }
        if (!dir.cdUp())
            break;
    }
    return finding;
}

} // namespace

// The record of a slot: the manifest of the make that made its file, else,
// for a font file, the sources file beside it; either only while the file
// is as it was recorded.
FoundSources findSources(const SlotSource &source)
{
    FoundSources record { source, GlyphSources(), QString() };
    const QString name = source.path.section(QLatin1Char('/'), -1);
    QString lock;
    const LockFinding inLock = lockRecord(source, &record.sources, &lock);
    if (inLock == LockFinding::Found)
        return record;
    QFile file(sourcesFileName(source.path));
    if (!source.fontFile || !file.exists()) {
        record.missing = inLock == LockFinding::Changed
                ? QStringLiteral("no record: %1 changed since the make that recorded it in %2").arg(name, lock)
                : QStringLiteral("no record: the file was not made by a render");
        return record;
    }
    qint64 size = -1, modified = 0;
    QString error;
    if (!file.open(QIODevice::ReadOnly)
        || !readSourcesFile(file.readAll(), &record.sources, &size, &modified, &error)) {
        record.missing = QStringLiteral("no record: %1 cannot be read: %2")
                                 .arg(file.fileName(), error.isEmpty() ? file.errorString() : error);
        return record;
    }
    const FileStamp now = stampFile(source.path);
    if (now.size != size || now.modified != modified) {
        record.missing = QStringLiteral("no record: %1 changed since the render that drew it").arg(name);
        return record;
    }
    if (record.sources.glyphs() != source.layout().glyphs()) {
        record.missing
                = QStringLiteral("no record: %1 is of another slot than %2").arg(file.fileName(), source.fontName());
    }
    return record;
}
