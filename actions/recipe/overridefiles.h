#ifndef OVERRIDEFILES_H
#define OVERRIDEFILES_H

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

struct FontGroup;
struct Recipe;

// The files beside a recipe that keep what was mended by hand, per slot, so
// that the next make keeps it too: the glyphs kept as drawn, as a BDF font
// of those glyphs alone, and the rules that draw some characters another
// way, as TOML.

// <recipe folder>/overrides/c16.bdf for "c16.DZK".
QString pixelOverridePath(const Recipe &recipe, const QString &fontName);
// <recipe folder>/overrides/c16.toml for "c16.DZK".
QString ruleOverridePath(const Recipe &recipe, const QString &fontName);

// Keeps `glyphs` (glyph index -> the cell's bytes) of slot `slot` of `group`
// as drawn, merged into its BDF file: a glyph already there is replaced,
// the others stay. Written whole or not at all; false with the reason.
bool savePixelOverrides(const Recipe &recipe, const FontGroup &group, int slot, const QMap<int, QByteArray> &glyphs,
                        QString *error);
// Adds a rule to slot `slot` of `group`: `characters` drawn from `fonts` at
// `pixels` (0: fitted to the cell) and moved by `shift`. Written whole or
// not at all; false with the reason.
bool saveOverrideRule(const Recipe &recipe, const FontGroup &group, int slot, const QString &characters,
                      const QStringList &fonts, int pixels, const QPoint &shift, QString *error);

#endif // OVERRIDEFILES_H
