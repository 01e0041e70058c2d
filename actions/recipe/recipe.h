#ifndef RECIPE_H
#define RECIPE_H

#include "actions/recipe/overrides.h"
#include "actions/render/rendersettings.h"
#include "actions/render/slotfonts.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One slot as a recipe draws it: its chain of fonts and its own settings
// (its size, shift and bold under its font file's name).
struct SlotRecipe
{
    SlotChoice choice;
    QStringList fonts;
    RenderSettings settings;
    // Its overrides: the recipe's rules, then its rule file's, in the order
    // written; then its pixel file.
    QVector<OverrideRule> rules;
    PixelOverrides pixels;

    QString fontName() const { return choice.group->slot(choice.slot).fontName(); }
};

// A whole render and build written down, as typeloom.toml gives it. Every
// path is absolute, taken relative to the recipe's folder. A recipe is
// data: reading one runs nothing.
struct Recipe
{
    QString file;      // the recipe as it was named
    QString folder;    // the folder it is in
    QStringList fonts; // the default chain: font files (absolute) and installed fonts' names
    // The base images: a folder (found as build finds them), or per group a
    // file, in the order of fontGroups() (small, large); empty where not named.
    QString baseFolder;
    QString baseFiles[2];
    QString outputs[2];              // per group: the folder of its font files and its image
    QVector<SlotRecipe> slotRecipes; // the slots drawn, small group first, each in table order
    QStringList texts;               // text files whose characters the images must hold
    int jobs = 0;                    // slots drawn at once; 0: one per core
    QString overridesFolder;         // the slots' override files: overrides/ beside the recipe

    // The base image and folder of a group.
    QString baseImage(const FontGroup &group) const;
    QString outputFolder(const FontGroup &group) const;
    // The path of the manifest beside the recipe (typeloom.lock).
    QString manifestPath() const;
};

// Reads the recipe at `path`, and the override files of the slots it draws.
// False with what is wrong, one problem a line,
// each as "<path>:<line>:<column>: <key>: <what to do>" (a syntax error
// without the key), suggesting the nearest known key for an unknown one;
// an override BDF's as "<path>:<line>: glyph <g>: <what>".
bool readRecipe(const QString &path, Recipe *recipe, QString *error);

// Reads the rule file at `path` (an override file of a slot of `recipe`):
// its rules in the order written. False with what is wrong, one problem a
// line; a missing file has no rules.
bool readOverrideRules(const Recipe &recipe, const QString &path, QVector<OverrideRule> *rules, QString *error);

// The known key nearest to `key` among `known`, when close enough to be a
// typing error; else empty.
QString nearestKey(const QString &key, const QStringList &known);

// The recipe's name when none is given.
inline QString defaultRecipeName()
{
    return QStringLiteral("typeloom.toml");
}
// The manifest's name for the recipe at `recipe`: its name with .lock for
// its extension (typeloom.lock), so that two recipes in one folder each
// have their own.
QString manifestName(const QString &recipe);

// FreeType's version, "2.12.1", as the library in use says.
QString freeTypeVersion();

#endif // RECIPE_H
