/*
 * Finds the characters used in a recipe's text files that its font files cannot show.
 * readTextCharacters() boils the files down to distinct characters with the place each was first
 * met, and missingCharacters() looks each one up in the glyph layout of every slot and reads its
 * bitmap from that slot's font file. The second step judges by the bytes on disk, so the font
 * files must be written before it runs.
 */
#include "actions/recipe/textcheck.h"

#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"
#include "actions/recipe/recipe.h"
#include "model/fontslots.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <memory>
#include <vector>

namespace {

// The line of the first byte of `bytes` that is not UTF-8, or 0 when
// every one is.
int firstNonUtf8Line(const QByteArray &bytes)
{
    int line = 1;
    for (int i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes.at(i));
        if (c == '\n')
            ++line;
        int follow = 0;
        char32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            value = c & 0x07;
        } else {
            // A continuation byte with no lead, C0 and C1 (overlong forms only), and F5 and up
            // (past U+10FFFF).
            return line;
        }
        for (int k = 1; k <= follow; ++k) {
            // The size is tested first, so a sequence cut off by the end of the file is refused
            // without reading past it.
            if (i + k >= bytes.size() || (uchar(bytes.at(i + k)) & 0xC0) != 0x80)
                return line;
            // Each continuation byte adds six bits: E9 BE 98 goes 0x9, 0x27E, 0x9F98.
            value = (value << 6) | (uchar(bytes.at(i + k)) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
        const char32_t least[] = { 0, 0x80, 0x800, 0x10000 };
        // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach, and is refused
        // here.
        if (value < least[follow] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return line;
        i += follow + 1;
    }
    return 0;
}

QString relative(const QString &path, const QString &folder)
{
    const QString name = QDir(folder).relativeFilePath(path);
    return name.startsWith(QLatin1String("../")) ? path : name;
}

} // namespace

bool readTextCharacters(const QStringList &files, QVector<TextCharacter> *characters, QString *error)
{
    characters->clear();
    // Shared by all the files, so a character found in two is listed for the earlier one only.
    QSet<char32_t> seen;
    QStringList problems;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            problems << fileError(path, file.errorString());
            // Go on to the next file, so that one call reports every bad one.
            continue;
        }
        const QByteArray bytes = file.readAll();
        // Checked before decoding, since fromUtf8() replaces bad bytes without saying where they
        // were.
        if (const int line = firstNonUtf8Line(bytes)) {
            problems << QStringLiteral("%1:%2: not UTF-8; save the file as UTF-8").arg(path).arg(line);
            continue;
        }
        // UCS-4 keeps a character above U+FFFF whole instead of as two surrogates.
        const auto text = QString::fromUtf8(bytes).toUcs4();
        int line = 1;
        for (uint character : text) {
            if (character == '\n')
                ++line;
            // Newlines are dropped here too, so they have to be counted before this test.
            if (character < 0x20 || character == 0x7F || character == 0xFEFF || QChar::isSpace(character)
                || seen.contains(character))
                continue;
            seen.insert(character);
            *characters << TextCharacter { character, path, line };
        }
    }
    *error = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}

QStringList missingCharacters(const Recipe &recipe, const QVector<TextCharacter> &characters)
{
    // Each slot's font file, opened once when a character is looked up in
    // it, and only the glyphs looked up read.
    std::vector<std::unique_ptr<QFile>> files(size_t(recipe.slotRecipes.size()));
    const auto glyphBits = [&](int i, qint64 offset, int length) {
        const SlotRecipe &slot = recipe.slotRecipes.at(i);
        std::unique_ptr<QFile> &file = files[size_t(i)];
        // A file that failed to open stays in its place, closed, and is not tried again for the
        // next character.
        if (!file) {
            file = std::make_unique<QFile>(QDir(recipe.outputFolder(*slot.choice.group)).filePath(slot.fontName()));
            file->open(QIODevice::ReadOnly);
        }
        return file->isOpen() && file->seek(offset) ? file->read(length) : QByteArray();
    };
    QStringList missing;
    for (const TextCharacter &used : characters) {
        GlyphKey key;
        key.character = used.character;
        QStringList blank;
        bool served = false;
        for (int i = 0; i < recipe.slotRecipes.size(); ++i) {
            const SlotRecipe &slot = recipe.slotRecipes.at(i);
            const GlyphLayout &layout = glyphLayout(*slot.choice.group, slot.choice.slot);
            const int index = glyphIndex(layout, key);
            if (index < 0)
                continue;
            served = true;
            // Code slots' files start at code 0, Chinese slots' at their first glyph.
            const int fileGlyph = layout.charset == GlyphLayout::Codes ? layout.first() + index : index;
            const QByteArray bits = glyphBits(i, layout.glyphOffset(fileGlyph), layout.bytesPerGlyph());
            // No bytes count as blank too (0 == 0), so an unopened font file or a glyph past its
            // end is reported.
            if (bits.count('\0') == bits.size())
                blank << slot.fontName();
        }
        const QString where
                = QStringLiteral("%1:%2: %3 (U+%4)")
                          .arg(relative(used.file, recipe.folder))
                          .arg(used.line)
                          .arg(QString::fromUcs4(&used.character, 1))
                          .arg(QString::number(uint(used.character), 16).rightJustified(4, QLatin1Char('0')).toUpper());
        // Slots without the character are no fault as long as another has it; a blank in one slot
        // is reported even if others have ink.
        if (!served)
            missing << where + QStringLiteral(": outside GB2312 and the code slots");
        else if (!blank.isEmpty())
            missing << where
                            + QStringLiteral(": blank in %1 (in no font, or drawn blank)")
                                      .arg(blank.join(QStringLiteral(", ")));
    }
    return missing;
}
