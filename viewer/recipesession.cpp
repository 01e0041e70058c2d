/*
 * Lets the viewer edit an image through the recipe that makes it: fixes go into override files
 * beside the recipe's other inputs, and the images are then made again. open() reads the recipe,
 * runs the make and stamps the override files. changedOnDiskText() compares those stamps with the
 * disk, so it belongs before save(), which renews the stamp of each file it writes. The static
 * functions work without a session, to tell whether a path is a recipe or was made by one.
 * m_recipe and m_group decide all the paths used.
 */
#include "viewer/recipesession.h"

#include "actions/glyphs/charactermap.h"
#include "actions/recipe/overridefiles.h"
#include "actions/recipe/recipemake.h"
#include "model/fontslots.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A recipe is a few lines of text: a larger file is not read to find out.
constexpr qint64 largestRecipe = 1 << 20;

// Whether the make drew and built everything it was asked to: a character
// of the recipe's texts that the images lack is said, but the images are
// what the recipe makes.
bool madeEverything(const MakeReport &report)
{
    if (report.outcome == MakeReport::Refused)
        return false;
    for (const MadeSlot &slot : report.slotFiles) {
        if (slot.state == MadeSlot::Failed)
            return false;
    }
    for (const MadeImage &image : report.images) {
        // A kept image is an older one left in place, so it counts as a failure here: it lacks
        // what was just saved.
        if (image.state == MadeImage::Failed || image.state == MadeImage::Kept)
            return false;
    }
    return true;
}

// `group` indexes both recipe.outputs and fontGroups(), so the two must stay in the same order;
// recipeMaking() and m_group rely on this too.
QString imageOf(const Recipe &recipe, int group)
{
    return QDir(recipe.outputs[group]).filePath(QLatin1String(fontGroups()[group]->imageName));
}

} // namespace

bool RecipeSession::isRecipe(const QString &path)
{
    const QFileInfo info(path);
    // The suffix alone settles it, even for a missing or faulty file, so that open() can report
    // what is wrong with it.
    if (info.suffix().compare(QLatin1String("toml"), Qt::CaseInsensitive) == 0)
        return true;
    const QString suffix = info.suffix().toLower();
    // The cheap tests come first, so that images, font files and large files are turned away by
    // name or size without being parsed.
    if (!info.isFile() || info.size() == 0 || info.size() > largestRecipe || suffix == QLatin1String("bin")
        || suffix == QLatin1String("dzk"))
        return false;
    Recipe recipe;
    QString error;
    // Parsing is not enough: a file that reads without error but describes no slots is not taken
    // for a recipe.
    return readRecipe(path, &recipe, &error) && !recipe.slotRecipes.isEmpty();
}

// Searches the folder of `path` and the one above it: for /fonts/out/ziku.bin that is /fonts/out,
// then /fonts. The first recipe with a matching output wins. `group` is written only on a match,
// so callers must not read it when the result is empty.
QString RecipeSession::recipeMaking(const QString &path, int *group)
{
    const QString identity = fileIdentity(path);
    if (identity.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QStringList folders { folder };
    const QString above = QFileInfo(folder).absolutePath();
    // The root folder is its own parent; without this test it would be searched twice.
    if (above != folder)
        folders << above;
    for (const QString &place : qAsConst(folders)) {
        const QDir dir(place);
        QStringList names = dir.entryList({ QStringLiteral("*.toml") }, QDir::Files, QDir::Name);
        // The recipe with the default name is tried before the others, which follow in order of
        // name.
        if (names.removeOne(defaultRecipeName()))
            names.prepend(defaultRecipeName());
        for (const QString &name : qAsConst(names)) {
            Recipe recipe;
            QString error;
            // A .toml file that is no recipe, or cannot be read, is passed over without a word; it
            // may belong to something else.
            if (!readRecipe(dir.filePath(name), &recipe, &error))
                continue;
            for (int index = 0; index < 2; ++index) {
                // The output folder itself counts as made, so opening the folder leads to the
                // recipe just as opening its image or one of its font files does.
                QStringList made { recipe.outputs[index], imageOf(recipe, index) };
                for (const SlotRecipe &slot : qAsConst(recipe.slotRecipes)) {
                    if (slot.choice.group == fontGroups()[index])
                        made << QDir(recipe.outputs[index]).filePath(slot.fontName());
                }
                for (const QString &file : qAsConst(made)) {
                    // Files are matched by identity, not by spelling of the path. `identity` is
                    // known not to be empty here, so an output whose identity comes back empty
                    // cannot match.
                    if (fileIdentity(file) == identity) {
                        *group = index;
                        return dir.filePath(name);
                    }
                }
            }
        }
    }
    return QString();
}

QString RecipeSession::madeByText(const QString &path, const QString &recipe)
{
    return tr("%1 is made by %2: a fix saved here is undone by the next make. Open the recipe instead?")
            .arg(QFileInfo(path).fileName(), QFileInfo(recipe).fileName());
}

// Runs the make before showing anything, so the image opened agrees with the recipe. Problems with
// other outputs do not stop it: they are kept in m_makeProblems, and only a refused make or a
// missing image of the chosen group fails.
bool RecipeSession::open(const QString &path, int group, QString *error)
{
    if (!readRecipe(path, &m_recipe, error))
        return false;
    m_group = group;
    const MakeReport report = makeRecipe(m_recipe, false);
    if (report.outcome == MakeReport::Refused) {
        *error = report.problem;
        return false;
    }
    m_makeProblems = problemsOf(report);
    // imagePath() depends on m_recipe and m_group, so both must be set by now. An image left from
    // an earlier make is enough to go on.
    if (!QFileInfo(imagePath()).isFile()) {
        *error = m_makeProblems.isEmpty() ? tr("%1 made no %2.").arg(recipeName(), imageName())
                                          : m_makeProblems.join(QLatin1Char('\n'));
        return false;
    }
    // Only outputs written by this make are named; when there are none, the text says that all was
    // up to date.
    QStringList made;
    for (const MadeSlot &slot : report.slotFiles) {
        if (slot.state == MadeSlot::Drawn)
            made << relative(slot.path);
    }
    for (const MadeImage &image : report.images) {
        if (image.state == MadeImage::Built)
            made << relative(image.path);
    }
    m_madeText = made.isEmpty() ? tr("Its images were already what it makes.")
                                : tr("Made again: %1.").arg(made.join(QStringLiteral(", ")));
    // The override files as they are now, so that a save finds what
    // another program changed in them meanwhile.
    m_stamps.clear();
    // Covers the slots of every group, not just the one shown. Files that do not exist are stamped
    // too, which lets changedOnDiskText() notice one that appears later.
    for (const FontGroup *each : fontGroups()) {
        for (int slot = 0; slot < each->slotCount; ++slot) {
            for (const QString &file : { pixelOverridePath(m_recipe, each->slot(slot).fontName()),
                                         ruleOverridePath(m_recipe, each->slot(slot).fontName()) })
                m_stamps.insert(file, stampFile(file));
        }
    }
    return true;
}

const FontGroup &RecipeSession::fontGroup() const
{
    return *fontGroups()[m_group];
}

QString RecipeSession::imagePath() const
{
    return imageOf(m_recipe, m_group);
}

QString RecipeSession::imageName() const
{
    return relative(imagePath());
}

QString RecipeSession::recipeName() const
{
    return QFileInfo(m_recipe.file).fileName();
}

QString RecipeSession::openedText() const
{
    return tr("Opened %1: %2. %3").arg(recipeName(), imageName(), m_madeText);
}

QString RecipeSession::relative(const QString &path) const
{
    // For a recipe in /fonts, /fonts/out/ziku.bin is shown as out/ziku.bin.
    return QDir(m_recipe.folder).relativeFilePath(path);
}

// Names only the files that save() would write for these changes, so a change on disk to an
// override file that is not about to be written raises no question.
QStringList RecipeSession::overrideFiles(const SlotChanges &changes) const
{
    const QString fontName = fontGroup().slot(changes.slot).fontName();
    QStringList files;
    if (!changes.pixels.isEmpty())
        files << pixelOverridePath(m_recipe, fontName);
    if (!changes.rules.isEmpty())
        files << ruleOverridePath(m_recipe, fontName);
    return files;
}

QString RecipeSession::changedOnDiskText(const QVector<SlotChanges> &changes) const
{
    QStringList changed;
    for (const SlotChanges &slot : changes) {
        for (const QString &file : overrideFiles(slot)) {
            // Missing then and now is unchanged; made meanwhile is changed.
            const FileStamp then = m_stamps.value(file), now = stampFile(file);
            if ((then.exists() || now.exists()) && compareStamps(then, now) != FileChange::Same)
                changed << relative(file);
        }
    }
    if (changed.isEmpty())
        return QString();
    return changed.size() == 1
            ? tr("%1 has been changed on disk since the recipe was opened or last saved here.").arg(changed.first())
            : tr("%1 have been changed on disk since the recipe was opened or last saved here.")
                      .arg(changed.join(QStringLiteral(", ")));
}

// Writes the overrides slot by slot, reads the recipe again and makes the images. `message` is
// filled on success as well as on failure. A failed write returns at once, and files written
// before it stay written. If only the later make fails, the message still says what was kept, as
// the overrides are on disk by then.
bool RecipeSession::save(const QVector<SlotChanges> &changes, QString *message)
{
    const FontGroup &group = fontGroup();
    QStringList said;
    for (const SlotChanges &slot : changes) {
        const QString fontName = group.slot(slot.slot).fontName();
        QStringList parts;
        if (!slot.pixels.isEmpty()) {
            const QString file = pixelOverridePath(m_recipe, fontName);
            if (!savePixelOverrides(m_recipe, group, slot.slot, slot.pixels, message))
                return false;
            // Stamped straight after the write, so that the next changedOnDiskText() does not take
            // the session's own save for another program's change.
            m_stamps.insert(file, stampFile(file));
            parts << (slot.pixels.size() == 1
                              ? tr("1 glyph kept as drawn in %1").arg(relative(file))
                              : tr("%1 glyphs kept as drawn in %2").arg(slot.pixels.size()).arg(relative(file)));
        }
        if (!slot.rules.isEmpty()) {
            const QString file = ruleOverridePath(m_recipe, fontName);
            const GlyphLayout &layout = glyphLayout(group, slot.slot);
            // Each entry pairs a rule with the indices of the glyphs it applies to; the indices
            // are turned into one string of characters, and the rule is saved once for all of
            // them.
            for (const auto &rule : slot.rules) {
                QString characters;
                for (int index : rule.second)
                    characters += glyphCharacter(layout, index);
                if (!saveOverrideRule(m_recipe, group, slot.slot, characters, { rule.first.font }, rule.first.pixels,
                                      rule.first.shift, message))
                    return false;
                m_stamps.insert(file, stampFile(file));
            }
            parts << (slot.rules.size() == 1 ? tr("1 rule in %1").arg(relative(file))
                                             : tr("%1 rules in %2").arg(slot.rules.size()).arg(relative(file)));
        }
        said << tr("%1: %2").arg(QFileInfo(fontName).completeBaseName(), parts.join(QStringLiteral(", ")));
    }
    const QString written = said.isEmpty() ? tr("Nothing to keep") : said.join(QStringLiteral("; "));
    // The override files just written are part of the recipe as make reads
    // it: read it again, so that the make applies them.
    Recipe reread;
    // Read into a separate object, so that m_recipe stays usable when the reading fails.
    QString problem;
    if (!readRecipe(m_recipe.file, &reread, &problem)) {
        *message = tr("%1; but the images were not made again:\n%2").arg(written, problem);
        return false;
    }
    m_recipe = reread;
    const MakeReport report = makeRecipe(m_recipe, false);
    if (!madeEverything(report)) {
        // A refused make gives its reason in `problem`; otherwise the reasons are gathered from
        // the separate slots and images.
        const QString problems = report.outcome == MakeReport::Refused ? report.problem
                                                                       : problemsOf(report).join(QLatin1Char('\n'));
        *message = tr("%1; but the images were not made again:\n%2").arg(written, problems);
        return false;
    }
    *message = tr("%1; images made again").arg(written);
    return true;
}

// Lists more than madeEverything() treats as failure: missing characters and a manifest error
// appear here, but do not by themselves make a save fail.
QStringList RecipeSession::problemsOf(const MakeReport &report) const
{
    QStringList problems;
    for (const MadeSlot &slot : report.slotFiles) {
        if (slot.state == MadeSlot::Failed)
            problems << tr("%1: not written: %2").arg(relative(slot.path), slot.error);
    }
    for (const MadeImage &image : report.images) {
        if (image.state == MadeImage::Failed)
            problems << tr("%1: not built: %2")
                                .arg(relative(image.path),
                                     image.error.isEmpty() ? image.why.join(QStringLiteral("; ")) : image.error);
        else if (image.state == MadeImage::Kept)
            problems << tr("%1: not built, kept as it was: %2")
                                .arg(relative(image.path), image.why.join(QStringLiteral("; ")));
    }
    problems += report.missingCharacters;
    if (!report.manifestError.isEmpty())
        problems << report.manifestError;
    return problems;
}
