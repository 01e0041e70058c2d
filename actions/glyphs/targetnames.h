#ifndef TARGETNAMES_H
#define TARGETNAMES_H

#include <QString>

// The names that files of other kinds, written by the tool, do not take. A
// BDF font or a picture named as one of the tool's own files (see
// toolFileNamed()) would stand where a build, a device's tools or a user look
// for a base image, an image or a font file, and would replace one that is
// there with bytes that are no glyphs. A BDF font named for a slot (c48.bdf)
// holds that slot's glyphs, and no other's.
//
// Each returns what is wrong, naming the file and what to do, or empty.
// `target` is the path asked for; `resolved` is the file at the end of its
// links, as WriteSet::check() found it (ResolvedTarget::path()), or empty to
// look at the name asked for alone, before anything is read.

// A file of `what` ("the picture"), which `example` ("text.png") names well.
QString foreignTargetProblem(const QString &target, const QString &resolved, const QString &what,
                             const QString &example);

// A BDF font of the slot whose font file is `fontName` ("e48.DZK").
QString bdfTargetProblem(const QString &target, const QString &resolved, const QString &fontName);

#endif // TARGETNAMES_H
