#ifndef IMAGEVERIFIER_H
#define IMAGEVERIFIER_H

#include "actions/images/groupcheck.h"

// How an existing font image compares with what a build from the same
// inputs writes: each slot's range holds its font file's bytes (the base
// image's where the file is missing or ends early), every other byte the base
// image's, and the image is as long as the base image.
struct VerifyResult
{
    enum Problem {
        None,
        InputsRefused, // a build would refuse these inputs: see `inputs`
        ImageMissing,
        Unreadable, // reading `failedFile` failed
    };

    GroupResult inputs; // the inputs as a build judges them
    Problem problem = None;
    QString failedFile;
    QString reason;
    qint64 imageSize = 0;
    QVector<qint64> slotMismatch; // per slot: first differing image offset, or -1
    QVector<int> firstGlyph;      // per slot: first glyph that differs, or -1
    QVector<int> glyphsDiffering; // per slot: how many glyphs differ
    qint64 outsideMismatch = -1;  // first differing offset outside every slot, or -1

    // The image is byte for byte what a build from these inputs writes.
    bool matches() const;
};

// Compares each group's image with its inputs, reading every file in blocks:
// nothing is held whole in memory. The groups of one run are judged
// together, as a build's are (see checkRun).
QVector<VerifyResult> verifyRun(const QVector<GroupJob> &jobs);

// Compares the image of inputs checked before.
VerifyResult verifyChecked(const GroupResult &checked);

// Compares the image at `imagePath` as `typeloom-cli verify` does when
// started in the folder above the image's folder, with that folder as the
// group's (`verify --small small` for small/ziku.bin): with the font files
// beside the image and the base image in the folder basefile beside that
// folder. False, with nothing compared, when verify checks another file
// there: `imagePath` is not the group's image by its own name.
bool verifyBesideFonts(const FontGroup &group, const QString &imagePath, VerifyResult *result);

#endif // IMAGEVERIFIER_H
