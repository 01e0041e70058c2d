/*
 * Turns the command line shared by build and verify into a checked request and finds the font
 * files it names. addOptions declares the options before parsing, request() checks the parsed
 * values and fills an ImageRequest, and findGroups searches the folders in it. fontsAcceptable
 * comes last and judges a group's result by the same request.
 */
#include "cli/imagecommand.h"

#include "actions/images/fontfiles.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

QVector<FoundGroup> findGroups(const ImageRequest &request, QTextStream &err)
{
    QVector<FoundGroup> groups;
    const struct
    {
        const FontGroup &group;
        const QString &dir;
    } asked[] = { { largeGroup(), request.largeDir }, { smallGroup(), request.smallDir } };
    for (const auto &entry : asked) {
        // The file list gets an element for each slot up front, because findFontFiles fills it
        // through a bare pointer.
        FoundGroup found { &entry.group, entry.dir, QVector<QString>(entry.group.slotCount), request.baseDir,
                           request.outputDir };
        QStringList notRegular;
        // A group not asked for is still added, with its file paths empty, so the result has both
        // groups in a fixed order.
        if (!entry.dir.isEmpty())
            findFontFiles(entry.group, entry.dir, found.files.data(), &notRegular);
        for (const QString &path : qAsConst(notRegular))
            err << "warning: " << path << " is not a regular file; counted as missing\n";
        groups << found;
    }
    return groups;
}

bool fontsAcceptable(const GroupResult &result, const ImageRequest &request)
{
    // --allow-missing excuses absent files only; a short one fails the group either way.
    return !result.slotOutcomes.contains(GroupResult::SlotShort)
            && (request.allowMissing || result.missingFontNames().isEmpty());
}

void ImageCommand::addOptions(QCommandLineParser &parser)
{
    parser.addOptions({ m_small, m_large, m_base, m_output, m_outputDir, m_json, m_allowMissing });
}

bool ImageCommand::request(const QCommandLineParser &parser, const QStringList &paths, ImageRequest *request,
                           QTextStream &err, int *exitCode) const
{
    QString repeated = repeatedOption(parser, { m_small, m_large, m_base, m_output, m_outputDir });
    // Two spellings of one setting: the check above looks at each option by itself and would let
    // one of each pass.
    if (repeated.isEmpty() && parser.isSet(m_output) && parser.isSet(m_outputDir))
        repeated = QStringLiteral("--output given more than once");
    if (!repeated.isEmpty()) {
        *exitCode = usageError(err, repeated);
        return false;
    }
    if (!paths.isEmpty()) {
        // `build small large`: the folders are named by their options.
        const bool folder = QFileInfo(paths.first()).isDir();
        *exitCode = usageError(err,
                               QStringLiteral("unexpected argument '%1'%2")
                                       .arg(paths.first(),
                                            folder ? QStringLiteral(": name the font folders with "
                                                                    "--small DIR and --large DIR")
                                                   : QString()));
        return false;
    }
    request->smallDir = parser.value(m_small);
    request->largeDir = parser.value(m_large);
    request->baseDir = parser.isSet(m_base) ? parser.value(m_base)
                                            : QDir::currentPath() + QLatin1Char('/') + smallGroup().baseFolderName();
    if (request->smallDir.isEmpty() && request->largeDir.isEmpty()) {
        *exitCode = usageError(err, QStringLiteral("no group given: use --small DIR, --large DIR or both"));
        return false;
    }
    // Only options actually given are checked, so a missing default base folder is no usage error
    // here. An empty value is: --large fonts --small "" gets past the test above but is refused
    // here.
    for (const QCommandLineOption *option : { &m_small, &m_large, &m_base, &m_output, &m_outputDir }) {
        const QString dir = parser.value(*option);
        // The last name is the long one, so -o is reported as --output.
        if (parser.isSet(*option) && !QFileInfo(dir).isDir()) {
            *exitCode = usageError(err, QStringLiteral("--%1: '%2' is not a folder").arg(option->names().last(), dir));
            return false;
        }
    }
    // Empty when neither is given, which sends each image to its font folder.
    request->outputDir = parser.isSet(m_output) ? parser.value(m_output) : parser.value(m_outputDir);
    request->allowMissing = parser.isSet(m_allowMissing);
    request->json = parser.isSet(m_json);
    return true;
}
