#ifndef RENDERREPORT_H
#define RENDERREPORT_H

#include "actions/render/fontrender.h"

#include <QStringList>

class FontChain;

// A render's report as lines of text: the fonts of the chain, then per file
// written its cell, characters drawn, lacking and clipped (and glyphs that
// failed to load, when any did), the fonts and sizes used and the baseline,
// and the first lacking, clipped and failed glyphs by name, a failed one with
// its font's number and FreeType's reason. Files that could not be written
// are left to the caller's errors.
QStringList renderReportLines(const QVector<RenderedFile> &files, const FontChain &chain);

#endif // RENDERREPORT_H
