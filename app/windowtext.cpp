/*
 * Picks the built-in translation that suits a locale and installs it; the application owns the
 * translator it hands back.
 */
#include "app/windowtext.h"

#include <QLocale>
#include <QTranslator>

QTranslator *installWindowTranslation(QCoreApplication &application, const QLocale &locale)
{
    // The translations are built into the program, from translations/*.ts.
    Q_INIT_RESOURCE(translations);
    auto *translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("typeloom"), QStringLiteral("_"), QStringLiteral(":/translations"))) {
        // Never installed, so nothing else refers to it yet.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
