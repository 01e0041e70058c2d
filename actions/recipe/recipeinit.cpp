/*
 * Composes the text of a first recipe from the fonts found on the machine and writes it to a path
 * where nothing stands yet. Two font families, one for English and one for Chinese, make the
 * default chain. A scan of a folder of bitmap fonts then adds a table for each slot that some font
 * there can fill at its exact size. What could not be found goes back as messages in a list, not
 * as a failure, so a caller should read that list even after success.
 */
#include "actions/recipe/recipeinit.h"

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "model/fontslots.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The characters a bitmap font must hold to stand for a slot: a code
// slot's printable ASCII, a Chinese slot's first level of ideographs.
QVector<char32_t> slotCharacters(const GlyphLayout &layout)
{
    QVector<char32_t> characters;
    if (layout.charset == GlyphLayout::Codes) {
        // 94 characters, 0x21 to 0x7E: space is not asked for, so a font without one still
        // qualifies.
        for (char32_t c = 0x21; c <= 0x7E; ++c)
            characters << c;
        return characters;
    }
    // Indices count 94 cells a row from lead byte 0xA1, so rows 0xB0 to 0xD7 are 15 * 94 = 1410 up
    // to, but not including, 55 * 94 = 5170.
    for (int index = (0xB0 - 0xA1) * 94; index < (0xD8 - 0xA1) * 94; ++index) {
        const char32_t c = glyphCodePoint(layout, index);
        // A cell without a character gives 0. Kept in the list, it would be looked up in each font
        // like a real character and could rule out fonts that are complete.
        if (c)
            characters << c;
    }
    return characters;
}

// For each slot, an installed bitmap font (PCF, BDF or OpenType bitmap
// under `folder`) with a strike as tall as the slot's cell that holds every
// character the slot needs (see slotCharacters), none wider than the cell:
// the first by path, as the renderer opens it. Keyed by the slot's name
// ("e16"); slots without one are left out.
QMap<QString, QString> bitmapFontsFor(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder,
                    { QStringLiteral("*.pcf"), QStringLiteral("*.pcf.gz"), QStringLiteral("*.bdf"),
                      QStringLiteral("*.bdf.gz"), QStringLiteral("*.otb") },
                    QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order. Sorting makes the choice repeatable, since the
    // first file that fits a slot keeps it.
    std::sort(files.begin(), files.end());
    QMap<QString, QString> chosen;
    for (const QString &file : qAsConst(files)) {
        // Opened anew for each file. A file that does not open is passed over and its error
        // dropped, so one bad font does not end the scan. The face below comes from this chain and
        // is used only while the chain lives.
        FontChain chain;
        QString error;
        if (!chain.open({ file }, &error))
            continue;
        FT_Face face = chain.fonts().front().face;
        for (const FontGroup *group : fontGroups()) {
            for (int i = 0; i < group->slotCount; ++i) {
                const FontSlot &slot = group->slot(i);
                const QString name = QFileInfo(slot.fontName()).completeBaseName();
                // An earlier path has this slot already. Besides keeping that choice, this spares
                // loading thousands of glyphs again for a Chinese slot.
                if (chosen.contains(name))
                    continue;
                // A strike as tall as the cell, whose glyphs are all there
                // and each as wide as the cell at most (a BDF font's strike
                // does not always say its width).
                const QVector<char32_t> characters = slotCharacters(slot.layout);
                bool holds = false;
                // A face without strikes skips this loop and fits no slot. Where several strikes
                // have the right height, each is tried until one holds all the characters.
                for (int k = 0; k < face->num_fixed_sizes && !holds; ++k) {
                    if (face->available_sizes[k].height != slot.layout.height || FT_Select_Size(face, k) != 0)
                        continue;
                    // The index is tested first because FT_Load_Char succeeds for an absent
                    // character too, loading the font's missing glyph. Advances are in 1/64 pixel:
                    // in a cell 8 wide, up to 512 passes. The glyphs loaded are those of the
                    // strike selected just above, so the selection must come first.
                    holds = std::all_of(characters.begin(), characters.end(), [&](char32_t c) {
                        return FT_Get_Char_Index(face, FT_ULong(c)) != 0
                                && FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT) == 0
                                && face->glyph->advance.x <= FT_Pos(slot.layout.width) * 64;
                    });
                }
                if (holds)
                    chosen.insert(name, file);
            }
        }
    }
    return chosen;
}

// The preferred family where it is installed, else the first that writes
// `language`; empty when none does.
QString fontFor(const QString &language, const QString &preferred)
{
    const QStringList families = installedFamilies(language);
    // The preferred family counts only if it is in the list for this language. On an empty list
    // value(0) gives an empty string, which callers test for.
    return families.contains(preferred) ? preferred : families.value(0);
}

} // namespace

// Returns a usable text even when fonts are lacking, with one message in `missing` for each
// language that has none. Only the fonts line and the slot tables are live settings; the rest is
// written as TOML comments for the user to enable.
QByteArray starterRecipe(QStringList *missing, const QString &bitmapFolder)
{
    // Messages from an earlier call must not mix with this one's.
    missing->clear();
    const QString latin = fontFor(QStringLiteral("en"), QStringLiteral("DejaVu Sans Mono"));
    const QString chinese = fontFor(QStringLiteral("zh-cn"), QStringLiteral("WenQuanYi Micro Hei"));
    QStringList fonts;
    for (const QString &font : { latin, chinese }) {
        if (!font.isEmpty() && !fonts.contains(font))
            fonts << QLatin1Char('"') + font + QLatin1Char('"');
    }
    if (latin.isEmpty())
        *missing << QStringLiteral("no installed font writes English: name a font file in fonts = [...]");
    if (chinese.isEmpty())
        *missing << QStringLiteral("no installed font writes Chinese: the Chinese slots stay empty unless fonts = "
                                   "[...] names one (Debian: fonts-wqy-microhei)");
    QString text = QStringLiteral("# What typeloom-cli make draws and builds (typeloom-cli make --help).\n"
                                  "# Paths are taken from this file's folder; a font that is no file here is\n"
                                  "# an installed font's name.\n"
                                  "\n"
                                  "# The fonts of every slot: each character from the first that has it.\n");
    // With no family found the line is written commented out, as an example to fill in.
    text += fonts.isEmpty() ? QStringLiteral("# fonts = [\"font.ttf\"]\n")
                            : QStringLiteral("fonts = [%1]\n").arg(fonts.join(QStringLiteral(", ")));
    text += QStringLiteral("\n"
                           "# The base images (T2M.bin and B3M.bin), and the folder of each group's\n"
                           "# font files and image. These are the defaults:\n"
                           "# base = \"basefile\"\n"
                           "# output = { small = \"small\", large = \"large\" }\n"
                           "\n"
                           "# The slots drawn: small, large, or some such as \"c16,e16\" (default: all).\n"
                           "# slots = \"small,large\"\n"
                           "\n"
                           "# How glyphs are drawn, for every slot or in a slot's table below:\n"
                           "# hinting = \"native\"      # the font's own; auto or none\n"
                           "# bitmaps = true          # false: outlines even where a font has a strike\n"
                           "# threshold = 128         # draw grey, ink from this coverage (1-255)\n"
                           "# upper-codes = \"latin1\"  # what codes 0x80-0xFF of e48 and e72 stand for\n"
                           "\n"
                           "# Settings of some slots, named as render --slots names them; each slot\n"
                           "# in one table at most:\n"
                           "# [slot.\"e16,e24,e32\"]\n"
                           "# fonts = [\"terminus-normal.otb\"]\n"
                           "# [slot.c16]\n"
                           "# size = 15               # pixels\n"
                           "# shift = [0, -1]         # whole pixels right and down\n"
                           "# bold = 1                # strokes this many pixels thicker\n"
                           "\n"
                           "# Text files whose characters the images must hold:\n"
                           "# texts = [\"firmware/strings.po\"]\n");
    // The tables must come last: in TOML a key after a table header belongs to that table, so a
    // top-level setting added below them would be read as a slot's. The map yields them in order
    // of slot name, c16 before e16.
    const QMap<QString, QString> bitmaps = bitmapFontsFor(bitmapFolder);
    for (auto slot = bitmaps.cbegin(); slot != bitmaps.cend(); ++slot) {
        // The three values go in with one arg call, so a % sequence within a font's path is not
        // taken for a placeholder. %3 carries its own leading comma, leaving a list of one font
        // when the default chain is empty.
        text += QStringLiteral("\n"
                               "# A bitmap font installed here with a strike of %1's size: its glyphs\n"
                               "# as drawn for that size, the fonts above for what it lacks. Remove\n"
                               "# this table to draw %1 from the fonts above alone.\n"
                               "[slot.%1]\n"
                               "fonts = [\"%2\"%3]\n")
                        .arg(slot.key(), slot.value(),
                             fonts.isEmpty() ? QString() : QStringLiteral(", ") + fonts.join(QStringLiteral(", ")));
    }
    return text.toUtf8();
}

bool writeStarterRecipe(const QString &path, QStringList *missing, QString *error, const QString &bitmapFolder)
{
    // Anything already at the path stops the call before `missing` is touched, so the list then
    // still holds what the caller had in it.
    if (fileKind(path) != FileKind::Missing) {
        *error = QStringLiteral("%1 is there already; edit it, or name another file").arg(path);
        return false;
    }
    const QByteArray text = starterRecipe(missing, bitmapFolder);
    WriteSet writes;
    const int target = writes.addTarget(path, { QFileInfo(path).fileName(), -1 });
    // The target is checked before it is opened, so a refusal here comes before any output.
    if (!writes.check()) {
        *error = writes.problem();
        return false;
    }
    ReplacingFile out(writes.target(target));
    // The steps run in this order and stop at the first failure: commit is reached only once the
    // whole text was accepted, a short write counting as a failure.
    if (!out.open() || out.device().write(text) != text.size() || !out.commit()) {
        *error = writeFailure(path, out.errorString());
        return false;
    }
    return true;
}
