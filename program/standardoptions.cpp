/*
 * A shared command-line front end: help, version and the refusal of empty paths. The constructor
 * registers two options in the caller's parser, setPaths() records which options and arguments are
 * paths, and parse() turns the outcome into an exit status or -1. The parser is held by reference,
 * so it must outlive this object. emptyPathGiven() does the path check and also works without the
 * class.
 */
#include "program/standardoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// What a path named so must name: "dir" and "FOLDER" a folder, "file" a
// file, anything else ("PATH", "A") either.
QString pathNoun(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("dir") || lower == QLatin1String("folder"))
        return QStringLiteral("a folder");
    if (lower == QLatin1String("file"))
        return QStringLiteral("a file");
    return QStringLiteral("a file or folder");
}

QString emptyPath(const QString &named, const QString &noun)
{
    return QStringLiteral("%1: the path is empty; name %2").arg(named, noun);
}

} // namespace

StandardOptions::StandardOptions(QCommandLineParser &parser)
    : m_parser(parser),
      m_help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help and exit.")),
      m_version({ QStringLiteral("V"), QStringLiteral("version") }, QStringLiteral("Show the version and exit."))
{
    m_parser.addOptions({ m_help, m_version });
}

void StandardOptions::setPaths(const QList<QCommandLineOption> &options, const QStringList &argumentNames)
{
    // Must come before parse(); with both lists empty, parse() checks no paths.
    m_pathOptions = options;
    m_pathArguments = argumentNames;
}

int StandardOptions::parse(const QStringList &arguments)
{
    const QString program = QCoreApplication::applicationName();
    const auto usageError = [&](QString message) {
        // A closing full stop would stand awkwardly before the hint in parentheses.
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        QTextStream(stderr) << program << ": " << message << " (see " << program << " --help)\n";
        return 2;
    };
    // Unlike process(), the parser's parse() does not exit on an error, so the caller keeps
    // control of the exit status.
    if (!m_parser.parse(arguments))
        return usageError(m_parser.errorText());
    // Help and version are answered before the path check, so they work even beside an empty path.
    if (m_parser.isSet(m_help)) {
        QTextStream(stdout) << m_parser.helpText();
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        QTextStream(stdout) << program << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    const QString empty = emptyPathGiven(m_parser, m_pathOptions, m_parser.positionalArguments(), m_pathArguments);
    if (!empty.isEmpty())
        return usageError(empty);
    return -1;
}

QString emptyPathGiven(const QCommandLineParser &parser, const QList<QCommandLineOption> &options,
                       const QStringList &arguments, const QStringList &argumentNames)
{
    for (const QCommandLineOption &option : options) {
        // values() holds the value of each occurrence, so an empty one is found even when the
        // option is repeated.
        if (!parser.values(option).contains(QString()))
            continue;
        const QString name = option.names().last();
        return emptyPath((name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name,
                         pathNoun(option.valueName()));
    }
    for (int i = 0; i < arguments.size() && !argumentNames.isEmpty(); ++i) {
        if (arguments.at(i).isEmpty()) {
            // With the names FILE and DIR, a fourth argument is still called DIR.
            const QString name = argumentNames.at(qMin(i, argumentNames.size() - 1));
            return emptyPath(name, pathNoun(name));
        }
    }
    return QString();
}
