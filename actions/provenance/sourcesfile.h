#ifndef SOURCESFILE_H
#define SOURCESFILE_H

#include "actions/provenance/glyphsources.h"

#include <QByteArray>
#include <QString>

// The file a render writes beside each font file, "c16.DZK.sources.json":
// where each of its glyphs came from, and the size and time of change of
// the font file as it was written, so that a font file changed or drawn
// again since (by another program, or by a render that could not write this
// file) is told from the one it describes. Hashing every font file drawn
// would cost a render more than the record itself; the time of change, to
// the nanosecond, tells a file written again as well.
QString sourcesFileName(const QString &fontFile);

QByteArray sourcesFileJson(const GlyphSources &sources, qint64 fontSize, qint64 fontModified);

// Reads a sources file; false with what is wrong.
bool readSourcesFile(const QByteArray &bytes, GlyphSources *sources, qint64 *fontSize, qint64 *fontModified,
                     QString *error);

#endif // SOURCESFILE_H
