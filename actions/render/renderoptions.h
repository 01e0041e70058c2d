#ifndef RENDEROPTIONS_H
#define RENDEROPTIONS_H

#include "actions/render/rendersettings.h"

#include <QString>

// The values render's options take, checked alike wherever they are given:
// on the command line and in a recipe. Each check returns what to give
// instead, in words ("give the size in pixels, 1 to 1000"), or empty when
// the value is fine.
namespace RenderOptions {

QString sizeProblem(int pixels);
QString shiftProblem(int dx, int dy); // each whole pixels, -999 to 999
QString boldProblem(int pixels);
QString thresholdProblem(int threshold);
QString jobsProblem(int jobs);
// "native", "auto" or "none"; false for any other word.
bool hintingNamed(const QString &word, RenderSettings::Hinting *hinting);
QString hintingRule();
// The word hintingNamed() reads as `hinting`.
QString hintingWord(RenderSettings::Hinting hinting);
// Empty when `codec` is a single-byte codec that codes 0x80-0xFF can stand for.
QString upperCodesProblem(const QString &codec);

} // namespace RenderOptions

#endif // RENDEROPTIONS_H
