#ifndef MANIFEST_H
#define MANIFEST_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

struct FileStamp;

// A file as a make read or wrote it: where, how large, when last changed
// (nanoseconds since the epoch, as the system says), which file it was
// (device and inode) and its SHA-256.
struct FileRecord
{
    QString path; // relative to the recipe's folder where it is inside it
    qint64 size = -1;
    qint64 modified = 0;
    quint64 device = 0; // 0 and 0: not recorded
    quint64 inode = 0;
    QString sha256;

    bool isValid() const { return !sha256.isEmpty(); }
};

// A font a slot was drawn from.
struct FontRecord
{
    QString asked; // as the recipe names it
    int face = 0;
    FileRecord file;
    // What the font says of itself (see FontLicence).
    QString copyright;
    QString licence;
    QString licenceUrl;
    QString embedding; // empty for a font without embedding permissions
    int fsType = -1;
};

// A font file drawn by a make, and what it was drawn with.
struct SlotRecord
{
    QString slot; // "c16.DZK"
    FileRecord file;
    QJsonObject options; // its fonts (as asked) and every setting
    // Where each of its glyphs came from (GlyphSources as JSON), its fonts'
    // hashes filled in; empty in a manifest written before it was kept.
    QJsonObject sources;
};

struct ImageRecord
{
    QString group; // "small", "large"
    FileRecord file;
    FileRecord base;
};

// typeloom.lock: what the last make read and wrote, so that the next one
// redraws only what changed and a check can tell why a file differs.
struct Manifest
{
    QString tool;     // the tool's version
    QString freeType; // FreeType's
    QVector<FontRecord> fonts;
    QVector<SlotRecord> slotRecords;
    QVector<ImageRecord> images;

    const FontRecord *font(const QString &asked) const;
    const SlotRecord *slot(const QString &name) const;
    const ImageRecord *image(const QString &group) const;

    // As JSON, the same manifest always the same bytes.
    QByteArray toJson() const;
    // Reads `bytes`; false with what is wrong.
    static bool fromJson(const QByteArray &bytes, Manifest *manifest, QString *error);
};

// The SHA-256 of `bytes`, and of the file at `path` (read in blocks), in
// hexadecimal; the file's is empty, with the reason, when it cannot be read.
QString sha256Of(const QByteArray &bytes);
QString sha256OfFile(const QString &path, QString *error = nullptr);

// `path` as the manifest of a recipe in `folder` writes it: relative to
// the folder where it is inside it, else whole.
QString recordedPath(const QString &path, const QString &folder);

// The record of the file at `path` as it is now, its path written relative
// to `folder` where it is inside it; with `sha256` given, that is taken as
// its hash instead of reading the file.
FileRecord recordFile(const QString &path, const QString &folder, const QString &sha256 = QString());

// Whether `stamp` shows the file `record` was, unchanged: the same file
// (device and inode, where recorded), size and time of change. When it does
// not, only the file's hash can tell.
bool stampSettles(const FileRecord &record, const FileStamp &stamp);

// Whether the file at `path` still holds what `record` says: equal by its
// stamp without reading it, else by its hash, which is then put in `hash`
// (when given). A file of another size is not read.
bool sameAsRecorded(const FileRecord &record, const QString &path, QString *hash = nullptr);

#endif // MANIFEST_H
