#include "showpicture.h"

#include "charactermap.h"
#include "fileprobe.h"
#include "glyphreader.h"
#include "replacingfile.h"
#include "textpicture.h"

#include <QImageWriter>
#include <QTextStream>

namespace {

constexpr int defaultScale = 4;

// Why the picture cannot go to `png`, or an empty string: it must be a
// regular file or nothing yet, and none of the files the picture is drawn
// from, through links and hard links.
QString pictureTargetProblem(const QString &png, const WriteTarget &target, const QVector<SlotSource> &sources)
{
    if (!target.problem.isEmpty())
        return target.problem;
    const FileProbe probe = probeFile(target.path);
    if (probe.kind == FileKind::Other)
        return QStringLiteral("%1 is not a regular file").arg(png);
    if (probe.kind == FileKind::Unreachable)
        return probe.reason;
    const QString identity = fileIdentity(target.path);
    for (const SlotSource &source : sources) {
        if (fileIdentity(source.path) == identity)
            return QStringLiteral("it would replace %1, which it is drawn from").arg(source.path);
    }
    return QString();
}

// Writes the picture as a whole or not at all.
bool writePicture(const QImage &picture, const QString &target, QString *error)
{
    ReplacingFile file(target);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file.device(), "png");
    if (!writer.write(picture)) {
        *error = file.device().error() != QFileDevice::NoError ? file.device().errorString() : writer.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int showPicture(const GlyphRequest &request, QTextStream &, QTextStream &err)
{
    QVector<SlotSource> sources;
    int exitCode = ExitOk;
    if (!showSources(request, &sources, err, &exitCode))
        return exitCode;
    const QVector<GlyphKey> keys = glyphKeys(request.text);
    const int scale = request.scale > 0 ? request.scale : defaultScale;
    const bool labels = sources.size() > 1;
    const QSize size = textPictureSize(sources, keys.size(), scale, labels);
    if (size.width() > maxPictureSide || size.height() > maxPictureSide
        || qint64(size.width()) * size.height() > maxPicturePixels) {
        err << "typeloom-cli: the picture would be " << size.width() << "x" << size.height()
            << " pixels, more than show draws (" << maxPictureSide << " pixels a side, " << maxPicturePixels
            << " pixels in all): use a shorter --text, one --font or a smaller --scale\n";
        return ExitFailed;
    }
    const WriteTarget target = resolveWriteTarget(request.png);
    const QString problem = pictureTargetProblem(request.png, target, sources);
    if (!problem.isEmpty()) {
        err << "typeloom-cli: cannot write the picture: " << problem << '\n';
        return ExitFailed;
    }

    // Bounded with the picture: each glyph is at least one of its pixels.
    QVector<GlyphLine> lines;
    for (const SlotSource &source : sources) {
        GlyphLine line;
        QString error;
        if (!readGlyphLine(source, keys, &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        reportLacking(source, line.lacking, err);
        lines << line;
    }
    QString error;
    if (!writePicture(textPicture(lines, scale, labels), target.path, &error)) {
        err << "typeloom-cli: writing " << request.png << " failed: " << error << '\n';
        return ExitFailed;
    }
    return exitCode;
}
