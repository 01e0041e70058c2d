/*
 * Exports a slot's glyphs to a BDF file and words the result. exportBdf() runs its checks from the
 * glyphs to the target: characters that repeat, a target that is the source, then a target name
 * that is not allowed. Only after these does it open a ReplacingFile, have writeBdf() fill it, and
 * commit. The ExportSummary filled by writeBdf() feeds the two text functions, which return
 * translated text.
 */
#include "actions/export/bdfexport.h"

#include "actions/files/systemreason.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/targetnames.h"

#include <QCoreApplication>

namespace {

// One glyph has a text of its own, so that the singular is translated as a whole phrase.
QString glyphCount(int count)
{
    return count == 1 ? QCoreApplication::translate("BdfExport", "1 glyph")
                      : QCoreApplication::translate("BdfExport", "%1 glyphs").arg(count);
}

} // namespace

bool exportBdf(const SlotGlyphs &glyphs, const ExportOptions &options, const QString &target, ExportSummary *summary,
               QString *error)
{
    const SlotSource &source = glyphs.source();
    // Refused before the target is touched: what the summary counts is what
    // the file holds.
    QString repeated;
    if (!bdfCharactersOwn(SlotCharacters(source.layout(), options.upperCodes), &repeated)) {
        *error = QCoreApplication::translate("BdfExport", "cannot write %1: %2").arg(target, repeated);
        return false;
    }
    WriteSet writes;
    writes.addInput(source.path);
    writes.addTarget(target);
    if (!writes.check()) {
        const WriteRefusal &refusal = writes.refusal(0);
        // A target given by the source's own name needs no second name in the message. When the
        // two names differ, as through a link, the message gives both, or the user could not see
        // why the target is refused.
        if (refusal.kind != WriteRefusal::IsInput)
            *error = refusal.message;
        else if (refusal.file == target)
            *error = QCoreApplication::translate("BdfExport", "cannot write %1: the glyphs come from it").arg(target);
        else
            *error = QCoreApplication::translate("BdfExport", "cannot write %1: it is %2, which the glyphs come from")
                             .arg(target, refusal.file);
        return false;
    }
    // Never over one of the tool's own files, nor under another slot's
    // name, through links too.
    const QString named = bdfTargetProblem(target, writes.target(0).path(), source.fontName());
    // The name check takes both the target as typed and the path the write set resolved, so it has
    // to follow check().
    if (!named.isEmpty()) {
        *error = QCoreApplication::translate("BdfExport", "cannot write the BDF font: ") + named;
        return false;
    }
    ReplacingFile file(writes.target(0));
    // Evaluation stops at the first failure, so commit() runs only once the whole font has been
    // written and flushed to the device.
    if (!file.open() || !writeBdf(glyphs, options, &file.device(), summary, error) || !file.commit()) {
        *error = writeFailure(target, systemReason(file.errorString()));
        return false;
    }
    return true;
}

QString bdfSummaryText(const QString &target, const SlotSource &source, const ExportSummary &summary)
{
    QString text = QCoreApplication::translate("BdfExport", "%1: %2 from %3")
                           .arg(target, glyphCount(summary.written), source.fontName());
    if (summary.emptyLeftOut > 0)
        text += QCoreApplication::translate("BdfExport", ", %1 empty left out").arg(summary.emptyLeftOut);
    return text;
}

QString bdfLeftOutText(const SlotSource &source, const ExportSummary &summary)
{
    if (summary.withoutCharacter == 0)
        return QString();
    QString text = QCoreApplication::translate("BdfExport",
                                               "%1: %2 with ink left out, as no character stands for %3: %4")
                           .arg(source.fontName(), glyphCount(summary.withoutCharacter),
                                summary.withoutCharacter == 1 ? QCoreApplication::translate("BdfExport", "it")
                                                              : QCoreApplication::translate("BdfExport", "them"),
                                summary.firstWithoutCharacter.join(QLatin1Char(' ')));
    // The labels are capped while the count is not: with 12 such glyphs and eight labels, the
    // ellipsis stands for the other four.
    if (summary.withoutCharacter > summary.firstWithoutCharacter.size())
        text += QCoreApplication::translate("BdfExport", " …");
    return text;
}
