#ifndef SAMPLESET_H
#define SAMPLESET_H

#include <QStringList>

class ResolvedTarget;

// A complete set of inputs for trying the tool: basefile/T2M.bin and
// basefile/B3M.bin, and small/ and large/ holding every font file at full
// size. Each file is made of 16-byte records "<name padded to 8><offset in
// 8 hex digits>", so a hex dump of an image shows which file and which
// offset every byte came from.
namespace SampleSet {

// The files of the set that are already below `root`.
QStringList existingFiles(const QString &root);

// Writes the set below `root`; returns an error message, empty on success.
QString write(const QString &root);

// The same set, but with font files that hold real glyphs, drawn from
// `fonts` (files or installed fonts' names; each character from the first
// that has it), so that images built from it show real text. `report` gets
// the render's report.
QString writeWithGlyphs(const QString &root, const QStringList &fonts, QStringList *report);

// Writes one patterned file of `size` bytes labelled `label` to a checked
// target; returns the reason when that fails, empty on success.
QString writePatternFile(const ResolvedTarget &target, const QString &label, qint64 size);
// The same for one file alone, checked first.
QString writePatternFile(const QString &path, const QString &label, qint64 size);

} // namespace SampleSet

#endif // SAMPLESET_H
