/*
 * Turns a Manifest into JSON and back, and makes and compares the file records inside it.
 * recordFile takes a file's stamp and hash as they are now; toJson writes such records through
 * fileJson and fromJson reads them through fileFrom, so the two must agree on the keys and on
 * which numbers are kept as text. Later, sameAsRecorded sets a record against the disk with the
 * cheapest test first: the size, then the stamp through stampSettles, then the SHA-256. A record
 * with an empty hash counts as no record in both comparisons.
 */
#include "actions/recipe/manifest.h"

#include "actions/files/fileprobe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The object is flat and callers add their own keys beside these, so a caller's key must not
// repeat one of them. The time goes in as text because a JSON number is read as a double, exact to
// 2^53 (about 9.0e15), while nanoseconds since 1970 run to about 1.7e18.
QJsonObject fileJson(const FileRecord &record)
{
    QJsonObject object { { QStringLiteral("path"), record.path },
                         { QStringLiteral("size"), record.size },
                         { QStringLiteral("modified"), QString::number(record.modified) },
                         { QStringLiteral("sha256"), record.sha256 } };
    // Which file it was, where that was recorded: a manifest of a make that
    // did not record it stays as it was.
    if (record.device != 0 || record.inode != 0) {
        // Text again: both are unsigned 64-bit numbers, and a double would round the large ones.
        object.insert(QStringLiteral("device"), QString::number(record.device));
        object.insert(QStringLiteral("inode"), QString::number(record.inode));
    }
    return object;
}

// Reads what fileJson wrote and has no failure of its own: a missing key or one of the wrong type
// gives size -1, a zero or an empty text. Without "sha256" the record is therefore not valid, and
// no comparison accepts it.
FileRecord fileFrom(const QJsonObject &object)
{
    FileRecord record;
    record.path = object.value(QStringLiteral("path")).toString();
    // toInt() would fall back to its default above 2147483647, so the size of a 3 GB file has to
    // come through the double.
    record.size = qint64(object.value(QStringLiteral("size")).toDouble(-1));
    record.modified = object.value(QStringLiteral("modified")).toString().toLongLong();
    record.device = object.value(QStringLiteral("device")).toString().toULongLong();
    record.inode = object.value(QStringLiteral("inode")).toString().toULongLong();
    record.sha256 = object.value(QStringLiteral("sha256")).toString();
    return record;
}

} // namespace

// The pointer goes into `fonts` and holds only until that vector changes or the manifest goes;
// null when the name is not there. Of two records with one name the first is found. slot() and
// image() work the same way.
const FontRecord *Manifest::font(const QString &asked) const
{
    for (const FontRecord &record : fonts) {
        if (record.asked == asked)
            return &record;
    }
    return nullptr;
}

const SlotRecord *Manifest::slot(const QString &name) const
{
    for (const SlotRecord &record : slotRecords) {
        if (record.slot == name)
            return &record;
    }
    return nullptr;
}

const ImageRecord *Manifest::image(const QString &group) const
{
    for (const ImageRecord &record : images) {
        if (record.group == group)
            return &record;
    }
    return nullptr;
}

QByteArray Manifest::toJson() const
{
    QJsonArray fontArray;
    for (const FontRecord &font : fonts) {
        // The file's keys lie beside the font's own, which is why fromJson hands the same object
        // to fileFrom.
        QJsonObject object = fileJson(font.file);
        object.insert(QStringLiteral("asked"), font.asked);
        object.insert(QStringLiteral("face"), font.face);
        object.insert(QStringLiteral("copyright"), font.copyright);
        object.insert(QStringLiteral("licence"), font.licence);
        object.insert(QStringLiteral("licenceUrl"), font.licenceUrl);
        object.insert(QStringLiteral("embedding"), font.embedding);
        // Null stands for "no fsType": toInt(-1) reads it back as -1, while 0 stays a value of its
        // own.
        object.insert(QStringLiteral("fsType"), font.fsType < 0 ? QJsonValue() : QJsonValue(font.fsType));
        fontArray << object;
    }
    QJsonArray slotArray;
    for (const SlotRecord &slot : slotRecords) {
        QJsonObject object = fileJson(slot.file);
        object.insert(QStringLiteral("slot"), slot.slot);
        object.insert(QStringLiteral("options"), slot.options);
        // Left out when empty; a missing key reads back as an empty object, so nothing is lost.
        if (!slot.sources.isEmpty())
            object.insert(QStringLiteral("sources"), slot.sources);
        slotArray << object;
    }
    QJsonArray imageArray;
    for (const ImageRecord &image : images) {
        QJsonObject object = fileJson(image.file);
        object.insert(QStringLiteral("group"), image.group);
        // Nested, since its path, size and hash would overwrite those of the image's own file in
        // the flat object.
        object.insert(QStringLiteral("base"), fileJson(image.base));
        imageArray << object;
    }
    // QJsonObject keeps its keys sorted, so the order they are listed in here does not affect the
    // bytes. The arrays keep the order of the vectors, so the same records in another order do
    // give other bytes.
    return QJsonDocument(QJsonObject { { QStringLiteral("tool"), tool },
                                       { QStringLiteral("freetype"), freeType },
                                       { QStringLiteral("fonts"), fontArray },
                                       { QStringLiteral("slots"), slotArray },
                                       { QStringLiteral("images"), imageArray } })
            .toJson();
}

// `manifest` is emptied first, so after a failure it holds nothing stale. Only unreadable JSON or
// a top level that is no object fails; a missing list is read as an empty one. `error` is written
// without a null check.
bool Manifest::fromJson(const QByteArray &bytes, Manifest *manifest, QString *error)
{
    *manifest = Manifest();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Valid JSON can still end here: "[]" parses without an error but is an array, hence the
    // second wording.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject top = document.object();
    manifest->tool = top.value(QStringLiteral("tool")).toString();
    manifest->freeType = top.value(QStringLiteral("freetype")).toString();
    for (const QJsonValue &value : top.value(QStringLiteral("fonts")).toArray()) {
        const QJsonObject object = value.toObject();
        FontRecord font;
        font.asked = object.value(QStringLiteral("asked")).toString();
        font.face = object.value(QStringLiteral("face")).toInt();
        font.file = fileFrom(object);
        font.copyright = object.value(QStringLiteral("copyright")).toString();
        font.licence = object.value(QStringLiteral("licence")).toString();
        font.licenceUrl = object.value(QStringLiteral("licenceUrl")).toString();
        font.embedding = object.value(QStringLiteral("embedding")).toString();
        font.fsType = object.value(QStringLiteral("fsType")).toInt(-1);
        manifest->fonts << font;
    }
    for (const QJsonValue &value : top.value(QStringLiteral("slots")).toArray()) {
        const QJsonObject object = value.toObject();
        manifest->slotRecords << SlotRecord { object.value(QStringLiteral("slot")).toString(), fileFrom(object),
                                              object.value(QStringLiteral("options")).toObject(),
                                              object.value(QStringLiteral("sources")).toObject() };
    }
    for (const QJsonValue &value : top.value(QStringLiteral("images")).toArray()) {
        const QJsonObject object = value.toObject();
        manifest->images << ImageRecord { object.value(QStringLiteral("group")).toString(), fileFrom(object),
                                          fileFrom(object.value(QStringLiteral("base")).toObject()) };
    }
    return true;
}

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An empty result can only mean failure, since even an empty file has a hash of 64 digits.
QString sha256OfFile(const QString &path, QString *error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData() reads the device to its end and returns false when reading fails, so the hash of
    // half a file is not handed out.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        if (error)
            *error = fileError(path, file.errorString());
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString recordedPath(const QString &path, const QString &folder)
{
    // Outside the folder the result climbs with "../", or is absolute where no relative path
    // exists, as between Windows drives; `path` is then kept as given. For the folder /r,
    // /r/fonts/a.ttf becomes fonts/a.ttf and /s/a.ttf stays whole.
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative) ? path : relative;
}

// A given `sha256` is not checked, so it must belong to the bytes now at `path`. When the file
// cannot be read the record comes back with an empty hash and the reason is dropped: test
// isValid().
FileRecord recordFile(const QString &path, const QString &folder, const QString &sha256)
{
    FileRecord record;
    record.path = recordedPath(path, folder);
    // Taken before the hash: if the file changes in between, the older stamp no longer fits, and
    // the next check goes to the hash instead of relying on the stamp.
    const FileStamp stamp = stampFile(path);
    record.size = stamp.size;
    record.modified = stamp.modified;
    record.device = stamp.device;
    record.inode = stamp.inode;
    record.sha256 = sha256.isEmpty() ? sha256OfFile(path) : sha256;
    return record;
}

bool stampSettles(const FileRecord &record, const FileStamp &stamp)
{
    // One of the two being set is enough, the same test by which fileJson writes them. Where
    // neither is, size and time alone decide.
    const bool identified = record.device != 0 || record.inode != 0;
    return record.isValid() && stamp.exists() && stamp.size == record.size && stamp.modified == record.modified
            && (!identified || (stamp.device == record.device && stamp.inode == record.inode));
}

// `hash` stays untouched when the size or the stamp already gives the answer, so a caller must not
// take it as filled in.
bool sameAsRecorded(const FileRecord &record, const QString &path, QString *hash)
{
    if (!record.isValid())
        return false;
    const FileStamp stamp = stampFile(path);
    if (!stamp.exists() || stamp.size != record.size)
        return false;
    if (stampSettles(record, stamp))
        return true;
    // A file that cannot be read gives an empty text, which never equals the hash of a valid
    // record, so it counts as changed.
    const QString now = sha256OfFile(path);
    if (hash)
        *hash = now;
    return now == record.sha256;
}
