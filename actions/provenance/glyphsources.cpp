/*
 * Keeps, for each glyph of a slot, where its pixels came from, and turns that record into JSON and
 * back. Glyphs with equal sources are held as runs in `m_runs`, which follow one another from
 * glyph 0 without gaps; at() searches them by that order and set() rebuilds them around a changed
 * glyph. Sources refer to `fonts` and `overrides` by index, so those lists must keep their order
 * while runs point into them. The name tables are shared by writing and reading, and fromJson()
 * refuses runs that break the order or point outside the lists.
 */
#include "actions/provenance/glyphsources.h"

#include <QJsonArray>

#include <algorithm>
#include <array>

namespace {

// Indexed by the numeric value of a source's kind, so the order must follow the enum. A name
// changed here can no longer be read from JSON written before.
const std::array<const char *, 5> kindNames { "empty", "drawn", "lacking", "blank", "override" };
// A name's position is its bit: "strike" is bit 0, "smaller" bit 1 (value 2), "reduced" bit 7
// (value 128). Eight names fill the quint8 that readRun() stores them in, so a ninth needs a wider
// field.
const std::array<const char *, 8> flagNames { "strike", "smaller", "clipped", "slid",
                                              "gbk",    "made",    "matched", "reduced" };
// Indexed by the two bits kept per font, so four names cover every value that passedBy() can
// return.
const std::array<const char *, 4> passedNames { "", "lacks", "blank", "fails" };

template<size_t N>
int nameIndex(const std::array<const char *, N> &names, const QString &name)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return int(i);
    }
    return -1;
}

// Fields at their default are left out, and readRun() puts the same defaults back: -1 for no font
// or override, 0 for size and bold.
QJsonObject runJson(const GlyphSources::Run &run)
{
    const GlyphSource &source = run.source;
    QJsonObject object { { QStringLiteral("first"), run.first },
                         { QStringLiteral("count"), run.count },
                         { QStringLiteral("kind"), QLatin1String(kindNames.at(source.kind)) } };
    if (source.font >= 0) {
        object.insert(QStringLiteral("font"), source.font);
        object.insert(QStringLiteral("size"), source.pixels);
    }
    QJsonArray flags;
    for (size_t bit = 0; bit < flagNames.size(); ++bit) {
        if (source.flags & (1u << bit))
            flags << QLatin1String(flagNames.at(bit));
    }
    if (!flags.isEmpty())
        object.insert(QStringLiteral("flags"), flags);
    if (source.bold != 0)
        object.insert(QStringLiteral("bold"), source.bold);
    if (source.passed != 0) {
        // Per font before the one that drew it, why it did not.
        QJsonArray passed;
        // Untried fonts at the end are dropped, but those in between keep their place, since an
        // entry's position in the array is the font's index. With font 0 lacking the glyph and
        // font 1 drawing it blank, two entries are written, "lacks" and "blank".
        int last = GlyphSource::mostFonts - 1;
        while (last > 0 && source.passedBy(last) == GlyphSource::NotTried)
            --last;
        for (int font = 0; font <= last; ++font)
            passed << QLatin1String(passedNames.at(source.passedBy(font)));
        object.insert(QStringLiteral("passed"), passed);
    }
    if (source.override >= 0)
        object.insert(QStringLiteral("override"), source.override);
    return object;
}

// `first` is the glyph at which this run has to start. On failure `*run` may be partly filled, and
// `*error` says why.
bool readRun(const QJsonObject &object, int first, GlyphSources::Run *run, QString *error)
{
    *run = GlyphSources::Run();
    run->first = object.value(QStringLiteral("first")).toInt(-1);
    run->count = object.value(QStringLiteral("count")).toInt(0);
    // Refuses gaps, overlaps and empty runs, which at() could not search correctly. A missing
    // "first" reads as -1 and a missing "count" as 0, so both are refused here too.
    if (run->first != first || run->count < 1) {
        *error = QStringLiteral("the run at glyph %1 does not follow the one before").arg(first);
        return false;
    }
    GlyphSource &source = run->source;
    const int kind = nameIndex(kindNames, object.value(QStringLiteral("kind")).toString());
    if (kind < 0) {
        *error = QStringLiteral("the run at glyph %1 has an unknown kind").arg(first);
        return false;
    }
    source.kind = quint8(kind);
    source.font = qint16(object.value(QStringLiteral("font")).toInt(-1));
    source.pixels = qint16(object.value(QStringLiteral("size")).toInt(0));
    source.bold = qint8(object.value(QStringLiteral("bold")).toInt(0));
    source.override = object.value(QStringLiteral("override")).toInt(-1);
    for (const QJsonValue &flag : object.value(QStringLiteral("flags")).toArray()) {
        const int bit = nameIndex(flagNames, flag.toString());
        // An unknown name fails the whole run, so that no flag is lost silently.
        if (bit < 0) {
            *error = QStringLiteral("the run at glyph %1 has an unknown flag").arg(first);
            return false;
        }
        source.flags = quint8(source.flags | (1u << bit));
    }
    const QJsonArray passed = object.value(QStringLiteral("passed")).toArray();
    // Entries beyond mostFonts have no bits to go into and are ignored.
    for (int font = 0; font < passed.size() && font < GlyphSource::mostFonts; ++font) {
        const int why = nameIndex(passedNames, passed.at(font).toString());
        if (why < 0) {
            *error = QStringLiteral("the run at glyph %1 says something unknown of font %2").arg(first).arg(font);
            return false;
        }
        source.setPassed(font, GlyphSource::Passed(why));
    }
    return true;
}

} // namespace

// Each font has two bits, font 0 the lowest. With `passed` at 9 (binary 1001), font 0 gives 1 and
// font 1 gives 2, "lacks" and "blank" in passedNames.
GlyphSource::Passed GlyphSource::passedBy(int font) const
{
    return font >= 0 && font < mostFonts ? Passed((passed >> (2 * font)) & 3u) : NotTried;
}

void GlyphSource::setPassed(int font, Passed why)
{
    if (font < 0 || font >= mostFonts)
        return;
    // The font's two bits are cleared first; otherwise a new reason would be merged with the old
    // one, 1 and 2 becoming 3.
    passed = (passed & ~(3u << (2 * font))) | (quint32(why) << (2 * font));
}

// True only where a font tried had the character but drew it blank or failed; a font that merely
// lacks it does not count.
bool GlyphSource::fellBack() const
{
    for (int font = 0; font < mostFonts; ++font) {
        const Passed why = passedBy(font);
        if (why == DrawsBlank || why == Fails)
            return true;
    }
    return false;
}

bool GlyphSource::flagged() const
{
    // A position only GBK gives a character is no GB2312 character lacking.
    if ((flags & Extra) && (kind == Lacking || kind == Blank))
        return false;
    // A drawn glyph counts only when an earlier font let it down or when it was made smaller or
    // clipped; the other flags alone do not count.
    return kind == Lacking || kind == Blank || kind == Override || (kind == Drawn && fellBack())
            || (flags & (Smaller | Clipped));
}

GlyphSource GlyphSources::at(int index) const
{
    // Finds the first run that starts after `index`; the one before it is the only run that can
    // hold the glyph. With runs 0 to 4 and 5 to 7, glyph 6 is found in the second, while 8 lies
    // past its end and gives a default source, as a negative index does.
    const auto run = std::upper_bound(m_runs.cbegin(), m_runs.cend(), index,
                                      [](int glyph, const Run &candidate) { return glyph < candidate.first; });
    if (run == m_runs.cbegin() || index >= (run - 1)->first + (run - 1)->count)
        return GlyphSource();
    return (run - 1)->source;
}

void GlyphSources::set(int index, const GlyphSource &source)
{
    // Setting what is already there changes nothing, and a glyph outside the slot is ignored, so
    // the number of glyphs stays as it is.
    if (index < 0 || index >= glyphs() || at(index) == source)
        return;
    // Rebuilt around the glyph: its run split in up to three, and joined to
    // its neighbours where they are equal.
    QVector<Run> runs;
    runs.reserve(m_runs.size() + 2);
    // Appends glyphs to the new list, taking each run's start from the end of the one before.
    // Counts of 0 arise when the glyph is at an edge of its run and are dropped. Changing glyph 4
    // in a run of 10 adds 4, 1 and 5 glyphs, starting at 0, 4 and 5.
    auto add = [&](int count, const GlyphSource &glyph) {
        if (count <= 0)
            return;
        if (!runs.isEmpty() && runs.last().source == glyph)
            runs.last().count += count;
        else
            runs.append(Run { runs.isEmpty() ? 0 : runs.last().first + runs.last().count, count, glyph });
    };
    for (const Run &run : qAsConst(m_runs)) {
        if (index < run.first || index >= run.first + run.count) {
            add(run.count, run.source);
            continue;
        }
        add(index - run.first, run.source);
        add(1, source);
        add(run.first + run.count - index - 1, run.source);
    }
    m_runs = runs;
}

// A source named before gets its old index back. New ones go at the end, so indices already held
// by runs stay valid.
int GlyphSources::addOverride(const QString &source)
{
    const int known = overrides.indexOf(source);
    if (known >= 0)
        return known;
    overrides << source;
    return overrides.size() - 1;
}

void GlyphSources::setOverride(int index, const QString &source, bool pixels)
{
    // With `pixels` the record starts afresh, without font, size or passed fonts; otherwise those
    // stay as they were and only the kind and the override change.
    GlyphSource glyph = pixels ? GlyphSource() : at(index);
    glyph.kind = GlyphSource::Override;
    glyph.override = addOverride(source);
    if (pixels)
        glyph.flags = 0;
    set(index, glyph);
}

// Spreads the runs out into single glyph indices, in ascending order.
QVector<int> GlyphSources::flagged() const
{
    QVector<int> glyphs;
    for (const Run &run : m_runs) {
        if (run.source.flagged()) {
            for (int i = 0; i < run.count; ++i)
                glyphs << run.first + i;
        }
    }
    return glyphs;
}

QJsonObject GlyphSources::glyphJson(int index) const
{
    // Starts from the run's form and then replaces the indices into `fonts` and `overrides` with
    // what they name, so that the object can be read without those lists. The size, flags and bold
    // stay as runJson() wrote them.
    QJsonObject object = runJson(Run { index, 1, at(index) });
    object.remove(QStringLiteral("first"));
    object.remove(QStringLiteral("count"));
    const auto fontJson = [&](int font) {
        // value() gives an empty SourceFont for an index outside the list, so the entry is then
        // written with empty names.
        const SourceFont named = fonts.value(font);
        return QJsonObject { { QStringLiteral("family"), named.family },
                             { QStringLiteral("file"), named.file },
                             { QStringLiteral("sha256"), named.sha256 } };
    };
    const GlyphSource source = at(index);
    if (source.font >= 0)
        object.insert(QStringLiteral("font"), fontJson(source.font));
    if (source.passed != 0) {
        QJsonArray passed;
        // Untried fonts can be skipped even in the middle here, because each entry names its font
        // instead of relying on its position.
        for (int font = 0; font < GlyphSource::mostFonts; ++font) {
            if (source.passedBy(font) == GlyphSource::NotTried)
                continue;
            QJsonObject why = fontJson(font);
            why.insert(QStringLiteral("why"), QLatin1String(passedNames.at(source.passedBy(font))));
            passed << why;
        }
        object.insert(QStringLiteral("passed"), passed);
    }
    if (source.override >= 0)
        object.insert(QStringLiteral("override"), overrides.value(source.override));
    return object;
}

QJsonObject GlyphSources::toJson() const
{
    QJsonArray fontArray;
    for (const SourceFont &font : fonts) {
        QJsonObject object { { QStringLiteral("family"), font.family },
                             { QStringLiteral("file"), font.file },
                             { QStringLiteral("path"), font.path },
                             { QStringLiteral("face"), font.face } };
        if (!font.sha256.isEmpty())
            object.insert(QStringLiteral("sha256"), font.sha256);
        fontArray << object;
    }
    QJsonArray runArray;
    for (const Run &run : m_runs)
        runArray << runJson(run);
    // The total under "glyphs" repeats what the runs add up to, so that fromJson() can tell a list
    // cut short.
    QJsonObject object { { QStringLiteral("slot"), slot },
                         { QStringLiteral("glyphs"), glyphs() },
                         { QStringLiteral("hinting"), hinting },
                         { QStringLiteral("fonts"), fontArray },
                         { QStringLiteral("runs"), runArray } };
    if (!overrides.isEmpty())
        object.insert(QStringLiteral("overrides"), QJsonArray::fromStringList(overrides));
    return object;
}

bool GlyphSources::fromJson(const QJsonObject &object, GlyphSources *sources, QString *error)
{
    // Everything is read into a local object and copied out at the end, so `*sources` is untouched
    // when reading fails.
    GlyphSources read;
    read.slot = object.value(QStringLiteral("slot")).toString();
    read.hinting = object.value(QStringLiteral("hinting")).toString();
    for (const QJsonValue &value : object.value(QStringLiteral("fonts")).toArray()) {
        const QJsonObject font = value.toObject();
        read.fonts << SourceFont { font.value(QStringLiteral("family")).toString(),
                                   font.value(QStringLiteral("file")).toString(),
                                   font.value(QStringLiteral("path")).toString(),
                                   font.value(QStringLiteral("face")).toInt(),
                                   font.value(QStringLiteral("sha256")).toString() };
    }
    for (const QJsonValue &value : object.value(QStringLiteral("overrides")).toArray())
        read.overrides << value.toString();
    for (const QJsonValue &value : object.value(QStringLiteral("runs")).toArray()) {
        Run run;
        // The glyphs read so far give the start that the next run must have.
        if (!readRun(value.toObject(), read.glyphs(), &run, error))
            return false;
        // Possible only because both lists were read before the runs. An index of -1 means none
        // and passes.
        if (run.source.font >= read.fonts.size()
            || (run.source.override >= 0 && run.source.override >= read.overrides.size())) {
            *error = QStringLiteral("the run at glyph %1 names a font or override that is not listed").arg(run.first);
            return false;
        }
        read.m_runs << run;
    }
    // A missing total reads as -1, which no sum of runs equals, so it is refused as well.
    if (read.slot.isEmpty() || read.glyphs() != object.value(QStringLiteral("glyphs")).toInt(-1)) {
        *error = QStringLiteral("the glyphs do not add up");
        return false;
    }
    *sources = read;
    return true;
}
