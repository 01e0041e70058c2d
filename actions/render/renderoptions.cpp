/*
 * Holds the limits and words of the render options in one place, so that each caller refuses the
 * same values with the same text. The checks keep no state and return the advice itself, an empty
 * string meaning the value passed.
 */
#include "actions/render/renderoptions.h"

#include "actions/glyphs/charactermap.h"

#include <QVector>

namespace RenderOptions {

QString sizeProblem(int pixels)
{
    return pixels < 1 || pixels > 1000 ? QStringLiteral("give the size in pixels, 1 to 1000") : QString();
}

QString shiftProblem(int dx, int dy)
{
    return dx < -999 || dx > 999 || dy < -999 || dy > 999
            ? QStringLiteral("give the move in whole pixels, -999 to 999 each")
            : QString();
}

QString boldProblem(int pixels)
{
    return pixels < 0 || pixels > 8 ? QStringLiteral("give the emboldening in whole pixels, 0 to 8") : QString();
}

QString thresholdProblem(int threshold)
{
    // 0 is refused although RenderSettings::threshold uses it for monochrome: that is had by not
    // giving a threshold.
    return threshold < 1 || threshold > 255 ? QStringLiteral("use a whole number from 1 to 255") : QString();
}

QString jobsProblem(int jobs)
{
    return jobs < 1 || jobs > 64 ? QStringLiteral("use a whole number from 1 to 64") : QString();
}

bool hintingNamed(const QString &word, RenderSettings::Hinting *hinting)
{
    if (word == QLatin1String("native"))
        *hinting = RenderSettings::Hinting::Native;
    else if (word == QLatin1String("auto"))
        *hinting = RenderSettings::Hinting::Auto;
    else if (word == QLatin1String("none"))
        *hinting = RenderSettings::Hinting::None;
    else
        return false;
    // Reached only on an exact, lower-case match; for any other word `hinting` keeps what it held.
    return true;
}

QString hintingRule()
{
    return QStringLiteral("use native, auto or none");
}

QString hintingWord(RenderSettings::Hinting hinting)
{
    switch (hinting) {
    case RenderSettings::Hinting::Auto:
        return QStringLiteral("auto");
    case RenderSettings::Hinting::None:
        return QStringLiteral("none");
    case RenderSettings::Hinting::Native:
        break;
    }
    return QStringLiteral("native");
}

QString upperCodesProblem(const QString &codec)
{
    // Only whether the decoding succeeds matters here, so the characters are dropped and the
    // reason is passed on.
    QVector<char32_t> upper;
    QString unusable;
    return upperCodeCharacters(codec, &upper, &unusable) ? QString() : unusable;
}

} // namespace RenderOptions
