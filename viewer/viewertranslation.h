#ifndef VIEWERTRANSLATION_H
#define VIEWERTRANSLATION_H

#include <QLocale>

class QCoreApplication;

// The viewer is written in English. Where `locale`'s languages include one
// it has a translation for (Chinese, for every Chinese locale), its texts
// and Qt's own (the buttons of its dialogs) are loaded for that language
// together, so that no dialog mixes two languages; otherwise both stay
// English. Returns the language the viewer speaks.
QLocale::Language installViewerTranslation(QCoreApplication &application, const QLocale &locale);

#endif // VIEWERTRANSLATION_H
