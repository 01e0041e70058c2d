#ifndef FILENAMES_H
#define FILENAMES_H

#include <QByteArray>
#include <QString>

// File names on Linux are bytes, and need not be valid UTF-8: a card
// written on another system may hold "\xff.bin" or a GBK-encoded folder.
// Qt decodes the command line and file names with the locale's codec,
// UTF-8, which turns each such byte into U+FFFD; the name given then no
// longer names the file, and the file "does not exist".
//
// keepFileNameBytes() makes Qt carry such bytes through instead: a byte
// that is not part of valid UTF-8 becomes U+DC80 + (byte - 0x80) when
// decoded, and the same byte again when encoded, in file names, in the
// command line and in what the program prints. Valid UTF-8 is decoded as
// before. Call it once, right after constructing the application and before
// reading its arguments or opening streams on stdout or stderr. Under a
// locale whose codec is not UTF-8 (Latin-1, GB18030) Qt's own codec stays.
//
// Returns false where Qt offers no way to do so: Qt 6 takes every file name
// and argument as UTF-8 on Unix.
bool keepFileNameBytes();

// The same conversions, for anything that handles file names' bytes itself.
QString fileNameFromBytes(const QByteArray &bytes);
QByteArray fileNameToBytes(const QString &name);

// The first argument (argv[1] on) that Qt's decoding did not keep byte for
// byte, written with \xHH for the bytes that are not UTF-8; empty when
// every argument was kept. `arguments` are QCoreApplication::arguments().
QString argumentNotKept(int argc, char *argv[], const QStringList &arguments);

#endif // FILENAMES_H
