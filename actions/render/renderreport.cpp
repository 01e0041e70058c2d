/*
 * Turns the finished results of a run into text, drawing nothing itself. The chain's fonts come
 * first, numbered from 1, and then each file in the order given: a line of counts, a line of
 * sources and a line of names for each count that is not zero. The helpers above the main function
 * each build one piece of those lines. If a file was not replaced, a closing line sorts all the
 * paths into new and old.
 */
#include "actions/render/renderreport.h"

#include "actions/render/fontchain.h"

namespace {

QString fontLine(const ChainFont &font)
{
    // Both texts go in with one arg() call, so a "%2" within the file's label stays as it is.
    QString line = QStringLiteral("%1 (%2)").arg(font.fileLabel(), font.family);
    if (font.lookedUp)
        line += QStringLiteral(", found for \"%1\"").arg(font.asked);
    return line;
}

QString namedFirst(const QStringList &names, int count)
{
    // The report may hold fewer names than it counted: with 3 names for a count of 5, the dots
    // stand for the other 2.
    return names.join(QStringLiteral(", ")) + (count > names.size() ? QStringLiteral(", ...") : QString());
}

QString sourcesText(const SlotRenderReport &report, const std::vector<ChainFont> &fonts)
{
    QStringList parts;
    for (const FontUse &use : report.fonts) {
        // `use.font` is an index from 0 into the chain's fonts, so the reports must come from a
        // run with this same chain.
        parts << QStringLiteral("%1 at %2 px%3: %4")
                         .arg(fonts[size_t(use.font)].family)
                         .arg(use.pixels)
                         .arg(use.strike ? QStringLiteral(" (bitmap strike)") : QString())
                         .arg(use.glyphs);
    }
    return parts.isEmpty() ? QStringLiteral("no font draws any of its characters") : parts.join(QStringLiteral("; "));
}

// A Chinese slot counts GB2312's characters and the positions only GBK
// fills apart, so that a font made for GB2312 is not reported short.
QString drawnText(const SlotRenderReport &report, const GlyphLayout &layout)
{
    if (layout.charset != GlyphLayout::Gb2312)
        return QStringLiteral("%1 of %2 characters drawn").arg(report.drawn).arg(report.characters);
    return QStringLiteral("%1 of %2 GB2312 characters, %3 of %4 extra positions drawn")
            .arg(report.drawn)
            .arg(report.characters)
            .arg(report.extraDrawn)
            .arg(report.extraPositions);
}

} // namespace

QStringList renderReportLines(const QVector<RenderedFile> &files, const FontChain &chain)
{
    const std::vector<ChainFont> &fonts = chain.fonts();
    QStringList lines;
    for (size_t f = 0; f < fonts.size(); ++f)
        lines << QStringLiteral("font %1: %2").arg(f + 1).arg(fontLine(fonts[f]));
    for (const RenderedFile &file : files) {
        // A file not written keeps what it held before: said in its place.
        if (!file.error.isEmpty()) {
            lines << QStringLiteral("%1: not replaced, %2").arg(file.path, file.error);
            // The counts of a file that was not written are left out, since they would describe
            // glyphs the file on disk does not hold.
            continue;
        }
        const SlotRenderReport &report = file.report;
        // `group` must point to a live font group here, as it is followed without a test; the
        // layout gives the cell's size and the character set that drawnText() goes by.
        const GlyphLayout &layout = glyphLayout(*report.group, report.slot);
        QString counts = QStringLiteral("%1: %2x%3, %4, %5 lacking, %6 clipped")
                                 .arg(file.path)
                                 .arg(layout.width)
                                 .arg(layout.height)
                                 .arg(drawnText(report, layout))
                                 .arg(report.lacking)
                                 .arg(report.clipped);
        // Lacking and clipped are given even at 0, while these three counts show only when there
        // is something to tell.
        if (report.failed > 0)
            counts += QStringLiteral(", %1 failed to load").arg(report.failed);
        if (report.smaller > 0)
            counts += QStringLiteral(", %1 drawn smaller").arg(report.smaller);
        if (report.blank > 0)
            counts += QStringLiteral(", %1 drawn blank").arg(report.blank);
        lines << counts;
        QString from
                = QStringLiteral("  from %1; baseline at row %2").arg(sourcesText(report, fonts)).arg(report.baseline);
        // isNull() holds only when both x and y are 0, so a move along one axis is still reported.
        if (!report.shift.isNull())
            from += QStringLiteral(", moved by %1,%2").arg(report.shift.x()).arg(report.shift.y());
        if (report.bold > 0)
            from += QStringLiteral(", emboldened by %1 px").arg(report.bold);
        lines << from;
        if (report.lacking > 0)
            lines << QStringLiteral("  lacking: ") + namedFirst(report.firstLacking, report.lacking);
        // The report counts what was drawn, so what is missing is the difference: 100 positions
        // with 97 drawn leave 3.
        const int extraLacking = report.extraPositions - report.extraDrawn;
        if (extraLacking > 0)
            lines << QStringLiteral("  extra positions not drawn: ")
                            + namedFirst(report.firstExtraLacking, extraLacking);
        if (report.clipped > 0)
            lines << QStringLiteral("  clipped: ") + namedFirst(report.firstClipped, report.clipped);
        if (report.failed > 0) {
            QStringList failures;
            for (const GlyphFailure &failure : report.firstFailed)
                failures << QStringLiteral("%1 from font %2 (%3)")
                                    .arg(failure.glyph)
                                    .arg(failure.font + 1)
                                    .arg(failure.reason);
            lines << QStringLiteral("  failed to load: ") + namedFirst(failures, report.failed);
        }
        if (report.smaller > 0)
            lines << QStringLiteral("  drawn smaller: ") + namedFirst(report.firstSmaller, report.smaller);
        if (report.blank > 0)
            lines << QStringLiteral("  drawn blank: ") + namedFirst(report.firstBlank, report.blank);
    }
    // After a failure, which files hold new glyphs and which their old ones.
    QStringList replaced, kept;
    for (const RenderedFile &file : files)
        (file.error.isEmpty() ? replaced : kept) << file.path;
    // When every file was written this line is left out, as the entries above already say it all.
    if (!kept.isEmpty()) {
        lines << QStringLiteral("replaced: %1; not replaced: %2")
                         .arg(replaced.isEmpty() ? QStringLiteral("none") : replaced.join(QStringLiteral(", ")),
                              kept.join(QStringLiteral(", ")));
    }
    return lines;
}
