#ifndef STANDARDOPTIONS_H
#define STANDARDOPTIONS_H

#include <QCommandLineOption>
#include <QStringList>

class QCommandLineParser;

// The options every Typeloom program takes: -h/--help and -V/--version
// (-v is not the version: to scripts it reads as "verbose").
class StandardOptions
{
public:
    explicit StandardOptions(QCommandLineParser &parser);

    // Parses `arguments`. Prints the help or the version and returns 0, or
    // a usage error and returns 2; returns -1 when the program goes on.
    int parse(const QStringList &arguments);

private:
    QCommandLineParser &m_parser;
    const QCommandLineOption m_help;
    const QCommandLineOption m_version;
};

#endif // STANDARDOPTIONS_H
