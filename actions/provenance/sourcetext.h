#ifndef SOURCETEXT_H
#define SOURCETEXT_H

#include "actions/provenance/glyphsources.h"

#include <QString>

// Where a glyph came from, in words, as explain and the viewer say it:
// "WenQuanYi Micro Hei (wqy-microhei.ttc:0) at 17 px, outline, hinted",
// "DejaVu Sans (DejaVuSans.ttf) at 13 px, outline, hinted (WenQuanYi Micro
// Hei draws it blank)", "pixels from overrides/c48.bdf:40", "lacking (...)".
QString sourceText(const GlyphSources &sources, const GlyphSource &source);

// The whole line of one glyph: "啊 (B0A1) c16: " and its source text.
QString sourceLine(const QString &glyphLabel, const GlyphSources &sources, int index);

// What a flagged glyph is flagged for, in a word or two: "drawn smaller",
// "clipped", "drawn blank", "fallback", "lacking", "overridden".
QString flagText(const GlyphSource &source);

// "c16" for "c16.DZK".
QString slotShortName(const QString &fontName);

#endif // SOURCETEXT_H
