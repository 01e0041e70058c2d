#include "fontdocument.h"

#include "fileprobe.h"
#include "writeset.h"

#include <QCryptographicHash>
#include <QFileInfo>

bool readSlot(const SlotSource &source, QByteArray *bytes, SlotReport *report, QString *error)
{
    if (!measureSlot(source, report, error))
        return false;
    const GlyphLayout &layout = source.layout();
    QByteArray read(layout.glyphs() * layout.bytesPerGlyph(), '\0');
    const qint64 present = qint64(report->present()) * layout.bytesPerGlyph();
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(source.offset)
        || (present > 0 && file.read(read.data(), present) != present)) {
        *error = fileError(source.path, file.errorString());
        return false;
    }
    inspectBytes(read, report);
    *bytes = read;
    return true;
}

bool FontDocument::open(const QString &path, const QString &group, const QString &slot, QString *error)
{
    const FileProbe probe = probeFile(path);
    QVector<SlotSource> sources;
    Kind kind = Kind::None;
    if (probe.kind == FileKind::Missing) {
        *error = QStringLiteral("%1: no such file or folder").arg(path);
        return false;
    }
    if (probe.kind == FileKind::Unreachable) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, probe.reason);
        return false;
    }
    if (probe.kind == FileKind::Other) {
        if (!QFileInfo(path).isDir()) {
            *error = QStringLiteral("%1 is not a regular file or a folder").arg(path);
            return false;
        }
        sources = folderSlots(path);
        if (sources.isEmpty()) {
            *error = QStringLiteral("%1 holds none of the font files").arg(path);
            return false;
        }
        kind = Kind::Folder;
    } else if (probe.size == 0) {
        *error = QStringLiteral("%1 is empty (0 bytes)").arg(path);
        return false;
    } else if (const FontGroup *image = group.isEmpty() ? groupOfImage(path) : groupNamed(group)) {
        sources = imageSlots(*image, path);
        kind = Kind::Image;
    } else {
        const FontGroup *fontGroup = nullptr;
        int fontSlot = 0;
        if (!slotNamed(slot.isEmpty() ? path : slot, &fontGroup, &fontSlot)) {
            *error = QStringLiteral("%1 is neither an image (ziku.bin, ziku48.bin) nor a font file (c16.DZK ...): "
                                    "say which group or slot it is")
                             .arg(path);
            return false;
        }
        sources << SlotSource { fontGroup, fontSlot, path, fontGroup->srcAddr[fontSlot], true };
        kind = Kind::FontFile;
    }
    m_kind = kind;
    m_path = path;
    m_sources = sources;
    m_slots = QVector<Slot>(sources.size());
    return true;
}

int FontDocument::sourceOf(const SlotSource &other) const
{
    for (int s = 0; s < m_sources.size(); ++s) {
        if (m_sources.at(s).group == other.group && m_sources.at(s).slot == other.slot)
            return s;
    }
    return -1;
}

bool FontDocument::load(int source, QString *error)
{
    Slot &slot = m_slots[source];
    if (slot.loaded)
        return true;
    if (!readSlot(m_sources.at(source), &slot.bytes, &slot.report, error))
        return false;
    slot.openedHash = QCryptographicHash::hash(slot.bytes, QCryptographicHash::Sha1);
    slot.loaded = true;
    return true;
}

SlotReport FontDocument::report(int source) const
{
    const Slot &slot = m_slots.at(source);
    if (!slot.modified)
        return slot.report;
    SlotReport report = slot.report;
    report.empty = 0;
    report.firstEmpty.clear();
    report.hasInk = false;
    inspectBytes(slot.bytes, &report);
    return report;
}

QByteArray FontDocument::glyph(int source, int index) const
{
    const int size = m_sources.at(source).layout().bytesPerGlyph();
    return m_slots.at(source).bytes.mid(index * size, size);
}

bool FontDocument::canEdit(int source, int index) const
{
    const Slot &slot = m_slots.at(source);
    return slot.loaded && index >= 0 && index < slot.report.present();
}

void FontDocument::setGlyph(int source, int index, const QByteArray &bits)
{
    if (!canEdit(source, index))
        return;
    Slot &slot = m_slots[source];
    const int size = m_sources.at(source).layout().bytesPerGlyph();
    slot.bytes.replace(index * size, size, bits.left(size));
    slot.modified = slot.touched = true;
}

void FontDocument::setSlotBytes(int source, const QByteArray &bytes)
{
    Slot &slot = m_slots[source];
    if (!slot.loaded || bytes.size() != slot.bytes.size())
        return;
    // Glyphs past the end of the file stay as they are: zero.
    const int present = slot.report.present() * m_sources.at(source).layout().bytesPerGlyph();
    slot.bytes.replace(0, present, bytes.left(present));
    slot.modified = slot.touched = true;
}

bool FontDocument::glyphLine(int source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error)
{
    if (!load(source, error))
        return false;
    const SlotSource &slot = m_sources.at(source);
    *line = GlyphLine();
    line->source = slot;
    for (const GlyphKey &key : keys) {
        const int index = glyphIndex(slot.layout(), key);
        Glyph glyph { &slot.layout(), QByteArray(slot.layout().bytesPerGlyph(), '\0') };
        if (index >= 0)
            glyph.bits = this->glyph(source, index);
        else if (!line->lacking.contains(key.name()))
            line->lacking << key.name();
        line->glyphs << glyph;
    }
    return true;
}

bool FontDocument::isModified() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot &slot) { return slot.modified; });
}

bool FontDocument::changedSinceOpened() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot &slot) {
        return slot.touched && QCryptographicHash::hash(slot.bytes, QCryptographicHash::Sha1) != slot.openedHash;
    });
}

bool FontDocument::save(QString *error)
{
    QStringList paths;
    for (int s = 0; s < m_slots.size(); ++s) {
        if (m_slots.at(s).modified && !paths.contains(m_sources.at(s).path))
            paths << m_sources.at(s).path;
    }
    for (const QString &path : qAsConst(paths)) {
        if (!saveFile(path, error))
            return false;
        for (int s = 0; s < m_slots.size(); ++s) {
            if (m_sources.at(s).path == path)
                m_slots[s].modified = false;
        }
    }
    return true;
}

// The file copied in chunks into its replacement, with the held glyphs of
// its slots laid over their places: every other byte as it is on disk.
bool FontDocument::saveFile(const QString &path, QString *error)
{
    WriteSet writes;
    writes.addTarget(path);
    if (!writes.check()) {
        *error = writes.problem();
        return false;
    }
    const ResolvedTarget &target = writes.target(0);
    QFile in(target.path());
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("reading %1 failed: %2").arg(path, in.errorString());
        return false;
    }
    ReplacingFile out(target);
    if (!out.open()) {
        *error = QStringLiteral("writing %1 failed: %2").arg(path, out.errorString());
        return false;
    }
    QByteArray chunk;
    for (qint64 position = 0;; position += chunk.size()) {
        chunk = in.read(64 * 1024);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                *error = QStringLiteral("reading %1 failed: %2").arg(path, in.errorString());
                return false;
            }
            break;
        }
        for (int s = 0; s < m_slots.size(); ++s) {
            const Slot &slot = m_slots.at(s);
            if (!slot.loaded || m_sources.at(s).path != path)
                continue;
            const qint64 start = m_sources.at(s).offset;
            const qint64 end = start + qint64(slot.report.present()) * m_sources.at(s).layout().bytesPerGlyph();
            const qint64 from = qMax(start, position), to = qMin(end, position + chunk.size());
            if (from < to)
                chunk.replace(int(from - position), int(to - from), slot.bytes.constData() + (from - start),
                              int(to - from));
        }
        if (out.device().write(chunk) != chunk.size()) {
            *error = QStringLiteral("writing %1 failed: %2").arg(path, out.device().errorString());
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("writing %1 failed: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}
