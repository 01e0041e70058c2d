#include "viewer/viewertranslation.h"

#include "desktop/desktopintegration.h"

#include <QCoreApplication>
#include <QTranslator>

QLocale::Language installViewerTranslation(QCoreApplication &application, const QLocale &locale)
{
    // The translations are built into the program, from translations/*.ts.
    Q_INIT_RESOURCE(viewertranslations);
    auto *translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("typeloom-view"), QStringLiteral("_"),
                          QStringLiteral(":/viewer-translations"))) {
        delete translator;
        return QLocale::English;
    }
    QCoreApplication::installTranslator(translator);
    const QLocale spoken(translator->language());
    installQtTranslation(application, spoken);
    return spoken.language();
}
