#ifndef SYSTEMREASON_H
#define SYSTEMREASON_H

#include <QString>

// The system's reason for an error number, in words: as the system words it
// (strerror, through qt_error_string), in the program's language where a
// translator knows the words. Without a translator the text is the
// system's own, byte for byte.
QString systemReason(int error);

// The same for a reason already in words, as QFile::errorString() gives it.
QString systemReason(const QString &reason);

#endif
