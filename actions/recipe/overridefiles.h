#ifndef OVERRIDEFILES_H
#define OVERRIDEFILES_H

#include "model/fontslots.h"

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

struct Recipe;

// Writing a slot's override files, for the viewer's saves: hand-drawn
// glyphs into <overrides>/c16.bdf, rules into <overrides>/c16.toml. Every
// write goes through the write facility, whole or not at all.

// The override files of slot `fontName` ("c16.DZK") of a recipe.
QString pixelOverridePath(const Recipe &recipe, const QString &fontName); // <overrides>/c16.bdf
QString ruleOverridePath(const Recipe &recipe, const QString &fontName);  // <overrides>/c16.toml

// Adds (or replaces, by index) glyphs to the slot's pixel overrides:
// `glyphs` maps glyph index to the cell's bytes. Creates the folder and
// file when missing; keeps the glyphs already there that are not replaced.
// False with the reason.
bool savePixelOverrides(const Recipe &recipe, const FontGroup &group, int slot, const QMap<int, QByteArray> &glyphs,
                        QString *error);

// Adds a rule for `characters` (replacing a rule of the file with exactly
// those characters) to the slot's rule file: `fonts` (a chain; empty: the
// slot's own), `pixels` (0: the size fitted), `shift`. The rules already
// there are written again in their order (comments are not kept). False
// with the reason.
bool saveOverrideRule(const Recipe &recipe, const FontGroup &group, int slot, const QString &characters,
                      const QStringList &fonts, int pixels, const QPoint &shift, QString *error);

#endif // OVERRIDEFILES_H
