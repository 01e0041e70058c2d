/*
 * Writes one slot's glyphs to a BDF file and words the outcome for the user. exportBdf() has a
 * WriteSet check the target against the source file, then lets writeBdf() fill a ReplacingFile and
 * commits it. The BdfSummary filled on the way is what the two text functions turn into messages.
 */
#include "actions/bdf/bdfexport.h"

#include "actions/files/writeset.h"

bool exportBdf(const SlotSource &source, const QByteArray &glyphs, int present, const QString &target,
               const BdfOptions &options, BdfSummary *summary, QString *error)
{
    WriteSet writes;
    writes.addInput(source.path);
    writes.addTarget(target);
    if (!writes.check()) {
        const WriteRefusal &refusal = writes.refusal(0);
        *error = refusal.kind == WriteRefusal::IsInput
                ? QStringLiteral("cannot write %1: it is %2, which the glyphs come from").arg(target, refusal.file)
                : refusal.message;
        return false;
    }
    ReplacingFile file(writes.target(0));
    // The order matters: each step runs only if the one before it succeeded, so commit() is not
    // reached after a failed open or an incomplete font.
    if (!file.open() || !writeBdf(source, glyphs, present, options, &file.device(), summary, error) || !file.commit()) {
        *error = writeFailure(target, file.errorString());
        return false;
    }
    return true;
}

QString bdfSummaryText(const QString &target, const SlotSource &source, const BdfSummary &summary)
{
    QString text = QStringLiteral("%1: %2 glyphs from %3").arg(target).arg(summary.written).arg(source.fontName());
    if (summary.emptyLeftOut > 0)
        text += QStringLiteral(", %1 empty left out").arg(summary.emptyLeftOut);
    return text;
}

QString bdfLeftOutText(const SlotSource &source, const BdfSummary &summary)
{
    if (summary.withoutCharacter == 0)
        return QString();
    QString text = QStringLiteral("%1: %2 glyphs with ink left out, as no character stands for them: %3")
                           .arg(source.fontName())
                           .arg(summary.withoutCharacter)
                           .arg(summary.firstWithoutCharacter.join(QLatin1Char(' ')));
    // The count covers all such glyphs but the list holds only the first labels, so ten glyphs
    // with eight labels end in the ellipsis.
    if (summary.withoutCharacter > summary.firstWithoutCharacter.size())
        text += QStringLiteral(" …");
    return text;
}
