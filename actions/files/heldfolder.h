#ifndef HELDFOLDER_H
#define HELDFOLDER_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The folder a file is written into, opened once, when the file was
// checked. Every later step (the new file, its name, the rename, the sync)
// is done relative to this descriptor, so that a folder or link swapped in
// after the check cannot redirect the write.
//
// It is opened for reading where it can be, which also lets it be listed,
// locked and synced; a folder that can be written but not read is held all
// the same, only without those.
class HeldFolder
{
public:
    ~HeldFolder();
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    // Opens `path` relative to the folder `base` (nullptr: the current
    // folder; an absolute path ignores it). On failure, null and the
    // system's error number in `error`.
    static std::shared_ptr<HeldFolder> open(const HeldFolder *base, const QByteArray &path, const QString &shownPath,
                                            int *error);

    int descriptor() const { return m_fd; }
    QString path() const { return m_path; } // for messages
    bool readable() const { return m_readable; }
    // The file system's longest name here, in bytes.
    int nameLimit() const;
    // Whether the folder is part of the kernel's own interfaces (/proc,
    // /sys), where nothing is a file to replace.
    bool isKernelInterface() const;

    // Orders the programs of this tool that write into this folder: held
    // from a writer's last check to its rename. Waits for another holder,
    // and says so (see setNotice) once the wait is longer than a
    // moment. A folder that cannot be read is not locked.
    void lock();
    void unlock();

    // Syncs the folder, so that a rename in it survives a power cut. False
    // with the system's reason where it could not be.
    bool sync(QString *reason) const;

    // Where a writer's notices go (that it waits for another writer, that
    // a folder could not be synced): by default the standard error output.
    static void setNotice(std::function<void(const QString &)> notice);
    static void notify(const QString &text);

private:
    HeldFolder() = default;

    int m_fd = -1;
    bool m_readable = false;
    int m_locks = 0;
    QString m_path;
};

#endif // HELDFOLDER_H
