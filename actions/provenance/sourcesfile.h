#ifndef SOURCESFILE_H
#define SOURCESFILE_H

#include "actions/provenance/glyphsources.h"

#include <QByteArray>
#include <QString>

// The file a render writes beside each font file, "c16.DZK.sources.json":
// where each of its glyphs came from, and the SHA-256 of the font file it
// was written with, so that a font file changed or drawn again since (by
// another program, or by a render that could not write this file) is told
// from the one it describes.
QString sourcesFileName(const QString &fontFile);

QByteArray sourcesFileJson(const GlyphSources &sources, const QString &fontSha256);

// Reads a sources file; false with what is wrong.
bool readSourcesFile(const QByteArray &bytes, GlyphSources *sources, QString *fontSha256, QString *error);

#endif // SOURCESFILE_H
