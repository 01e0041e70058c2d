#ifndef FONTIMAGEBUILDER_H
#define FONTIMAGEBUILDER_H

#include "actions/files/blocktransfer.h"
#include "actions/files/copyfile.h"
#include "actions/images/groupcheck.h"

#include <functional>

// Builds font images: each image starts as a copy of its base image, then
// every slot whose font file opens is overlaid from that file in 1024-byte
// blocks. The image written is the one the run's check resolved, through
// links, once. The image is assembled in a new file beside it and put in place
// only when the whole group succeeded, so a failure at any point leaves the
// previous image as it was. Groups whose inputs are unusable are refused
// before anything is written (see checkGroup and checkRun).
class FontImageBuilder
{
public:
    using CopyFunction = std::function<CopyResult(const QString &, const ResolvedTarget &)>;

    explicit FontImageBuilder(CopyFunction copy = copyFileTo);

    // A whole generate run: the large group, then the small group, then the
    // trace line " done.". Returns the results in that order.
    QVector<GroupResult> run(const GroupJob &large, const GroupJob &small);

    // One group alone, checked as checkGroup does.
    GroupResult build(const GroupJob &job);

private:
    GroupResult build(const GroupJob &job, GroupResult checked);
    void overlay(ReplacingFile &image, GroupResult &result);
    void fail(GroupResult &result, GroupResult::Outcome outcome, const QString &file, const QString &reason);

    CopyFunction m_copy;
    char m_buffer[blockSize]; // the one block buffer of every slot of a run
};

#endif // FONTIMAGEBUILDER_H
