/*
 * Measures a slot against its file's size, scans its glyphs for ink and words the result. A report
 * is first filled from the file size alone, then completed by a scan that ORs the glyphs together,
 * counts the blank ones and derives one ink box. SlotInspector::inspect() does both while reading
 * in chunks; measureSlot() followed by inspectBytes() does the same for bytes already in memory.
 * The measuring has to come first, because the scan takes the layout and the number of glyphs
 * present from the report.
 */
#include "actions/glyphs/slotinspector.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"

#include <QCoreApplication>

#include <cstring>
#include <vector>

namespace {

// How many empty glyphs a report names; further ones are only counted, and slotSummary() shows
// them as "...".
constexpr int emptyShown = 5;

// ORs each glyph of `count` glyphs of `Words` words into `together`, and
// calls `empty` with the index of each glyph without ink. With the word
// count known when compiling, the loop keeps its words in registers.
template<int Words, typename Empty>
void scanFixed(const char *bytes, int count, quint64 *together, Empty empty)
{
    // Starts from the words gathered so far, so a slot scanned in several chunks adds up to one
    // result. `together` must hold `Words` words.
    quint64 acc[Words];
    std::memcpy(acc, together, sizeof acc);
    // Two glyphs at a time: half the updates of the accumulated words.
    int g = 0;
    // With 5 glyphs this takes 0-1 and 2-3, and the loop below takes glyph 4. Each glyph of a pair
    // keeps its own ink test, so `empty` is still called in ascending order.
    for (; g + 1 < count; g += 2) {
        const char *first = bytes + qint64(g) * Words * 8;
        const char *second = first + Words * 8;
        quint64 anyFirst = 0, anySecond = 0;
        for (int w = 0; w < Words; ++w) {
            // Copied rather than read through a cast pointer, as `bytes` need not be aligned to 8.
            quint64 a, b;
            std::memcpy(&a, first + w * 8, 8);
            std::memcpy(&b, second + w * 8, 8);
            acc[w] |= a | b;
            anyFirst |= a;
            anySecond |= b;
        }
        if (!anyFirst)
            empty(g);
        if (!anySecond)
            empty(g + 1);
    }
    for (; g < count; ++g) {
        const char *glyph = bytes + qint64(g) * Words * 8;
        quint64 any = 0;
        for (int w = 0; w < Words; ++w) {
            quint64 word;
            std::memcpy(&word, glyph + w * 8, 8);
            acc[w] |= word;
            any |= word;
        }
        if (!any)
            empty(g);
    }
    std::memcpy(together, acc, sizeof acc);
}

// Picks the loop compiled for this word count; any other count takes the plain loop at the end,
// which gives the same result, so a new glyph size works without a case of its own.
template<typename Empty>
void scanGlyphs(int words, const char *bytes, int count, quint64 *together, Empty empty)
{
    switch (words) { // the word counts of the glyph table
    case 2:
        return scanFixed<2>(bytes, count, together, empty);
    case 4:
        return scanFixed<4>(bytes, count, together, empty);
    case 6:
        return scanFixed<6>(bytes, count, together, empty);
    case 8:
        return scanFixed<8>(bytes, count, together, empty);
    case 9:
        return scanFixed<9>(bytes, count, together, empty);
    case 16:
        return scanFixed<16>(bytes, count, together, empty);
    case 18:
        return scanFixed<18>(bytes, count, together, empty);
    case 36:
        return scanFixed<36>(bytes, count, together, empty);
    case 45:
        return scanFixed<45>(bytes, count, together, empty);
    case 72:
        return scanFixed<72>(bytes, count, together, empty);
    default:
        break;
    }
    for (int g = 0; g < count; ++g) {
        quint64 any = 0;
        for (int w = 0; w < words; ++w) {
            quint64 word;
            std::memcpy(&word, bytes + (qint64(g) * words + w) * 8, 8);
            together[w] |= word;
            any |= word;
        }
        if (!any)
            empty(g);
    }
}

// Every glyph is a whole number of 8-byte words, so words at the same
// place in every glyph cover the same rows and columns: OR-ing them over all
// glyphs gives the ink of the slot in one pass. Glyphs are handed in, in
// order, in whole glyphs.
class SlotScan
{
public:
    // The report must already be measured, since the layout is taken from its source, and it must
    // outlive the scan, which writes into it.
    explicit SlotScan(SlotReport *report)
        : m_report(report),
          m_layout(report->source.layout()),
          m_words(m_layout.bytesPerGlyph() / 8),
          m_together(size_t(m_words), 0)
    {
        Q_ASSERT(m_layout.bytesPerGlyph() % 8 == 0);
    }

    // `first` is the slot index of the chunk's first glyph, while the scan counts from 0 within
    // the chunk: in a chunk starting at 910, g = 3 is labelled as glyph 913.
    void add(const char *bytes, int first, int count)
    {
        scanGlyphs(m_words, bytes, count, m_together.data(), [&](int g) {
            // Tested before the count goes up, so exactly the first five empty glyphs get a label.
            if (m_report->empty < emptyShown)
                m_report->firstEmpty << glyphLabel(m_layout, first + g);
            ++m_report->empty;
        });
    }

    // The box that holds the ink of every glyph.
    void finish()
    {
        SlotReport &report = *m_report;
        // True when at least one present glyph was not counted as empty. A slot with no glyph
        // present gives 0 < 0, so no ink, and the box keeps its zeros.
        report.hasInk = report.empty < report.present();
        if (!report.hasInk)
            return;
        // The gathered words have the form of a single glyph, so the layout can measure them like
        // one.
        const GlyphInkBox box = m_layout.inkBox(reinterpret_cast<const char *>(m_together.data()));
        report.left = box.left;
        report.top = box.top;
        report.right = box.right;
        report.bottom = box.bottom;
    }

private:
    SlotReport *m_report;
    const GlyphLayout &m_layout;
    // Declared before m_together, whose size is taken from it: members are initialised in
    // declaration order.
    int m_words;
    std::vector<quint64> m_together;
};

} // namespace

// The texts the viewer shows are translated where they are made (context
// "SlotSummary"); without a translator, as in typeloom-cli, they are these.
QString SlotReport::missingText() const
{
    if (missing == 0)
        return QString();
    // A file ending exactly at the slot's offset holds none of its bytes, so it counts as before:
    // with offset 0x100, size 0x100 is before and 0x101 is inside.
    const bool before = fileSize <= source.offset;
    const char *text = before
            ? (missing == 1
                       ? QT_TRANSLATE_NOOP("SlotSummary", "file ends at 0x%1, before slot %2 (%3): %4 glyph missing")
                       : QT_TRANSLATE_NOOP("SlotSummary", "file ends at 0x%1, before slot %2 (%3): %4 glyphs missing"))
            : (missing == 1
                       ? QT_TRANSLATE_NOOP("SlotSummary", "file ends at 0x%1, inside slot %2 (%3): %4 glyph missing")
                       : QT_TRANSLATE_NOOP("SlotSummary", "file ends at 0x%1, inside slot %2 (%3): %4 glyphs missing"));
    return QCoreApplication::translate("SlotSummary", text)
            .arg(fileSize, 0, 16)
            .arg(source.slot)
            .arg(source.fontName())
            .arg(missing);
}

namespace {

// Only regular files are opened: a pipe would block.
bool regularFile(const QString &path, qint64 *size, QString *error)
{
    // On failure `error` is set and `size` is left alone.
    const FileProbe probe = probeFile(path);
    if (probe.kind == FileKind::Unreachable) {
        *error = fileError(path, probe.reason);
        return false;
    }
    if (probe.kind != FileKind::Regular) {
        *error = probe.kind == FileKind::Missing ? QStringLiteral("%1: no such file").arg(path)
                                                 : QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    *size = probe.size;
    return true;
}

// A fresh report of the slot in a file of `size` bytes.
void measure(const SlotSource &source, qint64 size, SlotReport *report)
{
    *report = SlotReport();
    report->source = source;
    const GlyphLayout &layout = source.layout();
    report->glyphs = layout.glyphs();
    report->fileSize = size;
    // Division drops a glyph the file ends inside: with offset 1000, size 1100 and 32 bytes per
    // glyph, 100 / 32 gives 3 whole glyphs, so a slot of 10 misses 7. A file ending before the
    // offset gives 0.
    const qint64 whole = qMax(qint64(0), size - source.offset) / layout.bytesPerGlyph();
    // Capped at the slot's count before narrowing to int, because an image goes on past the slot.
    report->missing = report->glyphs - int(qMin(whole, qint64(report->glyphs)));
}

} // namespace

bool measureSlot(const SlotSource &source, SlotReport *report, QString *error)
{
    qint64 size = 0;
    if (!regularFile(source.path, &size, error))
        return false;
    measure(source, size, report);
    return true;
}

bool SlotInspector::inspect(const SlotSource &source, SlotReport *report, QString *error)
{
    // The slots of an image are read through one open file.
    QFile &file = m_file;
    // A failed open leaves the file closed, so the next call for the same path tries again.
    if (!file.isOpen() || file.fileName() != source.path) {
        // QFile must be closed before it is given another name.
        file.close();
        qint64 size = 0;
        if (!regularFile(source.path, &size, error))
            return false;
        file.setFileName(source.path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            *error = fileError(source.path, file.errorString());
            return false;
        }
        m_size = file.size();
    }
    // Clears the report first, so `source` must not be the report's own.
    measure(source, m_size, report);
    const GlyphLayout &layout = source.layout();
    if (!file.seek(source.offset)) {
        *error = fileError(source.path, file.errorString());
        return false;
    }

    const int bytesPerGlyph = layout.bytesPerGlyph();
    // Chunks hold whole glyphs, as the scan needs: 64 KiB with 72-byte glyphs gives 910 glyphs, or
    // 65520 bytes.
    const int glyphsPerChunk = qMax(1, chunkSize / bytesPerGlyph);
    // Reallocated only when the chunk's byte size changes. It can stay uninitialised because the
    // read and the memset below fill every byte that is scanned.
    if (m_buffer.size() != glyphsPerChunk * bytesPerGlyph)
        m_buffer = QByteArray(glyphsPerChunk * bytesPerGlyph, Qt::Uninitialized);
    SlotScan scan(report);
    const int present = report->present();
    for (int first = 0; first < present; first += glyphsPerChunk) {
        const int count = qMin(glyphsPerChunk, present - first);
        const qint64 size = qint64(count) * bytesPerGlyph;
        char *bytes = m_buffer.data();
        const qint64 got = file.read(bytes, size);
        // Must come before the memset, which uses `got` as an offset.
        if (got < 0) {
            *error = fileError(source.path, file.errorString());
            return false;
        }
        std::memset(bytes + got, 0, size_t(size - got)); // the file shrank since: no ink
        scan.add(bytes, first, count);
    }
    scan.finish();
    return true;
}

void inspectBytes(const QByteArray &bytes, SlotReport *report)
{
    SlotScan scan(report);
    // Limited to the whole glyphs in `bytes`, so the scan never runs past their end.
    const int count = qMin(report->present(), int(bytes.size() / report->source.layout().bytesPerGlyph()));
    scan.add(bytes.constData(), 0, count);
    scan.finish();
}

QString slotSummary(const SlotReport &report)
{
    const SlotSource &source = report.source;
    const GlyphLayout &layout = source.layout();
    QString text = QCoreApplication::translate("SlotSummary", "slot %1 (%2), %3x%4, %5 glyphs, %6 empty")
                           .arg(source.slot)
                           .arg(source.fontName())
                           .arg(layout.width)
                           .arg(layout.height)
                           .arg(report.glyphs)
                           .arg(report.empty);
    // Twelve empty glyphs give five labels and then ", ...".
    if (!report.firstEmpty.isEmpty())
        text += QStringLiteral(" (%1%2)").arg(report.firstEmpty.join(QStringLiteral(", ")),
                                              report.empty > report.firstEmpty.size() ? QStringLiteral(", ...")
                                                                                      : QString());
    if (report.missing > 0)
        text += QCoreApplication::translate("SlotSummary", ", %1 missing").arg(report.missing);
    // Without ink the box is meaningless, so no box or margins are printed.
    if (!report.hasInk)
        return text + QCoreApplication::translate("SlotSummary", "; no ink");
    return text
            + QCoreApplication::translate("SlotSummary",
                                          "; ink x %1-%2, y %3-%4; margins left %5, right %6, top %7, bottom %8")
                      .arg(report.left)
                      .arg(report.right)
                      .arg(report.top)
                      .arg(report.bottom)
                      .arg(report.marginLeft())
                      .arg(report.marginRight())
                      .arg(report.marginTop())
                      .arg(report.marginBottom());
}
