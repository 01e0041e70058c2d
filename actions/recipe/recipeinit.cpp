#include "actions/recipe/recipeinit.h"

#include "actions/files/fileprobe.h"
#include "actions/files/writeset.h"
#include "actions/render/fontchain.h"

#include <QFileInfo>

namespace {

// The preferred family where it is installed, else the first that writes
// `language`; empty when none does.
QString fontFor(const QString &language, const QString &preferred)
{
    const QStringList families = installedFamilies(language);
    return families.contains(preferred) ? preferred : families.value(0);
}

} // namespace

QByteArray starterRecipe(QStringList *missing)
{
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
    return text.toUtf8();
}

bool writeStarterRecipe(const QString &path, QStringList *missing, QString *error)
{
    if (fileKind(path) != FileKind::Missing) {
        *error = QStringLiteral("%1 is there already; edit it, or name another file").arg(path);
        return false;
    }
    const QByteArray text = starterRecipe(missing);
    WriteSet writes;
    const int target = writes.addTarget(path, { QFileInfo(path).fileName(), -1 });
    if (!writes.check()) {
        *error = writes.problem();
        return false;
    }
    ReplacingFile out(writes.target(target));
    if (!out.open() || out.device().write(text) != text.size() || !out.commit()) {
        *error = writeFailure(path, out.errorString());
        return false;
    }
    return true;
}
