#ifndef WRITESET_H
#define WRITESET_H

#include "actions/files/fileprobe.h"
#include "actions/files/heldfolder.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// A file a run may write: the file at the end of a target's links, found
// once by WriteSet::check(). Only a WriteSet makes one, and only a
// ResolvedTarget can be opened for writing (see ReplacingFile), so that
// nothing writes a file that was not checked, and nothing follows the links
// a second time: the target holds its folder open, and names the file in it.
class ResolvedTarget
{
public:
    ResolvedTarget() = default;

    QString asked() const { return m_asked; } // the path as the run named it
    QString path() const { return m_path; }   // the file that is replaced or created
    bool isValid() const { return !m_path.isEmpty(); }

    // The folder, held since the check; null where it could not be opened
    // (then `folderError` says why, and writing fails with that reason).
    HeldFolder *folder() const { return m_folder.get(); }
    int folderError() const { return m_folderError; }
    // The file's name in that folder, as the system spells it.
    QByteArray name() const { return m_name; }

    // Where the file at the target is the same file as one the run reads:
    // that input's path, else empty. Asked again right before the rename.
    QString inputAtTarget() const;
    // Whether the file there may be replaced at all: a link or something
    // other than a regular file put there since the check may not.
    QString changedSinceCheck() const;
    // What stands there now, looked up in the held folder.
    FileStamp stamp() const;
    // Opens the file there now for reading, through the held folder and
    // without following a link; false with the system's reason.
    bool openExisting(QFile *file, QString *reason) const;

private:
    friend class WriteSet;
    struct Input
    {
        QString path;
        quint64 device;
        quint64 inode;
    };
    QString m_asked;
    QString m_path;
    QByteArray m_name;
    std::shared_ptr<HeldFolder> m_folder;
    int m_folderError = 0;
    QVector<Input> m_inputs;
};

// What a target may replace beyond the rules every target keeps.
struct TargetRule
{
    // The file at the end of the links must carry this name (empty: any).
    QString fileName;
    // An existing file larger than this is refused (negative: any size).
    qint64 largestExisting = -1;
};

// Why a target is refused; nothing of the run is written then.
struct WriteRefusal
{
    enum Kind {
        None,
        Unreachable, // a link loop, a link into a missing folder, a folder that cannot be searched
        NotRegular,  // a folder, device or pipe stands there
        IsInput,     // the file is one the run reads
        SameTarget,  // the file is another target of the run
        OtherName,   // it leads to a file of another name (TargetRule::fileName)
        TooLarge,    // the file there is larger than the rule allows
        ReadOnly,    // the file there may not be written by this user
    };
    Kind kind = None;
    QString file;    // the input, the other target, or where the links lead
    QString message; // the whole reason, naming the target
    QString reason;  // the reason alone, where the system or the links gave one
    int other = -1;  // SameTarget: the other target's number
};

// The files one run reads and writes, checked together before anything is
// written. For each target, check() follows its links once and refuses it
// when the file there is one of the run's inputs, the same file as another
// target, at the end of a link loop or of a link into a missing folder, or
// not a regular file. Writing then goes to the checked file, whole or not
// at all, and a failure carries the system's reason.
class WriteSet
{
public:
    // A file the run reads. Missing files and empty paths are ignored.
    void addInput(const QString &path);
    // A file the run writes; returns its number.
    int addTarget(const QString &path, const TargetRule &rule = TargetRule());

    // Checks every target; true when none is refused.
    bool check();
    int targetCount() const { return m_targets.size(); }
    const WriteRefusal &refusal(int target) const { return m_targets.at(target).refusal; }
    // The first refusal's message, or empty.
    QString problem() const;
    const ResolvedTarget &target(int target) const { return m_targets.at(target).resolved; }
    QString targetPath(int target) const { return m_targets.at(target).path; } // as added

private:
    struct Target
    {
        QString path;
        TargetRule rule;
        ResolvedTarget resolved;
        WriteRefusal refusal;
        QString identity; // of the file at the end of the links, once known
    };
    void checkTarget(int index);

    QStringList m_inputs;
    QVector<Target> m_targets;
};

// "writing <path> failed: <reason>", as every writer reports a failure.
QString writeFailure(const QString &path, const QString &reason);

// Every writer of a checked target uses the replacement.
#include "actions/files/replacingfile.h"

#endif // WRITESET_H
