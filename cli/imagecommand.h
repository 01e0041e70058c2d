#ifndef IMAGECOMMAND_H
#define IMAGECOMMAND_H

#include "actions/images/fontimagebuilder.h"
#include "cli/command.h"

#include <QString>
#include <QVector>

class QTextStream;

// What build or verify was asked for, already checked.
struct ImageRequest
{
    QString smallDir; // empty: group not asked for
    QString largeDir;
    QString baseDir;           // holds T2M.bin and B3M.bin
    QString outputDir;         // where the images go; empty: each into its font folder
    bool allowMissing = false; // missing font files do not fail the run
    bool json = false;         // stdout is one JSON object
};

// One group's inputs as found on disk: the same search for build and verify.
struct FoundGroup
{
    const FontGroup *group;
    QString dir;
    QVector<QString> files;
    QString baseDir;
    QString imageDir;

    GroupJob job() const { return groupJob(*group, dir, files.constData(), baseDir, imageDir); }
};

// The asked-for groups' inputs, the large group first, each found as the
// window finds them; font files that are not regular files are named on
// `err`. A group not asked for has no folder.
QVector<FoundGroup> findGroups(const ImageRequest &request, QTextStream &err);

// Whether the fonts are as the run asked: all there and in full, or, with
// --allow-missing, those that are there in full.
bool fontsAcceptable(const GroupResult &result, const ImageRequest &request);

// What build and verify share: the groups' folders, where base images and
// images are, and how strict to be.
class ImageCommand : public Command
{
public:
    void addOptions(QCommandLineParser &parser) override;
    QList<QCommandLineOption> pathOptions() const override
    {
        return { m_small, m_large, m_base, m_output, m_outputDir };
    }

protected:
    // The request, or the exit status of a usage error.
    bool request(const QCommandLineParser &parser, const QStringList &paths, ImageRequest *request, QTextStream &err,
                 int *exitCode) const;

private:
    const QCommandLineOption m_small {
        QStringLiteral("small"), QStringLiteral("Folder of the small fonts (c16.DZK ... e16.DZK); holds ziku.bin."),
        QStringLiteral("dir")
    };
    const QCommandLineOption m_large { QStringLiteral("large"),
                                       QStringLiteral("Folder of the large fonts (e48.DZK ... e96.DZK); holds "
                                                      "ziku48.bin."),
                                       QStringLiteral("dir") };
    const QCommandLineOption m_base { QStringLiteral("base-dir"),
                                      QStringLiteral("Folder holding the base images T2M.bin and B3M.bin "
                                                     "(default: ./basefile)."),
                                      QStringLiteral("dir") };
    const QCommandLineOption m_output { { QStringLiteral("o"), QStringLiteral("output") },
                                        QStringLiteral("Folder the images are written into (build) or read from "
                                                       "(verify); the font folders are then only read."),
                                        QStringLiteral("dir") };
    // The earlier spelling of --output, still taken.
    const QCommandLineOption m_outputDir = [] {
        QCommandLineOption option(QStringLiteral("output-dir"), QStringLiteral("The same as --output."),
                                  QStringLiteral("dir"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        return option;
    }();
    const QCommandLineOption m_json = jsonOption(QStringLiteral("the results on stdout"));
    const QCommandLineOption m_allowMissing {
        QStringLiteral("allow-missing"),
        QStringLiteral("Succeed although font files are missing; their slots keep the base image's bytes.")
    };
};

#endif // IMAGECOMMAND_H
