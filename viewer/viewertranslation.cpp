#include "viewer/viewertranslation.h"

#include "desktop/desktopintegration.h"

#include <QCoreApplication>
#include <QTranslator>

QLocale::Language installViewerTranslation(QCoreApplication &application, const QLocale &locale)
{
    // The translations are built into the program, from translations/*.ts.
    Q_INIT_RESOURCE(viewertranslations);
    auto *translator = new QTranslator(&application);
    const auto load = [translator](const QLocale &language) {
        return translator->load(language, QStringLiteral("typeloom-view"), QStringLiteral("_"),
                                QStringLiteral(":/viewer-translations"));
    };
    // Every Chinese locale (zh_TW, zh_HK, zh_SG ...) gets the Chinese
    // window there is, as the builder's window does.
    if (!load(locale)
        && (locale.language() != QLocale::Chinese
            || !load(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China)))) {
        delete translator;
        return QLocale::English;
    }
    QCoreApplication::installTranslator(translator);
    const QLocale spoken(translator->language());
    installQtTranslation(application, spoken);
    return spoken.language();
}
