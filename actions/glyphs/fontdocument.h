#ifndef FONTDOCUMENT_H
#define FONTDOCUMENT_H

#include "glyphreader.h"
#include "slotinspector.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The glyphs of one slot read whole: every glyph of the slot, zero past the
// end of the file, with the slot's report (how many are there, the ink box).
bool readSlot(const SlotSource &source, QByteArray *bytes, SlotReport *report, QString *error);

// What an engineer opens to check and mend: a font image, a folder of font
// files, or a single font file. Each slot's glyphs are read whole on first
// use and held for editing; saving writes the changed glyphs back into the
// files they came from, whole or not at all, and touches no other byte.
class FontDocument
{
public:
    enum class Kind { None, Image, Folder, FontFile };

    // Opens `path`. An image's group comes from its name, else from `group`
    // ("small", "large"); a font file's slot from its name, else from `slot`
    // ("c16" or "c16.DZK"). False with the reason when it cannot.
    bool open(const QString &path, const QString &group, const QString &slot, QString *error);

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    const QVector<SlotSource> &sources() const { return m_sources; }
    // The index of this document's slot of the same font file (group and
    // slot) as `other`, or -1 when it has none.
    int sourceOf(const SlotSource &other) const;

    // Reads a slot, once; false with the reason when it cannot be read.
    bool load(int source, QString *error);
    bool isLoaded(int source) const { return m_slots.at(source).loaded; }
    const QByteArray &bytes(int source) const { return m_slots.at(source).bytes; }
    // As loaded, and with its ink box and empty glyphs as they are now.
    SlotReport report(int source) const;
    // The glyphs the file has: those before its end.
    int present(int source) const { return m_slots.at(source).report.present(); }

    QByteArray glyph(int source, int index) const;
    // Only glyphs the file has can change: a file is never made longer.
    bool canEdit(int source, int index) const;
    void setGlyph(int source, int index, const QByteArray &bits);
    void setSlotBytes(int source, const QByteArray &bytes);

    // A text from the glyphs of a slot as held, edits included, as
    // readGlyphLine() reads it from the file.
    bool glyphLine(int source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error);

    bool isModified() const;
    // Whether any glyph differs from what the files held when opened (an
    // edit undone, or saved back, does not count).
    bool changedSinceOpened() const;
    // Writes every file with changed glyphs; false with the file and the
    // reason at the first that cannot be written (those before it are saved).
    bool save(QString *error);

private:
    struct Slot
    {
        bool loaded = false;
        bool modified = false; // since opened or saved
        bool touched = false;  // since opened
        QByteArray bytes;
        QByteArray openedHash; // of the bytes as first read
        SlotReport report;
    };
    bool saveFile(const QString &path, QString *error);

    Kind m_kind = Kind::None;
    QString m_path;
    QVector<SlotSource> m_sources;
    QVector<Slot> m_slots;
};

#endif // FONTDOCUMENT_H
