#ifndef STANDARDOPTIONS_H
#define STANDARDOPTIONS_H

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

class QCommandLineParser;

// The options every Typeloom program takes: -h/--help and -V/--version
// (-v is not the version: to scripts it reads as "verbose").
class StandardOptions
{
public:
    explicit StandardOptions(QCommandLineParser &parser);

    // The options whose values, and the names of the arguments (as the
    // usage line gives them) that are paths: parse() refuses an empty one
    // (see emptyPathGiven()).
    void setPaths(const QList<QCommandLineOption> &options, const QStringList &argumentNames);

    // Parses `arguments`. Prints the help or the version and returns 0, or
    // a usage error and returns 2; returns -1 when the program goes on.
    int parse(const QStringList &arguments);

private:
    QCommandLineParser &m_parser;
    const QCommandLineOption m_help;
    const QCommandLineOption m_version;
    QList<QCommandLineOption> m_pathOptions;
    QStringList m_pathArguments;
};

// An empty path names no file. The system, and Qt, take "" as the current
// folder, so that a script whose variable is unset would read or write there
// ("--force $DIR" writing over ./basefile); every program refuses it as a
// usage error instead.
//
// The first empty path given: the value of one of `options`, else one of
// `arguments`, which the usage line names `argumentNames` (the last name
// stands for any further ones). Returns the usage error's message, which
// names the option or argument ("--png: the path is empty; name a file"),
// or empty when every path given names something.
QString emptyPathGiven(const QCommandLineParser &parser, const QList<QCommandLineOption> &options,
                       const QStringList &arguments = QStringList(), const QStringList &argumentNames = QStringList());

#endif // STANDARDOPTIONS_H
