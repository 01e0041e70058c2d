#ifndef RECIPESESSION_H
#define RECIPESESSION_H

#include "actions/files/fileprobe.h"
#include "actions/recipe/recipe.h"
#include "viewer/editcommands.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct FontGroup;
struct MakeReport;

// The viewer on a recipe (typeloom.toml): what it makes is opened, and what
// is mended is saved where the next make keeps it, in the recipe's override
// files, never into the images the make would draw again. This holds the
// recipe read, which group's image is shown, and the override files as
// they were when read or saved here; ViewerSession holds the document.
class RecipeSession
{
    Q_DECLARE_TR_FUNCTIONS(RecipeSession)

public:
    // What a save writes for one slot: glyphs kept as drawn (index -> the
    // cell's bytes) and glyphs taken from a font, as rules.
    struct SlotChanges
    {
        int slot = 0; // in its group's table
        QMap<int, QByteArray> pixels;
        QVector<QPair<TakeChoice, QVector<int>>> rules;
    };

    // Whether `path` is a recipe to open as one: a file ending in .toml, or
    // another small file that reads as a recipe (never an image or a font
    // file).
    static bool isRecipe(const QString &path);
    // The recipe beside `path` that makes it, when one does: in its folder
    // or the folder above, typeloom.toml first, then the other *.toml files,
    // one whose outputs name this image, folder of font files or font file.
    // Empty when none does; `group` is the group it is of (0 small, 1 large).
    static QString recipeMaking(const QString &path, int *group);
    // The question for such a path, in the viewer's language.
    static QString madeByText(const QString &path, const QString &recipe);

    // Reads the recipe at `path` and makes its images as typeloom-cli make
    // does (only what changed since the last make is drawn again). False
    // with the reason (the recipe's errors, or why the make could not be
    // done) when the images cannot be shown; what the make could not write
    // while its images are there is in makeProblems().
    bool open(const QString &path, int group, QString *error);
    const Recipe &recipe() const { return m_recipe; }
    int group() const { return m_group; }
    void setGroup(int group) { m_group = group; }
    const FontGroup &fontGroup() const;
    // The image of the group shown, and as named from the recipe's folder
    // ("small/ziku.bin"); the recipe's file name ("typeloom.toml").
    QString imagePath() const;
    QString imageName() const;
    QString recipeName() const;
    // Said once it is open: what the make did ("Opened typeloom.toml:
    // small/ziku.bin. Its images were already what it makes.").
    QString openedText() const;
    // What the make on opening could not do, one problem a line.
    QStringList makeProblems() const { return m_makeProblems; }

    // The override files that `changes` writes that another program changed
    // since the recipe was opened or saved here: the question, or empty.
    QString changedOnDiskText(const QVector<SlotChanges> &changes) const;
    // Writes `changes` into the override files, then makes the images
    // again. False with the reason when a file could not be written or the
    // make failed; else `message` says what was written ("c16: 1 glyph kept
    // as drawn in overrides/c16.bdf, 1 rule in overrides/c16.toml; images
    // made again").
    bool save(const QVector<SlotChanges> &changes, QString *message);

private:
    QStringList overrideFiles(const SlotChanges &changes) const;
    // What a make could not do, as typeloom-cli make says it.
    QStringList problemsOf(const MakeReport &report) const;
    QString relative(const QString &path) const;

    Recipe m_recipe;
    int m_group = 0;
    QString m_madeText;
    QStringList m_makeProblems;
    QHash<QString, FileStamp> m_stamps; // the override files, as read or saved here
};

#endif // RECIPESESSION_H
