/*
 * Writes changes made by hand to a slot into the two files kept beside the recipe, a BDF font of
 * glyphs and a TOML list of rules. Both savers take the same course: check the request, read what
 * the file already holds, merge, build the whole text in memory and hand it to writeWhole, so a
 * refusal before that leaves the file as it was. They check through parseRuleCharacters,
 * readPixelOverrides and resolveOverrides, and the text written here has to stay readable to
 * those. The slot's settings come from slotOf as a copy, which the savers strip and refill without
 * touching the recipe.
 */
#include "actions/recipe/overridefiles.h"

#include "actions/export/bdfwriter.h"
#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/slotglyphs.h"
#include "actions/recipe/manifest.h"
#include "actions/recipe/overrides.h"
#include "actions/recipe/recipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The slot as the recipe draws it; with the default settings where the
// recipe does not draw it.
SlotRecipe slotOf(const Recipe &recipe, const FontGroup &group, int slot)
{
    // Groups are compared by address, so `group` must be the very object the recipe's choices
    // point to, not an equal copy.
    for (const SlotRecipe &each : recipe.slotRecipes) {
        if (each.choice.group == &group && each.choice.slot == slot)
            return each;
    }
    SlotRecipe none;
    none.choice = SlotChoice { &group, slot };
    return none;
}

// Writes `bytes` to `path` through the write facility, making its folder
// first; the recipe is never written.
bool writeWhole(const Recipe &recipe, const QString &path, const QByteArray &bytes, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return false;
    }
    WriteSet writes;
    writes.addInput(QFileInfo(recipe.file).absoluteFilePath());
    const int target = writes.addTarget(path, { QFileInfo(path).fileName(), -1 });
    if (!writes.check()) {
        *error = writes.problem();
        return false;
    }
    ReplacingFile out(writes.target(target));
    // commit() is reached only when the file opened and took all the bytes; a short write counts
    // as a failure.
    if (!out.open() || out.device().write(bytes) != bytes.size() || !out.commit()) {
        *error = writeFailure(path, out.errorString());
        return false;
    }
    return true;
}

// The row the slot's letters stand on, as export finds it, from the slot's
// font file where the recipe has drawn it.
int ascentOf(const Recipe &recipe, const FontGroup &group, int slot)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    SlotSource source;
    source.group = &group;
    source.slot = slot;
    source.path = QDir(recipe.outputFolder(group)).filePath(group.slot(slot).fontName());
    source.fontFile = true;
    QFile file(source.path);
    QByteArray bytes;
    // A file that does not open is no error here: `bytes` stays empty, is filled up with zeros
    // below, and the baseline is worked out from a blank slot.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A code slot's file starts at code 0, while its glyphs are counted from first(). With first()
    // at 32 and 16 bytes a glyph, 512 bytes are skipped; the minimum below keeps the cut inside a
    // shorter file.
    const qint64 before = layout.charset == GlyphLayout::Codes ? layout.first() * layout.bytesPerGlyph() : 0;
    bytes = bytes.mid(int(std::min<qint64>(before, bytes.size())));
    // Counted before the zeros are added, so that it tells the glyphs the file really holds from
    // the filling.
    const int present = int(bytes.size() / layout.bytesPerGlyph());
    bytes.append(QByteArray(std::max(0, int(layout.glyphOffset(layout.glyphs()) - bytes.size())), '\0'));
    return bdfAscent(SlotGlyphs(source, bytes, present));
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// A TOML basic string.
QByteArray tomlString(const QString &text)
{
    QByteArray out = "\"";
    for (const char32_t c : text.toUcs4()) {
        if (c == '"' || c == '\\')
            out += '\\' + QByteArray(1, char(c));
        else if (c < 0x20 || c == 0x7F)
            out += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
        else
            out += QString::fromUcs4(&c, 1).toUtf8();
    }
    return out + '"';
}

// For "A" with one font, size 14 and a shift of (0, -1) the line is "A" = { font = "a.ttf", size =
// 14, shift = [0, -1] }. Several fonts become an array in the order given. What is not set stays
// out of the line, and applyOverrides then keeps the slot's own setting for it.
QByteArray ruleLine(const QString &characters, const QStringList &fonts, std::optional<int> size,
                    std::optional<QPoint> shift, std::optional<int> bold)
{
    QByteArrayList options;
    if (fonts.size() == 1) {
        options << "font = " + tomlString(fonts.first());
    } else if (!fonts.isEmpty()) {
        QByteArrayList names;
        for (const QString &font : fonts)
            names << tomlString(font);
        options << "font = [" + names.join(", ") + "]";
    }
    if (size)
        options << "size = " + number(*size);
    if (shift)
        options << "shift = [" + number(shift->x()) + ", " + number(shift->y()) + "]";
    if (bold)
        options << "bold = " + number(*bold);
    return tomlString(characters) + " = { " + options.join(", ") + " }\n";
}

} // namespace

QString pixelOverridePath(const Recipe &recipe, const QString &fontName)
{
    return QDir(recipe.overridesFolder).filePath(overrideBaseName(fontName) + QStringLiteral(".bdf"));
}

QString ruleOverridePath(const Recipe &recipe, const QString &fontName)
{
    return QDir(recipe.overridesFolder).filePath(overrideBaseName(fontName) + QStringLiteral(".toml"));
}

// Reads the glyphs of the existing file into cells, lays the new ones over them by index and
// writes the whole font anew. Comments and properties added to the file by hand are therefore not
// kept.
bool savePixelOverrides(const Recipe &recipe, const FontGroup &group, int slot, const QMap<int, QByteArray> &glyphs,
                        QString *error)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    const QString fontName = group.slot(slot).fontName();
    const QString path = pixelOverridePath(recipe, fontName);
    for (auto glyph = glyphs.cbegin(); glyph != glyphs.cend(); ++glyph) {
        // inkBox() and ink() get a bare pointer without a length further down, so the size of each
        // cell has to be right from here on.
        if (glyph.key() < 0 || glyph.key() >= layout.glyphs() || glyph.value().size() != layout.bytesPerGlyph()) {
            *error = QStringLiteral("%1: glyph %2 is not one of %3's %4-byte glyphs")
                             .arg(path)
                             .arg(glyph.key())
                             .arg(fontName)
                             .arg(layout.bytesPerGlyph());
            return false;
        }
    }

    // The glyphs there, read back into the cell as make places them.
    SlotRecipe current = slotOf(recipe, group, slot);
    // The recipe's own rules and glyphs are put aside, so that the problems found below are those
    // of this file alone. The settings stay: upperCodes decides which character a glyph stands
    // for.
    current.rules.clear();
    current.pixels = PixelOverrides();
    QMap<int, QByteArray> all;
    int ascent = 0;
    if (fileKind(path) != FileKind::Missing) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = fileError(path, file.errorString());
            return false;
        }
        QStringList problems;
        // Must be set: resolveOverrides takes an empty path for "no hand-drawn glyphs" and would
        // return nothing, and the glyphs already in the file would then be missing from the new
        // one.
        current.pixels.path = path;
        current.pixels.file = recordedPath(path, recipe.folder);
        if (!readPixelOverrides(file.readAll(), path, &current.pixels, &problems)) {
            *error = problems.join(QLatin1Char('\n'));
            return false;
        }
        // A glyph with a problem is not among the resolved pixels. Going on would silently drop it
        // from the rewritten file, so any problem ends the save.
        const SlotOverrides there = resolveOverrides(current);
        if (!there.problems.isEmpty()) {
            *error = there.problems.join(QLatin1Char('\n'));
            return false;
        }
        for (const SlotOverrides::Pixels &pixels : there.pixels)
            all.insert(pixels.index, pixels.bits);
        // An existing file keeps its baseline; a new one takes that of the drawn slot. Each BBX
        // below is written relative to it, so the cells read back the same either way.
        ascent = current.pixels.ascent;
    } else {
        ascent = ascentOf(recipe, group, slot);
    }
    for (auto glyph = glyphs.cbegin(); glyph != glyphs.cend(); ++glyph)
        all.insert(glyph.key(), glyph.value());

    // As export writes a BDF font, each glyph under its character, or
    // under ENCODING -1 and its code where it stands for none.
    const int width = layout.width, height = layout.height;
    const QByteArray base = overrideBaseName(fontName).toLatin1();
    // The baseline is given twice. For a cell 16 high with an ascent of 14 the bounding box has y
    // = -2, and readPixelOverrides gets 16 + -2 = 14 from it should FONT_ASCENT be taken out.
    QByteArray text = "STARTFONT 2.1\n"
                      "COMMENT Glyphs of "
            + fontName.toLatin1()
            + " drawn by hand: typeloom-cli make puts each over the glyph it draws.\n"
              "COMMENT A glyph that stands for no character is ENCODING -1 and its code: "
            + (layout.charset == GlyphLayout::Gb2312 ? QByteArray("45217 for B0A1") : QByteArray("128 for 0x80"))
            + ".\nFONT -Typeloom-" + base + "-Medium-R-Normal--" + number(height) + "-" + number(height * 10)
            + "-72-72-C-" + number(width * 10) + "-ISO10646-1\nSIZE " + number(height) + " 72 72\nFONTBOUNDINGBOX "
            + number(width) + " " + number(height) + " 0 " + number(ascent - height)
            + "\nSTARTPROPERTIES 2\nFONT_ASCENT " + number(ascent) + "\nFONT_DESCENT " + number(height - ascent)
            + "\nENDPROPERTIES\nCHARS " + number(all.size()) + "\n";
    // Has to use the same upperCodes as resolveOverrides, or a glyph would be read back at another
    // index than it was written from.
    const SlotCharacters characters(layout, current.settings.upperCodes);
    // SWIDTH is in thousandths of the size, rounded to the nearest: 8 wide and 12 high gives (8000
    // + 6) / 12 = 667, where plain division would give 666.
    const QByteArray widths = "SWIDTH " + number((width * 1000 + height / 2) / height) + " 0\nDWIDTH " + number(width)
            + " 0\n";
    for (auto glyph = all.cbegin(); glyph != all.cend(); ++glyph) {
        const int index = glyph.key();
        const char *bits = glyph.value().constData();
        const char32_t character = characters.at(index);
        QByteArray name, encoding;
        if (character) {
            // U+0041 becomes "uni0041" with ENCODING 65, U+1F600 becomes "u1F600" with ENCODING
            // 128512.
            const QByteArray hex = QByteArray::number(uint(character), 16).toUpper();
            name = character > 0xFFFF ? "u" + hex : "uni" + hex.rightJustified(4, '0');
            encoding = number(int(character));
        } else {
            // The inverse of codeIndex: in GB2312 the bytes B0 and A1 make 45217; in a code slot
            // whose first() is 32, index 96 makes 128.
            const int code = layout.charset == GlyphLayout::Gb2312
                    ? GlyphLayout::gb2312Area(index) << 8 | GlyphLayout::gb2312Position(index)
                    : index + layout.first();
            name = layout.charset == GlyphLayout::Gb2312
                    ? "code " + QByteArray::number(code, 16).toUpper()
                    : "code 0x" + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
            encoding = "-1 " + number(code);
        }
        // The box is cut to the ink and placed from the baseline. With an ascent of 14 and ink in
        // rows 3 to 13 it is 11 high at y = 14 - 1 - 13 = 0, and resolveOverrides puts it back at
        // row 14 - (0 + 11) = 3. A glyph without ink is written at x and y 0.
        const GlyphInkBox box = layout.inkBox(bits);
        const int boxWidth = box.right - box.left + 1, boxHeight = box.bottom - box.top + 1;
        text += "STARTCHAR " + name + "\nENCODING " + encoding + "\n" + widths + "BBX " + number(boxWidth) + " "
                + number(boxHeight) + " " + number(box.isEmpty() ? 0 : box.left) + " "
                + number(box.isEmpty() ? 0 : ascent - 1 - box.bottom) + "\nBITMAP\n";
        for (int y = box.top; y <= box.bottom; ++y) {
            // Rows start at the box's left edge, the leftmost pixel in the highest bit, and are
            // filled up to whole bytes. A box 10 wide takes two bytes, and its pixel 9 is bit 0x40
            // of the second.
            QByteArray row((boxWidth + 7) / 8, '\0');
            for (int x = 0; x < boxWidth; ++x) {
                if (layout.ink(bits, box.left + x, y))
                    row[x / 8] = char(uchar(row.at(x / 8)) | (0x80 >> (x % 8)));
            }
            text += row.toHex().toUpper() + '\n';
        }
        text += "ENDCHAR\n";
    }
    text += "ENDFONT\n";
    return writeWhole(recipe, path, text, error);
}

// Tries the new rule on the slot by itself, then reads the rules already in the file and writes
// them all again with the new one in its place. `characters` is the key: a rule with the same key
// is replaced.
bool saveOverrideRule(const Recipe &recipe, const FontGroup &group, int slot, const QString &characters,
                      const QStringList &fonts, int pixels, const QPoint &shift, QString *error)
{
    const QString fontName = group.slot(slot).fontName();
    const QString path = ruleOverridePath(recipe, fontName);
    OverrideRule rule;
    QString problem;
    if (!parseRuleCharacters(characters, &rule, &problem)) {
        *error = QStringLiteral("\"%1\": %2").arg(characters, problem);
        return false;
    }
    // A size of 0 or less and a shift of (0, 0) count as not given, so such a rule would change
    // nothing.
    if (fonts.isEmpty() && pixels <= 0 && shift.isNull()) {
        *error = QStringLiteral("\"%1\": a rule needs a font, a size or a shift").arg(characters);
        return false;
    }
    // The characters are the slot's.
    SlotRecipe current = slotOf(recipe, group, slot);
    current.pixels = PixelOverrides();
    rule.file = recordedPath(path, recipe.folder);
    current.rules = { rule };
    const SlotOverrides matched = resolveOverrides(current);
    if (!matched.problems.isEmpty()) {
        // Named by glyph alone: the rule is not written yet.
        QStringList problems;
        // resolveOverrides begins each problem of a rule with its source and ": "; the 2 is for
        // that colon and space.
        for (const QString &line : matched.problems)
            problems << line.mid(rule.source().size() + 2);
        *error = problems.join(QLatin1Char('\n'));
        return false;
    }

    // A file whose rules cannot be read ends the save, so that it is not overwritten with the new
    // rule alone.
    QVector<OverrideRule> there;
    if (!readOverrideRules(recipe, path, &there, error))
        return false;
    // Font files inside the recipe's folder are written relative to it.
    QStringList written;
    for (const QString &font : fonts) {
        const QString file = font.section(QLatin1Char(':'), 0, 0);
        // Shortened only when the part before the first colon is the absolute path of an existing
        // file; what follows that part is put back as it was. Other entries are written as given.
        written << (QDir::isAbsolutePath(file) && QFileInfo(file).isFile()
                            ? recordedPath(file, recipe.folder) + font.mid(file.size())
                            : font);
    }
    QByteArray text = "# Rules for " + fontName.toLatin1()
            + ", written by Typeloom: comments are not kept when it writes this file again.\n";
    bool replaced = false;
    // The new rule takes the place of the first one with its key, and further ones with that key
    // are dropped. Position matters: where two rules reach the same glyph, applyOverrides lets the
    // later one win.
    for (const OverrideRule &old : qAsConst(there)) {
        // Keys are compared as written, so "A" and "U+0041" are two rules, though both reach the
        // same glyph. The old rule's bold goes with it, since none is passed for the new one.
        if (old.characters == characters) {
            if (!replaced)
                text += ruleLine(characters, written, pixels > 0 ? std::optional<int>(pixels) : std::nullopt,
                                 shift.isNull() ? std::nullopt : std::optional<QPoint>(shift), std::nullopt);
            replaced = true;
            continue;
        }
        // Uses the fonts as the file had them, so that saving one rule does not reword the others.
        text += ruleLine(old.characters, old.fontsAsWritten, old.size, old.shift, old.bold);
    }
    if (!replaced)
        text += ruleLine(characters, written, pixels > 0 ? std::optional<int>(pixels) : std::nullopt,
                         shift.isNull() ? std::nullopt : std::optional<QPoint>(shift), std::nullopt);
    return writeWhole(recipe, path, text, error);
}
