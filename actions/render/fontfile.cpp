/*
 * Loads a font file into one shared buffer: the path overload opens it and takes its type and
 * size, and the descriptor overload reads that many bytes. Failure gives null with `error` set,
 * and the descriptor stays the caller's to close.
 */
#include "actions/render/fontfile.h"

#include "actions/files/fileprobe.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FontBytes readFontFile(const QString &path, QString *error)
{
    // Not blocking: a pipe put in the file's place since it was looked at
    // is refused below instead of waiting for a writer.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        *error = fileError(path, qt_error_string(errno));
        return nullptr;
    }
    FontBytes bytes;
    struct stat status;
    // Asked of the descriptor, not the path, so that type and size belong to the very file read
    // below.
    if (::fstat(descriptor, &status) != 0)
        *error = fileError(path, qt_error_string(errno));
    else if (!S_ISREG(status.st_mode))
        *error = QStringLiteral("%1 is not a font file").arg(path);
    else
        bytes = readFontFile(descriptor, qint64(status.st_size), path, error);
    ::close(descriptor);
    return bytes;
}

FontBytes readFontFile(int descriptor, qint64 size, const QString &path, QString *error)
{
    // This limit also keeps the int cast below in range: 512 MiB is 536870912, under 2147483647.
    if (size > largestFontFile) {
        *error = fileError(path,
                           QStringLiteral("%1 bytes, larger than any font file (fonts are read whole, up to %2 MiB)")
                                   .arg(size)
                                   .arg(largestFontFile >> 20));
        return nullptr;
    }
    auto bytes = std::make_shared<QByteArray>(int(size), Qt::Uninitialized);
    qint64 done = 0;
    // A read may return fewer bytes than asked, so the next continues at `done`. Size 0 skips the
    // loop and gives an empty array, not null; bytes appended since the size was taken are left
    // out.
    while (done < size) {
        const ssize_t got = ::read(descriptor, bytes->data() + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = fileError(path, qt_error_string(errno));
            return nullptr;
        }
        if (got == 0) {
            *error = fileError(path,
                               QStringLiteral("the font file was cut short while it was read (%1 of %2 bytes)")
                                       .arg(done)
                                       .arg(size));
            return nullptr;
        }
        done += got;
    }
    return bytes;
}
