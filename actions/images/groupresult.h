#ifndef GROUPRESULT_H
#define GROUPRESULT_H

#include "actions/files/writeset.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct FontGroup;

// What became of one group, or, before anything is written, what its inputs
// allow.
struct GroupResult
{
    enum Outcome {
        NotSelected, // no folder chosen for the group
        Ready,       // inputs checked and usable; nothing written yet
        Built,       // the image was replaced by a complete new one

        // Refused before anything was written; an existing image stays.
        BaseMissing,       // no base image
        BaseNotRegular,    // the base image is a folder, device or pipe
        BaseTooShort,      // the base image ends before the group's slots do
        FolderUnreadable,  // the chosen folder cannot be searched
        ImageUnreachable,  // the image's place cannot be written: a link loop,
                           // a link into a missing folder
        ImageNotRegular,   // a folder, device or pipe stands where the image goes
        ImageIsInput,      // the image is a base image or a font file of the run
        ImageIsOtherImage, // the image is the same file as the other group's
        NoFonts,           // none of the group's font files is there

        // Failed, before anything was written (an input that cannot be
        // read) or part-way; the existing image stays as it was.
        ReadFailed,  // reading the base image or a font file failed
        WriteFailed, // writing the new image failed
    };
    enum SlotOutcome {
        SlotMissing,    // no font file
        SlotNotRegular, // the font file is a folder, device or pipe: counted as missing
        SlotWritten,    // the whole range came from the font file
        SlotShort,      // the font file ended inside the range; the rest is the base image's
    };

    const FontGroup *group = nullptr;
    Outcome outcome = NotSelected;
    QString imagePath;          // empty when no folder was chosen
    ResolvedTarget imageTarget; // the checked file writing the image replaces
    QString baseImagePath;
    qint64 baseSize = -1;
    QString problemFile;               // the file a refusal or failure is about
    QString reason;                    // the system's reason for a failure, where it gave one
    QString warning;                   // built, but its folder could not be synced: the whole warning
    QString unsyncedReason;            // ... and the system's reason alone
    QVector<SlotOutcome> slotOutcomes; // per slot, once the inputs were checked
    QStringList fontFiles;             // per slot, the font file used or empty
    QVector<qint64> fontSizes;         // per slot, the font file's size or -1

    bool failed() const { return outcome == ReadFailed || outcome == WriteFailed; }
    int fontsWritten() const; // written in full or in part
    QStringList fontNames(SlotOutcome which) const;
    QStringList missingFontNames() const; // missing or not a regular file
    // Font files too large for their slot's glyph table: most likely another
    // slot's file under this name.
    QVector<int> oversizedFonts() const;
};

#endif // GROUPRESULT_H
