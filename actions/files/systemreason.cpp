/*
 * Puts a system error into words in the program's language, using the system's own wording as the
 * translation key. The number form only fetches the words and hands them to the text form, so both
 * end in the same lookup. The table serves the tool that collects texts for translators; the
 * lookup itself does not read it.
 */
#include "actions/files/systemreason.h"

#include <QCoreApplication>

namespace {

// The reasons a writer or reader of font files meets most, worded as the
// system words them; each is looked up by that wording.
[[maybe_unused]] const char *const commonReasons[] = {
    QT_TRANSLATE_NOOP("SystemReason", "File too large"),
    QT_TRANSLATE_NOOP("SystemReason", "No space left on device"),
    QT_TRANSLATE_NOOP("SystemReason", "Permission denied"),
    QT_TRANSLATE_NOOP("SystemReason", "No such file or directory"),
    QT_TRANSLATE_NOOP("SystemReason", "Is a directory"),
    QT_TRANSLATE_NOOP("SystemReason", "Not a directory"),
    QT_TRANSLATE_NOOP("SystemReason", "Read-only file system"),
    QT_TRANSLATE_NOOP("SystemReason", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("SystemReason", "File name too long"),
    QT_TRANSLATE_NOOP("SystemReason", "Input/output error"),
    QT_TRANSLATE_NOOP("SystemReason", "Operation not permitted"),
    QT_TRANSLATE_NOOP("SystemReason", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("SystemReason", "Too many open files"),
    QT_TRANSLATE_NOOP("SystemReason", "Text file busy"),
    QT_TRANSLATE_NOOP("SystemReason", "Device or resource busy"),
    QT_TRANSLATE_NOOP("SystemReason", "Invalid cross-device link"),
    QT_TRANSLATE_NOOP("SystemReason", "File exists"),
};

} // namespace

QString systemReason(int error)
{
    return systemReason(qt_error_string(error));
}

QString systemReason(const QString &reason)
{
    // No reason given stays no reason: it goes back without asking a translator.
    if (reason.isEmpty())
        return reason;
    // The context must be the one used in the table above, or the entries would not be found.
    return QCoreApplication::translate("SystemReason", reason.toUtf8().constData());
}
