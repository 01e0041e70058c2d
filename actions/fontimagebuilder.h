#ifndef FONTIMAGEBUILDER_H
#define FONTIMAGEBUILDER_H

#include "blocktransfer.h"
#include "copyfile.h"

#include <QString>
#include <QVector>

#include <functional>

struct FontGroup;

// What one group of a generate run is built from.
struct GroupJob
{
    const FontGroup *group;
    QString directory;        // where the image goes; empty means not chosen
    const QString *fontFiles; // one recorded path per slot, empty where none
    QString baseImagePath;
};

// What became of one group.
struct GroupResult
{
    enum Outcome { NotSelected, Built, BaseMissing, WriteFailed };
    enum SlotOutcome { SlotMissing, SlotWritten, SlotShort };

    const FontGroup *group = nullptr;
    Outcome outcome = NotSelected;
    QString imagePath;
    QString baseImagePath;
    QVector<SlotOutcome> slotOutcomes; // per slot, filled once the image is open

    int fontsWritten() const; // written in full or in part
    QStringList fontNames(SlotOutcome which) const;
    bool complete() const { return outcome == Built && !slotOutcomes.contains(SlotShort); }
};

// Builds font images: each image starts as a copy of its base image, then
// every slot whose font file opens is overlaid from that file in 1024-byte
// blocks. An image is only written when its base image was copied in full,
// and only bytes actually read from a font file reach it.
class FontImageBuilder
{
public:
    using CopyFunction = std::function<CopyStatus(const QString &, const QString &)>;

    explicit FontImageBuilder(CopyFunction copy = copyFileInBlocks);

    // A whole generate run: the large group, then the small group, then the
    // trace line " done.". Returns the results in that order.
    QVector<GroupResult> run(const GroupJob &large, const GroupJob &small);

    GroupResult build(const GroupJob &job);

private:
    void overlay(const GroupJob &job, GroupResult &result);

    CopyFunction m_copy;
    char m_buffer[blockSize]; // the one block buffer of every slot of a run
};

#endif // FONTIMAGEBUILDER_H
