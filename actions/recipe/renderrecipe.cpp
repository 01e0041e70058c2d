/*
 * Turns the settings of a render request into the text of a TOML recipe and saves it so that a
 * later make can repeat the render. renderRecipe() builds the text in memory: the keys for the
 * whole recipe come first, then a table for each chosen slot with fonts or settings of its own.
 * Settings that are off or unset are mostly left out, so a plain request gives a short recipe.
 * Strings pass through quoted(), and paths are first made relative to the recipe's folder where
 * they lie inside it. saveRenderRecipe() renders before it opens the target, and refuses a target
 * that is one of the request's fonts.
 */
#include "actions/recipe/renderrecipe.h"

#include "actions/files/writeset.h"
#include "actions/render/fontrender.h"
#include "actions/render/renderoptions.h"
#include "model/fontslots.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A TOML basic string.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// `path` as the recipe in `folder` names it: relative to the folder where
// it is inside it, else whole.
QString pathIn(const QString &path, const QString &folder)
{
    // With the folder /a/b, /a/b/out becomes "out", while /a/c would be "../c" and so stays /a/c.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString relative = QDir(folder).relativeFilePath(absolute);
    return relative.startsWith(QLatin1String("../")) ? absolute : relative;
}

// A font as the recipe in `folder` names it: a file as pathIn() gives it,
// an installed font's name as it was given.
QString fontIn(const QString &font, const QString &folder)
{
    // A trailing colon and digits pick a face: "x.ttc:1" splits into "x.ttc" and "1". The colon of
    // a Windows drive does not match, since more than digits follows it.
    static const QRegularExpression face(QStringLiteral("^(.*):(\\d+)$"));
    const QRegularExpressionMatch match = face.match(font);
    const QString file = match.hasMatch() ? match.captured(1) : font;
    // Tested without the face suffix, as no file bears that name on disk. A relative path is
    // looked up from the current folder, not the recipe's.
    if (!QFileInfo(file).isFile())
        return font;
    return pathIn(file, folder) + (match.hasMatch() ? QLatin1Char(':') + match.captured(2) : QString());
}

QString fontList(const QStringList &fonts, const QString &folder)
{
    QStringList names;
    for (const QString &font : fonts)
        names << quoted(fontIn(font, folder));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool sameSlot(const SlotChoice &a, const SlotChoice &b)
{
    return a.group == b.group && a.slot == b.slot;
}

} // namespace

QByteArray renderRecipe(const RenderRequest &request, const QString &folder)
{
    const RenderSettings &settings = request.settings;
    QString text = QStringLiteral("# The recipe of a typeloom-cli render command line: typeloom-cli make\n"
                                  "# draws the same font files and builds both images from them.\n");
    if (!request.fonts.isEmpty())
        text += QStringLiteral("fonts = %1\n").arg(fontList(request.fonts, folder));
    QVector<SlotChoice> all;
    QString unknown;
    // Parsed only to learn how many slots there are. The counts alone are compared, so `chosen`
    // must not hold a slot twice.
    parseSlotChoice(QStringLiteral("small,large"), &all, &unknown);
    if (request.chosen.size() != all.size()) {
        QStringList names;
        for (const SlotChoice &choice : request.chosen)
            names << choice.group->slot(choice.slot).fontName().section(QLatin1Char('.'), 0, 0);
        text += QStringLiteral("slots = %1\n").arg(quoted(names.join(QLatin1Char(','))));
    }
    const QString output = quoted(pathIn(request.outputDir, folder));
    // One arg() call fills both %1 places, so both groups go to the same folder.
    text += QStringLiteral("output = { small = %1, large = %1 }\n").arg(output);
    text += QStringLiteral("# base = \"basefile\"\n");
    // "native" asked for by name draws glyphs without instructions as they
    // are, not reduced: the recipe must say so to draw the same.
    if (settings.hinting != RenderSettings::Hinting::Native || (!settings.legible && settings.threshold == 0))
        text += QStringLiteral("hinting = %1\n").arg(quoted(RenderOptions::hintingWord(settings.hinting)));
    if (!settings.bitmaps)
        text += QStringLiteral("bitmaps = false\n");
    if (settings.threshold > 0)
        text += QStringLiteral("threshold = %1\n").arg(settings.threshold);
    if (!settings.upperCodec.isEmpty())
        text += QStringLiteral("upper-codes = %1\n").arg(quoted(settings.upperCodec));
    if (request.workers > 0)
        text += QStringLiteral("jobs = %1\n").arg(request.workers);

    // A table per slot with fonts or settings of its own.
    for (const SlotChoice &choice : request.chosen) {
        // The full name, such as "c16.DZK", is the key into sizes, shifts and bold; the table
        // header drops the extension and reads [slot.c16].
        const QString name = choice.group->slot(choice.slot).fontName();
        QString table;
        for (const SlotFonts &group : request.slotFonts) {
            if (std::any_of(group.chosen.begin(), group.chosen.end(),
                            [&](const SlotChoice &c) { return sameSlot(c, choice); }))
                table += QStringLiteral("fonts = %1\n").arg(fontList(group.fonts, folder));
        }
        // Tests for presence, not value, so a setting given as zero is still written.
        if (settings.sizes.contains(name))
            table += QStringLiteral("size = %1\n").arg(settings.sizes.value(name));
        if (settings.shifts.contains(name))
            table += QStringLiteral("shift = [%1, %2]\n")
                             .arg(settings.shifts.value(name).x())
                             .arg(settings.shifts.value(name).y());
        if (settings.bold.contains(name))
            table += QStringLiteral("bold = %1\n").arg(settings.bold.value(name));
        // These tables must stay last: in TOML, a key after a table header belongs to that table
        // and no longer to the whole recipe.
        if (!table.isEmpty())
            text += QStringLiteral("\n[slot.%1]\n").arg(name.section(QLatin1Char('.'), 0, 0)) + table;
    }
    return text.toUtf8();
}

bool saveRenderRecipe(const RenderRequest &request, const QString &path, QString *error)
{
    // Paths are taken relative to the folder the recipe is saved in, not the current one.
    const QByteArray text = renderRecipe(request, QFileInfo(path).absolutePath());
    WriteSet writes;
    for (const QString &font : request.fonts)
        writes.addInput(font);
    for (const SlotFonts &group : request.slotFonts) {
        for (const QString &font : group.fonts)
            writes.addInput(font);
    }
    // The fonts were added as inputs beforehand, so that check() can tell when the recipe would
    // overwrite one.
    const int target = writes.addTarget(path, { QFileInfo(path).fileName(), -1 });
    if (!writes.check()) {
        *error = writes.refusal(target).kind == WriteRefusal::IsInput
                ? QStringLiteral("%1 is one of the fonts; save the recipe elsewhere").arg(path)
                : writes.problem();
        return false;
    }
    ReplacingFile out(writes.target(target));
    // The order matters: commit() is reached only once every byte is written, so a short write
    // ends in the error branch with nothing committed.
    if (!out.open() || out.device().write(text) != text.size() || !out.commit()) {
        *error = writeFailure(path, out.errorString());
        return false;
    }
    return true;
}
