#ifndef GLYPHSOURCES_H
#define GLYPHSOURCES_H

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// Where one glyph of a font file came from. Small and compared as a whole,
// so that a slot's thousands of glyphs keep as a few runs of equal sources.
struct GlyphSource
{
    enum Kind : quint8 {
        Empty,    // no character stands at its position
        Drawn,    // drawn by `font`
        Lacking,  // no font has the character
        Blank,    // every font that has it draws it without ink
        Override, // set after drawing: see `override`
    };
    enum Flag : quint8 {
        Strike = 1,    // from a bitmap strike, else an outline
        Smaller = 2,   // drawn smaller than its font's size, so that its ink fits
        Clipped = 4,   // some of its ink fell outside the cell
        Slid = 8,      // moved inside the cell because its box did not fit where it stands
        Extra = 16,    // a Chinese slot's position that only GBK gives a character
        Made = 32,     // a box-drawing character whose lines the tool drew to the cell's edges
        Matched = 64,  // drawn at the size that gives it the main font's ink for its kind
        Reduced = 128, // an outline without instructions, drawn four times larger and reduced
    };
    // Why a font before the one that drew it did not, two bits a font.
    enum Passed : quint8 {
        NotTried = 0,
        Lacks = 1,
        DrawsBlank = 2,
        Fails = 3, // has it, but FreeType could not load or draw it
    };
    static constexpr int mostFonts = 16; // fonts whose Passed fit in `passed`

    quint8 kind = Empty;
    quint8 flags = 0;
    qint8 bold = 0;    // pixels its strokes were made thicker by
    qint16 font = -1;  // into GlyphSources::fonts; -1: none
    qint16 pixels = 0; // the size it was drawn at
    quint32 passed = 0;
    qint32 override = -1; // into GlyphSources::overrides, for an Override

    bool has(Flag flag) const { return flags & flag; }
    Passed passedBy(int font) const;
    void setPassed(int font, Passed why);
    // Whether a font before it had the character but drew it blank or failed.
    bool fellBack() const;
    // Whether a check by eye is worth it: drawn smaller, clipped, blank,
    // taken from a later font because an earlier drew it blank or failed,
    // lacking, or overridden.
    bool flagged() const;

    bool operator==(const GlyphSource &other) const
    {
        return kind == other.kind && flags == other.flags && bold == other.bold && font == other.font
                && pixels == other.pixels && passed == other.passed && override == other.override;
    }
    bool operator!=(const GlyphSource &other) const { return !(*this == other); }
};

// A font a slot was drawn from.
struct SourceFont
{
    QString family; // as the font names itself
    QString file;   // "wqy-microhei.ttc:0", or the file's name alone for a single face
    QString path;   // the file FreeType opened
    int face = 0;
    QString sha256; // where known (a make's manifest records it)

    bool operator==(const SourceFont &other) const
    {
        return family == other.family && file == other.file && path == other.path && face == other.face
                && sha256 == other.sha256;
    }
};

// Where every glyph of one font file came from, as runs of consecutive
// glyphs of an equal source, with the fonts they name and the overrides'
// sources ("typeloom.toml:12", "overrides/c16.bdf:40"). Appended to glyph
// by glyph while a slot is drawn; a glyph's source is found by halving.
class GlyphSources
{
public:
    struct Run
    {
        int first = 0;
        int count = 0;
        GlyphSource source;
        bool operator==(const Run &other) const
        {
            return first == other.first && count == other.count && source == other.source;
        }
    };

    QString slot;    // the font file's name: "c16.DZK"
    QString hinting; // "native", "auto" or "none", as the outlines were drawn
    QVector<SourceFont> fonts;
    QStringList overrides;

    void append(const GlyphSource &source)
    {
        if (!m_runs.isEmpty() && m_runs.last().source == source)
            ++m_runs.last().count;
        else
            m_runs.append(Run { glyphs(), 1, source });
    }
    int glyphs() const { return m_runs.isEmpty() ? 0 : m_runs.last().first + m_runs.last().count; }
    // The source of glyph `index`: an Empty one past the end.
    GlyphSource at(int index) const;
    const QVector<Run> &runs() const { return m_runs; }
    bool isEmpty() const { return m_runs.isEmpty(); }

    // Sets the source of glyph `index` (an override, applied after drawing).
    void set(int index, const GlyphSource &source);
    // The number of `source` among the overrides, added when new.
    int addOverride(const QString &source);
    // Marks glyph `index` as set by the override at `source`: drawn pixels
    // (`pixels`), or drawn as a rule says, keeping the font and size it
    // has been given.
    void setOverride(int index, const QString &source, bool pixels);

    // The glyphs flagged for a check by eye, in order.
    QVector<int> flagged() const;

    // Glyph `index`'s source as JSON, its fonts and override named.
    QJsonObject glyphJson(int index) const;

    QJsonObject toJson() const;
    // False with what is wrong.
    static bool fromJson(const QJsonObject &object, GlyphSources *sources, QString *error);

    bool operator==(const GlyphSources &other) const
    {
        return slot == other.slot && hinting == other.hinting && fonts == other.fonts && overrides == other.overrides
                && m_runs == other.m_runs;
    }

private:
    QVector<Run> m_runs;
};

#endif // GLYPHSOURCES_H
