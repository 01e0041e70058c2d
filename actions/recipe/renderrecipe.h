#ifndef RENDERRECIPE_H
#define RENDERRECIPE_H

#include <QByteArray>
#include <QString>

struct RenderRequest;

// The recipe that makes what `request` renders, for a recipe in the folder
// `folder`: its fonts (files given relative to that folder), the slots it
// draws, each slot with fonts or settings of its own in a table of its own,
// and both groups' font files and images in the request's output folder.
// Read back with readRecipe(), it draws the same bytes.
QByteArray renderRecipe(const RenderRequest &request, const QString &folder);

// Writes renderRecipe() to `path` through the checked, whole-or-nothing
// replacement; a font of the request is never written over. False with
// the reason.
bool saveRenderRecipe(const RenderRequest &request, const QString &path, QString *error);

#endif // RENDERRECIPE_H
