/*
 * Holds the glyph slots of an image, a font file or a folder of font files in memory, lets single
 * glyphs be changed there, and writes the changed ones back into their files. open() lists the
 * slots, and load() must run on a slot before its glyphs can be edited; the first load from a file
 * also stamps it. Each slot keeps its bytes beside a baseline, and the glyphs that differ between
 * the two are what gets written. save() and saveAs() check their targets through a WriteSet,
 * compare stamps in lookAgain(), then copy with saveFile(). An index means the same slot in
 * m_sources and m_slots, while m_stamps goes by path.
 */
#include "actions/glyphs/fontdocument.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/fileprobe.h"
#include "actions/files/systemreason.h"
#include "actions/files/writeset.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <cstring>
#include <memory>

// The buffer has room for the whole slot and starts as zeros; only the glyphs measureSlot() counts
// as present are read over its start. With 256 glyphs of 16 bytes and 100 present, 1600 of the
// 4096 bytes come from the file and the rest stay zero. `bytes` is set on success alone, while
// `report` may already be filled when the read fails.
bool readSlot(const SlotSource &source, QByteArray *bytes, SlotReport *report, QString *error)
{
    if (!measureSlot(source, report, error))
        return false;
    const GlyphLayout &layout = source.layout();
    QByteArray read(layout.glyphs() * layout.bytesPerGlyph(), '\0');
    const qint64 present = qint64(report->present()) * layout.bytesPerGlyph();
    QFile file(source.path);
    // A slot with no glyph present skips the read, but its file must still open and seek. A short
    // read is a failure, because measureSlot() has just found that many bytes there.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(source.offset)
        || (present > 0 && file.read(read.data(), present) != present)) {
        *error = fileError(source.path, systemReason(file.errorString()));
        return false;
    }
    inspectBytes(read, report);
    *bytes = read;
    return true;
}

// Nothing held changes until the slots are found, so a failed open leaves the earlier document as
// it was, edits included. A successful one drops the earlier slots together with their unsaved
// edits and stamps.
bool FontDocument::open(const QString &path, const QString &group, const QString &slot, QString *error,
                        PathProblem *problem)
{
    const PathSlots opened = slotsAtPath(path, group, slot);
    if (problem)
        *problem = opened.problem;
    if (!opened.found()) {
        *error = opened.error;
        return false;
    }
    m_kind = opened.kind;
    m_path = path;
    m_sources = opened.sources;
    // Fresh slots, none loaded, as many and in the same order as m_sources.
    m_slots = QVector<Slot>(m_sources.size());
    m_stamps.clear();
    return true;
}

// The path is left out of the comparison, so slots of two documents in different places can be
// paired. The first match wins.
int FontDocument::sourceOf(const SlotSource &other) const
{
    for (int s = 0; s < m_sources.size(); ++s) {
        if (m_sources.at(s).group == other.group && m_sources.at(s).slot == other.slot)
            return s;
    }
    return -1;
}

// A loaded slot returns at once, which keeps its edits. After a failed read the slot stays
// unloaded, so the next call tries again.
bool FontDocument::load(int source, QString *error)
{
    Slot &slot = m_slots[source];
    if (slot.loaded)
        return true;
    // The file is stamped before its first slot is read: a change after
    // that is one that saving must not undo.
    const QString &path = m_sources.at(source).path;
    // Another loaded slot of the same path means the file has its stamp already. Stamping it again
    // would take a change made in between for the state first read, and save() would no longer
    // notice it.
    bool held = false;
    for (int s = 0; s < m_slots.size(); ++s)
        held = held || (m_slots.at(s).loaded && m_sources.at(s).path == path);
    const FileStamp stamp = held ? FileStamp() : stampFile(path);
    if (!readSlot(m_sources.at(source), &slot.bytes, &slot.report, error))
        return false;
    // Recorded only once the read has succeeded, so a failed first read leaves no stamp behind and
    // the next try takes a new one.
    if (!held)
        m_stamps.insert(path, stamp);
    // All three start from the same bytes and then part: `bytes` takes the edits, `baseline` moves
    // on with each save, and `openedHash` stays for changedSinceOpened().
    slot.baseline = slot.bytes;
    slot.openedHash = QCryptographicHash::hash(slot.bytes, QCryptographicHash::Sha1);
    slot.loaded = true;
    return true;
}

// The report from loading stands until setGlyph() marks the slot edited. From then on the ink is
// counted again from the held bytes, on a copy, while the number of glyphs present stays as
// measured, since an edit cannot change it.
SlotReport FontDocument::report(int source) const
{
    const Slot &slot = m_slots.at(source);
    if (!slot.edited)
        return slot.report;
    SlotReport report = slot.report;
    // Clears what the earlier inspection found, so that it does not mix with the new count.
    report.empty = 0;
    report.firstEmpty.clear();
    report.hasInk = false;
    inspectBytes(slot.bytes, &report);
    return report;
}

// With 32 bytes per glyph, index 3 gives bytes 96 to 127. An index past the glyphs present but
// within the slot gives zeros, and a slot not loaded gives an empty array.
QByteArray FontDocument::glyph(int source, int index) const
{
    const int size = m_sources.at(source).layout().bytesPerGlyph();
    return m_slots.at(source).bytes.mid(index * size, size);
}

// The limit is the number of glyphs present, not the size of the layout: with 100 present, 0 to 99
// can change and 100 cannot, although the buffer holds zeros for it.
bool FontDocument::canEdit(int source, int index) const
{
    const Slot &slot = m_slots.at(source);
    return slot.loaded && index >= 0 && index < slot.report.present();
}

// An index that canEdit() refuses is passed over silently, so a caller that must tell the user
// asks canEdit() first.
void FontDocument::setGlyph(int source, int index, const QByteArray &bits)
{
    if (!canEdit(source, index))
        return;
    Slot &slot = m_slots[source];
    const int size = m_sources.at(source).layout().bytesPerGlyph();
    // Whatever exceeds one glyph is cut off, so that the glyphs after this one keep their places.
    slot.bytes.replace(index * size, size, bits.left(size));
    // Set even when the new bits equal the old ones. It only makes report() count again; whether
    // there is something to save is decided by comparing bytes.
    slot.edited = true;
}

// Loads the slot if need be, then gives one glyph for each key, in order. A key the layout does
// not have becomes a blank glyph and is named once in `lacking`: for A, X, X, B with X unknown,
// the line has four glyphs and one name. A glyph the layout has but the file ends before is blank
// too, from the zero padding, and is not named.
bool FontDocument::glyphLine(int source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error)
{
    if (!load(source, error))
        return false;
    const SlotSource &slot = m_sources.at(source);
    *line = GlyphLine();
    line->source = slot;
    for (const GlyphKey &key : keys) {
        const int index = glyphIndex(slot.layout(), key);
        // The glyph is given the address of the layout, not a copy, so the layout must outlive the
        // line.
        Glyph glyph { &slot.layout(), QByteArray(slot.layout().bytesPerGlyph(), '\0') };
        if (index >= 0)
            glyph.bits = this->glyph(source, index);
        else if (!line->lacking.contains(key.name()))
            line->lacking << key.name();
        line->glyphs << glyph;
    }
    return true;
}

// Compares contents rather than the `edited` flag, so a glyph changed and then set back leaves
// nothing to save.
bool FontDocument::slotModified(int source) const
{
    const Slot &slot = m_slots.at(source);
    return slot.loaded && slot.bytes != slot.baseline;
}

bool FontDocument::isModified() const
{
    for (int s = 0; s < m_slots.size(); ++s) {
        if (slotModified(s))
            return true;
    }
    return false;
}

// A path is listed once however many of its slots are modified, in the order of its first modified
// slot. save() uses the positions in this list as indices into its WriteSet.
QStringList FontDocument::modifiedFiles() const
{
    QStringList paths;
    for (int s = 0; s < m_slots.size(); ++s) {
        if (slotModified(s) && !paths.contains(m_sources.at(s).path))
            paths << m_sources.at(s).path;
    }
    return paths;
}

// Measured against the hash taken at load(), not the baseline. After an edit and a save
// isModified() is false while this is still true; once the edit is reversed it is false again.
bool FontDocument::changedSinceOpened() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot &slot) {
        return slot.loaded && QCryptographicHash::hash(slot.bytes, QCryptographicHash::Sha1) != slot.openedHash;
    });
}

namespace {

// Expects at least one path, as its callers ensure; the number of paths picks the singular or the
// plural sentence.
QString changedMessage(const QStringList &paths)
{
    return paths.size() == 1
            ? QCoreApplication::translate("FontDocument",
                                          "%1 has been changed on disk since it was opened or last saved here")
                      .arg(paths.first())
            : QCoreApplication::translate("FontDocument",
                                          "%1 have been changed on disk since they were opened or last saved here")
                      .arg(paths.join(QStringLiteral(", ")));
}

} // namespace

// Works in two passes. The first looks at every target and returns before anything is written if
// one cannot be used; the second writes the files one by one, so a failure there leaves the
// earlier files saved, with their stamps and baselines up to date. With nothing modified it
// returns Saved and writes no file.
FontDocument::SaveResult FontDocument::save(QString *message, SaveMode mode)
{
    const QStringList paths = modifiedFiles();
    // Every file is looked at before any is written, each followed through
    // its links once: the file found then is the one written.
    WriteSet writes;
    // Targets are added in the order of `paths`, so refusal(i) and target(i) below belong to
    // paths.at(i).
    for (const QString &path : paths)
        writes.addTarget(path);
    writes.check();
    QStringList changed;
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        const WriteRefusal &refusal = writes.refusal(i);
        // Kept apart from the other refusals: a file that may not be written is still the file
        // that was opened, so this is a plain failure and not NotTheSameFile.
        if (refusal.kind == WriteRefusal::ReadOnly) {
            *message = writeFailure(path, refusal.reason);
            return SaveResult::Failed;
        }
        if (refusal.kind != WriteRefusal::None) {
            const QString why = refusal.kind == WriteRefusal::NotRegular
                    ? QCoreApplication::translate("FontDocument", "it is not a regular file now")
                    : refusal.reason.isEmpty() ? refusal.message
                                               : refusal.reason;
            *message = QCoreApplication::translate("FontDocument",
                                                   "%1 is no longer the file that was opened: %2. Nothing was written.")
                               .arg(path, why);
            return SaveResult::NotTheSameFile;
        }
        // A changed file does not end the loop, so `changed` gathers them all and one message can
        // name every one.
        const SaveResult look = lookAgain(path, writes.target(i), &changed, message);
        if (look != SaveResult::Saved)
            return look;
    }
    if (!changed.isEmpty() && mode == SaveMode::IfUnchanged) {
        *message = changedMessage(changed);
        return SaveResult::ChangedOnDisk;
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        bool differed = false;
        FileStamp saved;
        const SaveResult result = saveFile(path, writes.target(i), writes.target(i), mode, changed.contains(path),
                                           &differed, &saved, message);
        if (result != SaveResult::Saved)
            return result;
        // Renewed before anything is read back: if readAgain() fails, the next save must not take
        // this document's own write for another program's.
        m_stamps.insert(path, saved);
        // The file now also holds glyphs this document has not seen. Taking the held bytes as the
        // baseline would record contents the file does not have, so the slots are read again
        // instead.
        if (changed.contains(path) || differed) {
            if (!readAgain(path, message))
                return SaveResult::Failed;
            continue;
        }
        // Every byte of the held slots was found unchanged, so the file now holds exactly what
        // they hold. For a slot not loaded both arrays are empty and nothing changes.
        for (int s = 0; s < m_slots.size(); ++s) {
            if (m_sources.at(s).path == path)
                m_slots[s].baseline = m_slots.at(s).bytes;
        }
    }
    return SaveResult::Saved;
}

// Unlike save(), this also runs when no glyph is modified, and it has no mode for writing over
// changes. The document's path, stamps and baselines move only after saveFile() has succeeded, so
// after a failure the document still belongs to the file that was open.
FontDocument::SaveResult FontDocument::saveAs(const QString &target, QString *message)
{
    if (m_kind != Kind::Image && m_kind != Kind::FontFile) {
        *message = QCoreApplication::translate("FontDocument",
                                               "%1 is a folder of font files: each is saved where it is, with Save")
                           .arg(m_path);
        return SaveResult::Failed;
    }
    // The file open is read through its own checked target, the copy
    // written to the other: one that is the file open, or leads to it, is
    // refused.
    WriteSet writes;
    writes.addTarget(m_path);
    writes.addTarget(target);
    writes.check();
    // The indices follow the order of the addTarget() calls: 0 is the file open, 1 the copy.
    const WriteRefusal &opened = writes.refusal(0), &copy = writes.refusal(1);
    if (copy.kind == WriteRefusal::SameTarget) {
        *message = QCoreApplication::translate("FontDocument", "%1 is the file open: save it with Save").arg(target);
        return SaveResult::Failed;
    }
    if (copy.kind != WriteRefusal::None) {
        *message = copy.kind == WriteRefusal::ReadOnly ? writeFailure(target, copy.reason) : copy.message;
        return SaveResult::Failed;
    }
    // A read-only file passes here because it is only read; that lets a write-protected font be
    // saved under another name.
    if (opened.kind != WriteRefusal::None && opened.kind != WriteRefusal::ReadOnly) {
        const QString why = opened.kind == WriteRefusal::NotRegular
                ? QCoreApplication::translate("FontDocument", "it is not a regular file now")
                : opened.reason.isEmpty() ? opened.message
                                          : opened.reason;
        *message = QCoreApplication::translate("FontDocument",
                                               "%1 is no longer the file that was opened: %2. Nothing was written.")
                           .arg(m_path, why);
        return SaveResult::NotTheSameFile;
    }
    QStringList changed;
    const SaveResult look = lookAgain(m_path, writes.target(0), &changed, message);
    if (look != SaveResult::Saved)
        return look;
    if (!changed.isEmpty()) {
        *message = changedMessage(changed)
                + QCoreApplication::translate("FontDocument", ": nothing was written to %1").arg(target);
        return SaveResult::ChangedOnDisk;
    }
    bool differed = false;
    FileStamp saved;
    // Reads target 0 and replaces target 1. Under IfUnchanged, a difference found while copying
    // stops the save before the copy is committed.
    const SaveResult result = saveFile(m_path, writes.target(0), writes.target(1), SaveMode::IfUnchanged, false,
                                       &differed, &saved, message);
    if (result == SaveResult::ChangedOnDisk)
        *message += QCoreApplication::translate("FontDocument", ": nothing was written to %1").arg(target);
    if (result != SaveResult::Saved)
        return result;
    // From now on the document is the copy, as held.
    m_stamps.remove(m_path);
    m_path = target;
    m_stamps.insert(m_path, saved);
    // Slots not loaded are moved too, since load() will read them from the path in m_sources. No
    // reading back is needed: the held slots matched the file opened, so the copy holds what they
    // hold.
    for (int s = 0; s < m_slots.size(); ++s) {
        m_sources[s].path = m_path;
        m_slots[s].report.source.path = m_path;
        m_slots[s].baseline = m_slots.at(s).bytes;
    }
    return SaveResult::Saved;
}

// The file at `path` now, against its stamp from when it was read or last
// saved here: Saved when it may be written, `path` added to `changed` when
// another program wrote it since.
FontDocument::SaveResult FontDocument::lookAgain(const QString &path, const ResolvedTarget &target,
                                                 QStringList *changed, QString *message) const
{
    const FileStamp then = m_stamps.value(path);
    const FileStamp now = target.stamp();
    switch (compareStamps(then, now)) {
    // Ends the save in either mode. A change in the same file is only noted below, and the caller
    // decides by its mode.
    case FileChange::Elsewhere:
        *message = QCoreApplication::translate("FontDocument",
                                               "%1 is no longer the file that was opened: %2. Nothing was written.")
                           .arg(path, elsewhereReason(then, now));
        return SaveResult::NotTheSameFile;
    case FileChange::Changed:
        if (!changed->contains(path))
            *changed << path;
        break;
    case FileChange::Same:
        break;
    }
    return SaveResult::Saved;
}

// After saving over another program's changes: every held slot of the file
// as the file holds it now.
bool FontDocument::readAgain(const QString &path, QString *error)
{
    for (int s = 0; s < m_slots.size(); ++s) {
        Slot &slot = m_slots[s];
        if (!slot.loaded || m_sources.at(s).path != path)
            continue;
        // Read into locals first, so that a failed read leaves the held glyphs alone.
        QByteArray bytes;
        SlotReport report;
        QString reason;
        if (!readSlot(m_sources.at(s), &bytes, &report, &reason)) {
            *error = QCoreApplication::translate("FontDocument", "%1 was saved, but reading it back failed: %2")
                             .arg(path, reason);
            // The held glyphs have been written, so the slot must not go on counting as modified.
            slot.baseline = slot.bytes;
            return false;
        }
        // The edits made here come back with the rest, as they were laid over the file before it
        // was read.
        slot.bytes = slot.baseline = bytes;
        slot.report = report;
        // The new report was made from these very bytes, so report() can use it as it is.
        slot.edited = false;
    }
    return true;
}

namespace {

// Writes all of `bytes`. A short write is followed by another, which fails
// with the system's reason (a full disk, a file size limit): the short one
// alone gives none.
bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too, or the loop would never end. If 60 of 100 bytes are written,
        // the next call offers the 40 from offset 60.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Opens the replacement for the checked file that writing `path` writes.
std::unique_ptr<ReplacingFile> openReplacement(const QString &path, const ResolvedTarget &target, QString *error)
{
    // The caller owns the opened file; null means it could not be opened and `error` says why.
    auto out = std::make_unique<ReplacingFile>(target);
    if (!out->open()) {
        *error = writeFailure(path, systemReason(out->errorString()));
        return nullptr;
    }
    return out;
}

// Bytes at `offset` in a file: a glyph changed here, to be laid over the
// file, or a held slot as read, to compare the file with.
struct Span
{
    // The offset counts from the start of the file, not of the slot. The bytes are borrowed from a
    // slot's arrays, which must stay unchanged as long as the span is used.
    qint64 offset;
    const char *bytes;
    qint64 size;
};

} // namespace

// The file copied in chunks into its replacement, with the glyphs changed
// here laid over their places: every other byte as it is on disk now. The
// held slots are compared with the file on the way: `differed` says whether
// it no longer holds what they were read from, which a stamp cannot always
// tell (written twice within one tick of the file system's clock). Without
// leave to save over changes, that stops the save.
FontDocument::SaveResult FontDocument::saveFile(const QString &path, const ResolvedTarget &target,
                                                const ResolvedTarget &copy, SaveMode mode, bool knownChanged,
                                                bool *differed, FileStamp *saved, QString *error)
{
    // `held` gets one span for each loaded slot of this file, from its baseline, and `patches` one
    // for each changed glyph. For a slot at 0x1000 with 32 bytes per glyph, a change to glyph 3
    // becomes a patch at 0x1060.
    QVector<Span> patches, held;
    for (int s = 0; s < m_slots.size(); ++s) {
        const Slot &slot = m_slots.at(s);
        if (!slot.loaded || m_sources.at(s).path != path)
            continue;
        const qint64 offset = m_sources.at(s).offset;
        const int size = m_sources.at(s).layout().bytesPerGlyph();
        // Covers only the glyphs present. The zero padding after them was never in the file, and
        // with it the file would seem cut short below.
        held << Span { offset, slot.baseline.constData(), qint64(slot.report.present()) * size };
        for (int index = 0; index < slot.report.present(); ++index) {
            const qint64 at = qint64(index) * size;
            if (memcmp(slot.bytes.constData() + at, slot.baseline.constData() + at, size_t(size)) != 0)
                patches << Span { offset + at, slot.bytes.constData() + at, size };
        }
    }
    // The name used in error messages: the document's own path when the file is saved in place,
    // else the path asked for as the copy.
    const QString written = copy.path() == target.path() ? path : copy.asked();
    const std::unique_ptr<ReplacingFile> out = openReplacement(written, copy, error);
    if (!out)
        return SaveResult::Failed;
    // From here to the rename no other writer of this tool replaces the
    // file: what is read now is what the save lays its glyphs over. A file
    // written since the question was asked is asked about again.
    out->lockTarget();
    QStringList changed;
    const SaveResult look = lookAgain(path, target, &changed, error);
    if (look != SaveResult::Saved)
        return look;
    if (!changed.isEmpty() && !knownChanged && mode == SaveMode::IfUnchanged) {
        *error = changedMessage(changed);
        return SaveResult::ChangedOnDisk;
    }
    QFile in;
    QString reason;
    if (!target.openExisting(&in, &reason)) {
        *error = QCoreApplication::translate("FontDocument", "reading %1 failed: %2").arg(path, reason);
        return SaveResult::Failed;
    }
    *differed = false;
    QByteArray chunk;
    qint64 position = 0;
    // `position` is the file offset where the chunk starts. Patching keeps the chunk's size, and
    // the break skips the last step, so after the loop it is the number of bytes read, which the
    // checks below rely on.
    for (;; position += chunk.size()) {
        chunk = in.read(chunkSize);
        // An empty read can mean the end or an error. Taking an error for the end would let a
        // shortened copy replace the file.
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                *error = QCoreApplication::translate("FontDocument", "reading %1 failed: %2")
                                 .arg(path, systemReason(in.errorString()));
                return SaveResult::Failed;
            }
            break;
        }
        const qint64 end = position + chunk.size();
        // This must come before the patches are laid, or the changes made here would count as
        // another program's. For a chunk covering 4096 to 8191 and a span of 64 bytes at 4080,
        // `from` is 4096 and `to` 4144: 48 bytes are compared, from byte 16 of the span. A span
        // outside the chunk gives `from` >= `to` and is skipped.
        for (const Span &span : qAsConst(held)) {
            const qint64 from = qMax(span.offset, position), to = qMin(span.offset + span.size, end);
            if (from < to
                && memcmp(chunk.constData() + (from - position), span.bytes + (from - span.offset), size_t(to - from))
                        != 0)
                *differed = true;
        }
        // With OverChanges the copy goes on, and `differed` later makes save() read the slots
        // again.
        if (*differed && mode == SaveMode::IfUnchanged) {
            *error = changedMessage({ path });
            return SaveResult::ChangedOnDisk;
        }
        // The same overlap as above, so a glyph that straddles two chunks is laid in two parts.
        for (const Span &patch : qAsConst(patches)) {
            const qint64 from = qMax(patch.offset, position), to = qMin(patch.offset + patch.size, end);
            if (from < to)
                chunk.replace(int(from - position), int(to - from), patch.bytes + (from - patch.offset),
                              int(to - from));
        }
        if (!writeAll(out->device(), chunk)) {
            *error = writeFailure(written, systemReason(out->errorString()));
            return SaveResult::Failed;
        }
    }
    // Cut short since it was read: a glyph changed here past its end now
    // would be lost, and a file is never made longer.
    for (const Span &span : qAsConst(held)) {
        // The loop cannot see bytes that are missing. A slot at 4096 with 100 glyphs of 32 bytes
        // ends at 7296, so a file of 7000 bytes is marked here.
        if (span.offset + span.size > position)
            *differed = true;
    }
    if (*differed && mode == SaveMode::IfUnchanged) {
        *error = changedMessage({ path });
        return SaveResult::ChangedOnDisk;
    }
    // Reached with a shortened file only under OverChanges. A glyph only partly past the end stops
    // the save as well.
    for (const Span &patch : qAsConst(patches)) {
        if (patch.offset + patch.size > position) {
            *error = QCoreApplication::translate(
                             "FontDocument",
                             "%1 is shorter now (%2 bytes) than when it was read: a glyph changed here, "
                             "at 0x%3, lies past its end. Nothing was written to it.")
                             .arg(path)
                             .arg(position)
                             .arg(patch.offset, 0, 16);
            return SaveResult::Failed;
        }
    }
    // Up to here only the replacement has been written; this step puts it in place. `saved` is
    // filled only after it succeeds.
    if (!out->commit()) {
        *error = writeFailure(written, systemReason(out->errorString()));
        return SaveResult::Failed;
    }
    *saved = out->committedStamp();
    return SaveResult::Saved;
}
