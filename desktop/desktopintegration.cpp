#include "desktop/desktopintegration.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void integrateWithDesktop(QApplication &, const QString &desktopFileName)
{
    // The resources live in a static library: the linker keeps them only
    // when asked for by name.
    Q_INIT_RESOURCE(typeloom);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/typeloom.png")));
    QGuiApplication::setDesktopFileName(desktopFileName);
}

bool installQtTranslation(QCoreApplication &application, const QLocale &locale)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString translations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    // "qt" loads the catalogues of every Qt module for the language, where
    // they are installed; without them the dialogs stay in English.
    auto *qtTranslator = new QTranslator(&application);
    if (!qtTranslator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), translations)) {
        delete qtTranslator;
        return false;
    }
    QCoreApplication::installTranslator(qtTranslator);
    return true;
}
