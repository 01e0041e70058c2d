#include "cli/showpicture.h"

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphreader.h"
#include "actions/pictures/textpicture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTextStream>

namespace {

constexpr int defaultScale = 4;

// Writes the picture as a whole or not at all.
bool writePicture(const QImage &picture, const ResolvedTarget &target, QString *error)
{
    // Encoded in memory first (the picture's size is bounded): libpng would
    // print its own words on stderr for a write that fails.
    QBuffer png; // in memory; the writer opens it
    QImageWriter writer(&png, "png");
    if (!writer.write(picture)) {
        *error = writer.errorString();
        return false;
    }
    ReplacingFile file(target);
    if (!file.open() || file.device().write(png.data()) != png.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int showPicture(const GlyphRequest &request, QTextStream &, QTextStream &err)
{
    QVector<ShowFont> fonts;
    int exitCode = ExitOk;
    if (!showSources(request, &fonts, err, &exitCode))
        return exitCode;
    const QVector<GlyphKey> keys = glyphKeys(request.text);
    const int scale = request.scale > 0 ? request.scale : defaultScale;
    const bool labels = fonts.size() > 1;
    QVector<LineShape> shapes;
    for (const ShowFont &font : qAsConst(fonts))
        shapes << LineShape { font.name(), font.source.layout().height, font.widths(keys) };
    const QSize size = textPictureSize(shapes, scale, labels);
    if (size.width() > maxPictureSide || size.height() > maxPictureSide
        || qint64(size.width()) * size.height() > maxPicturePixels) {
        err << "typeloom-cli: the picture would be " << size.width() << "x" << size.height()
            << " pixels, more than show draws (" << maxPictureSide << " pixels a side, " << maxPicturePixels
            << " pixels in all): use a shorter --text, one --font or a smaller --scale\n";
        return ExitFailed;
    }
    // The picture must be a regular file or nothing yet, and none of the
    // files it is drawn from, through links and hard links.
    WriteSet writes;
    for (const ShowFont &font : qAsConst(fonts)) {
        writes.addInput(font.source.path);
        if (font.isPair())
            writes.addInput(font.codes.path);
    }
    writes.addTarget(request.png);
    if (!writes.check()) {
        const WriteRefusal &refusal = writes.refusal(0);
        const QString problem = refusal.kind == WriteRefusal::IsInput
                ? QStringLiteral("it would replace %1, which it is drawn from").arg(refusal.file)
                : refusal.message;
        err << "typeloom-cli: cannot write the picture: " << problem << '\n';
        return ExitFailed;
    }
    const QString named = pictureTargetProblem(request.png, writes.target(0).path());
    if (!named.isEmpty()) {
        err << "typeloom-cli: cannot write the picture: " << named << '\n';
        return ExitFailed;
    }

    // Bounded with the picture: each glyph is at least one of its pixels.
    QVector<GlyphLine> lines;
    for (const ShowFont &font : qAsConst(fonts)) {
        GlyphLine line;
        QString error;
        if (!font.read(keys, &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        reportLacking(line, err);
        lines << line;
    }
    QString error;
    if (!writePicture(textPicture(lines, scale, labels), writes.target(0), &error)) {
        err << "typeloom-cli: writing " << request.png << " failed: " << error << '\n';
        return ExitFailed;
    }
    return exitCode;
}
