#ifndef SHOWPICTURE_H
#define SHOWPICTURE_H

#include "cli/show.h"

// show --png: draws the text into a picture and writes it as images are
// written, whole or not at all. Needs a QGuiApplication for the labels.
int showPicture(const GlyphRequest &request, QTextStream &out, QTextStream &err);

#endif // SHOWPICTURE_H
