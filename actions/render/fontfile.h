#ifndef FONTFILE_H
#define FONTFILE_H

#include <QByteArray>
#include <QString>

#include <memory>

// A font file's bytes, read whole into memory once and then shared,
// read-only, by every face opened of it, on any thread. FreeType would map
// the file into memory instead, and a file cut short while it is mapped
// kills the process with a bus error at the first page past its new end;
// bytes read once cannot be cut short, and a file cut short while it is
// being read is an error that names it.
using FontBytes = std::shared_ptr<const QByteArray>;

// Fonts are read whole: a file larger than this is no font (the largest
// collections of CJK fonts are a few hundred megabytes smaller).
constexpr qint64 largestFontFile = qint64(512) << 20;

// Reads the font file at `path` whole; null with the reason, naming the
// file as `path` does.
FontBytes readFontFile(const QString &path, QString *error);

// The same from `descriptor`, open for reading at its start, whose size was
// `size` when it was opened: a file that ends before then was cut short
// while it was read. `path` names the file in the reason.
FontBytes readFontFile(int descriptor, qint64 size, const QString &path, QString *error);

#endif // FONTFILE_H
