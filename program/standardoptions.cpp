#include "program/standardoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

StandardOptions::StandardOptions(QCommandLineParser &parser)
    : m_parser(parser),
      m_help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help and exit.")),
      m_version({ QStringLiteral("V"), QStringLiteral("version") }, QStringLiteral("Show the version and exit."))
{
    m_parser.addOptions({ m_help, m_version });
}

int StandardOptions::parse(const QStringList &arguments)
{
    const QString program = QCoreApplication::applicationName();
    if (!m_parser.parse(arguments)) {
        QTextStream(stderr) << program << ": " << m_parser.errorText() << " (see " << program << " --help)\n";
        return 2;
    }
    if (m_parser.isSet(m_help)) {
        QTextStream(stdout) << m_parser.helpText();
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        QTextStream(stdout) << program << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    return -1;
}
