#ifndef BDFEXPORT_H
#define BDFEXPORT_H

#include "actions/export/bdfwriter.h"

// Writes one slot as a BDF file at `target`, as every file is written: the
// target is checked first (never the file the glyphs come from, through
// links too, nor anything but a regular file, nor a file named as one of
// the tool's own or as another slot's BDF font: see bdfTargetProblem()) and
// replaced whole or not at all. `glyphs`: a slot read from its file, or
// held with its edits. False with the reason, naming the file. The BDF row
// of exportFormats().
bool exportBdf(const SlotGlyphs &glyphs, const ExportOptions &options, const QString &target, ExportSummary *summary,
               QString *error);

// The summary in words, for the command line and the viewer's status bar:
// "c16.bdf: 7445 glyphs from c16.DZK, 33 empty left out".
QString bdfSummaryText(const QString &target, const SlotSource &source, const ExportSummary &summary);
// The glyphs with ink that no character stands for, which a BDF font of
// Unicode encodings cannot hold: "e48.DZK: 2 glyphs with ink left out, as
// no character stands for them: 0x7f 0x85"; empty when there are none.
QString bdfLeftOutText(const SlotSource &source, const ExportSummary &summary);

#endif // BDFEXPORT_H
