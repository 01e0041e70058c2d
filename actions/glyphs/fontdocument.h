#ifndef FONTDOCUMENT_H
#define FONTDOCUMENT_H

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/glyphreader.h"
#include "actions/glyphs/pathslots.h"
#include "actions/glyphs/slotglyphs.h"
#include "actions/glyphs/slotinspector.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The glyphs of one slot read whole: every glyph of the slot, zero past the
// end of the file, with the slot's report (how many are there, the ink box).
bool readSlot(const SlotSource &source, QByteArray *bytes, SlotReport *report, QString *error);

// What an engineer opens to check and mend: a font image, a folder of font
// files, or a single font file. Each slot's glyphs are read whole on first
// use and held for editing; saving writes the glyphs changed here back into
// the files they came from, each file whole or not at all, and touches no
// other byte: what another program wrote to a file meanwhile is kept.
class FontDocument
{
public:
    using Kind = PathKind;

    // Opens `path` as slotsAtPath() finds it: an image's group comes from
    // `group` ("small", "large") when given, else from its name; a font
    // file's slot from `slot` ("c16" or "c16.DZK") when given, else from its
    // name. False with the reason, and `problem` set, when it cannot.
    bool open(const QString &path, const QString &group, const QString &slot, QString *error,
              PathProblem *problem = nullptr);

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    const QVector<SlotSource> &sources() const { return m_sources; }
    // The index of this document's slot of the same font file (group and
    // slot) as `other`, or -1 when it has none.
    int sourceOf(const SlotSource &other) const;

    // Reads a slot, once; false with the reason when it cannot be read. The
    // first slot read from a file stamps the file (see save()).
    bool load(int source, QString *error);
    bool isLoaded(int source) const { return m_slots.at(source).loaded; }
    const QByteArray &bytes(int source) const { return m_slots.at(source).bytes; }
    // As loaded, and with its ink box and empty glyphs as they are now.
    SlotReport report(int source) const;
    // The glyphs the file has: those before its end.
    int present(int source) const { return m_slots.at(source).report.present(); }
    // The slot as held: its bytes, edits included, and the glyphs the file has.
    SlotGlyphs slotGlyphs(int source) const { return SlotGlyphs(m_sources.at(source), bytes(source), present(source)); }

    // The slot's bytes as its file held them when last read or saved: what
    // save() compares with.
    const QByteArray &savedBytes(int source) const { return m_slots.at(source).baseline; }
    QByteArray glyph(int source, int index) const;
    // Only glyphs the file has can change: a file is never made longer.
    bool canEdit(int source, int index) const;
    void setGlyph(int source, int index, const QByteArray &bits);

    // A text from the glyphs of a slot as held, edits included, as
    // readGlyphLine() reads it from the file.
    bool glyphLine(int source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error);

    // Whether any glyph held differs from its file as last read or saved.
    bool isModified() const;
    // The files with such glyphs, which save() writes.
    QStringList modifiedFiles() const;
    // Whether any glyph differs from what the files held when opened (an
    // edit undone, or saved back, does not count).
    bool changedSinceOpened() const;
    // The file at `path` as it was when this document read or saved it.
    FileStamp stamp(const QString &path) const { return m_stamps.value(path); }

    enum class SaveResult {
        Saved,
        // Another program wrote a file since it was read or saved here, and
        // it was not written. SaveMode::OverChanges writes the glyphs changed
        // here over the file as it is now, keeping the rest. Most changes
        // show in the stamps, before any file is written; one that shows
        // only in the contents is found as that file is copied, when the
        // files before it are saved already.
        ChangedOnDisk,
        // A path leads to another file now (a link put in its place, a
        // folder swapped, the file gone): nothing was written, in any mode.
        NotTheSameFile,
        // Reading or writing failed: the system's reason. Files before the
        // one that failed are saved.
        Failed,
    };
    enum class SaveMode { IfUnchanged, OverChanges };

    // Writes the glyphs changed here (those that differ from their file as
    // last read or saved), and no other byte, into the files they came
    // from. Each file is first compared with its stamp from when it was read
    // or saved: see SaveResult. `message` says what stopped the save. A file
    // saved over changes is read again: its held slots then show what it
    // holds, the other program's glyphs included.
    SaveResult save(QString *message, SaveMode mode = SaveMode::IfUnchanged);
    // Writes the document's one file (an image or a font file) as held,
    // the glyphs changed here laid over the file opened as it is now, to
    // `target`, checked and replaced whole or not at all as save() writes;
    // the document is then that file, and the file opened stays as it was.
    // Refused for a folder of font files, for the file open itself or one
    // it leads to, and for whatever save() refuses to write over; nothing
    // is written when another program wrote the file opened since it was
    // read here (ChangedOnDisk). `message` says why.
    SaveResult saveAs(const QString &target, QString *message);

private:
    struct Slot
    {
        bool loaded = false;
        bool edited = false; // since read: report() counts the ink again
        QByteArray bytes;
        QByteArray baseline;   // as the file held it when read or saved
        QByteArray openedHash; // of the bytes as first read
        SlotReport report;
    };
    bool slotModified(int source) const;
    SaveResult lookAgain(const QString &path, const ResolvedTarget &target, QStringList *changed,
                         QString *message) const;
    // Copies the file at `path` (read through `target`) into `copy`, with
    // the glyphs changed here laid over it.
    SaveResult saveFile(const QString &path, const ResolvedTarget &target, const ResolvedTarget &copy, SaveMode mode,
                        bool knownChanged, bool *differed, FileStamp *saved, QString *error);
    bool readAgain(const QString &path, QString *error);

    Kind m_kind = Kind::None;
    QString m_path;
    QVector<SlotSource> m_sources;
    QVector<Slot> m_slots;
    QHash<QString, FileStamp> m_stamps; // by path: when read or saved
};

#endif // FONTDOCUMENT_H
