#ifndef RENDERREPORT_H
#define RENDERREPORT_H

#include "actions/render/fontrender.h"

#include <QStringList>

class FontChain;

// A render's report as lines of text: the fonts of the chain, then per file
// written its cell, characters drawn, lacking and clipped (and glyphs that
// failed to load, were drawn smaller to fit or that every font draws blank,
// when any were), the fonts and sizes used and the baseline, and the first
// of each of those by name, a failed one with its font's number and
// FreeType's reason. Files that could not be written
// are left to the caller's errors.
QStringList renderReportLines(const QVector<RenderedFile> &files, const FontChain &chain);

#endif // RENDERREPORT_H
