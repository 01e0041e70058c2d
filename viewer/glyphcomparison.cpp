#include "viewer/glyphcomparison.h"

#include "actions/files/fileprobe.h"
#include "actions/glyphs/glyphdiff.h"
#include "actions/glyphs/glyphedit.h"
#include "actions/glyphs/glyphfinder.h"
#include "actions/images/fontfiles.h"

#include <QFileInfo>

#include <algorithm>

bool GlyphComparison::compare(FontDocument &document, const QString &path, QString *error)
{
    // A file whose name does not say what it is is taken as the same group
    // or slot as the one open; one whose name does is what its name says.
    FontDocument other;
    PathProblem problem = PathProblem::None;
    // An image is compared with the image of its group in a folder that
    // holds one (a build's output folder), else with the folder's font files.
    const QString image = document.kind() == FontDocument::Kind::Image && QFileInfo(path).isDir()
            ? fileIn(path, QLatin1String(document.sources().first().group->imageName))
            : QString();
    const FileProbe imageThere = image.isEmpty() ? FileProbe() : probeFile(image);
    if (imageThere.kind == FileKind::Other) {
        // A pipe or a folder under the image's name: never opened, and never
        // passed over for the font files as if no image were there.
        *error = tr("%1 is not a regular file (it is a folder, pipe, device or socket), so there is no image in "
                    "%2 to compare with: choose a folder that holds %3 as a file, or the image itself with "
                    "File → Compare with….")
                         .arg(image, path, QFileInfo(image).fileName());
        return false;
    }
    if (imageThere.kind == FileKind::Unreachable) {
        *error = tr("%1 cannot be read: %2").arg(image, imageThere.reason);
        return false;
    }
    if (imageThere.kind == FileKind::Regular) {
        if (!other.open(image, QLatin1String(document.sources().first().group->name), QString(), error))
            return false;
    } else if (!other.open(path, QString(), QString(), error, &problem)) {
        if (problem != PathProblem::NeedsSlot && problem != PathProblem::NeedsGroupOrSlot)
            return false;
        QString group, slot;
        if (document.kind() == FontDocument::Kind::Image)
            group = QLatin1String(document.sources().first().group->name);
        else if (document.kind() == FontDocument::Kind::FontFile)
            slot = document.sources().first().fontName();
        if (!other.open(path, group, slot, error))
            return false;
    }
    DocumentDiff diff;
    if (!diffDocuments(document, other, &diff, error))
        return false;
    // Only slots of the same font file are compared: with none, nothing is.
    if (diff.compared == 0) {
        *error = nothingInCommon(document.path(), path);
        return false;
    }
    m_compared = other;
    m_comparing = true;
    m_counterparts.clear();
    m_differing = QVector<QSet<int>>(document.sources().size());
    for (const SlotSource &source : document.sources())
        m_counterparts << m_compared.sourceOf(source);
    for (const GlyphDifference &difference : qAsConst(diff.glyphs))
        m_differing[difference.sourceA].insert(difference.index);
    return true;
}

void GlyphComparison::clear()
{
    m_compared = FontDocument();
    m_comparing = false;
    m_counterparts.clear();
    m_differing.clear();
}

int GlyphComparison::counterpart(int source) const
{
    return m_comparing && source >= 0 && source < m_counterparts.size() ? m_counterparts.at(source) : -1;
}

QSet<int> GlyphComparison::differing(int source) const
{
    return m_comparing && source >= 0 && source < m_differing.size() ? m_differing.at(source) : QSet<int>();
}

int GlyphComparison::differingIn(int source) const
{
    return counterpart(source) < 0 ? -1 : m_differing.at(source).size();
}

int GlyphComparison::count() const
{
    int count = 0;
    for (const QSet<int> &differing : m_differing)
        count += differing.size();
    return count;
}

// The count follows every edit, undo and redo.
QString GlyphComparison::text() const
{
    if (!m_comparing)
        return QString();
    const int count = this->count();
    const QString path = m_compared.path();
    return count == 0    ? tr("No glyph differs from %1").arg(path)
            : count == 1 ? tr("1 glyph differs from %1").arg(path)
                         : tr("%1 glyphs differ from %2").arg(count).arg(path);
}

bool GlyphComparison::comparedGlyph(int source, int index, QByteArray *bits) const
{
    const int other = counterpart(source);
    if (other < 0 || !m_compared.isLoaded(other))
        return false;
    *bits = m_compared.glyph(other, index);
    return true;
}

bool GlyphComparison::next(const GlyphPlace &from, bool forward, GlyphPlace *place, int *number, int *count) const
{
    // Gathered afresh each time: the sets follow every edit, and even a
    // slot whose every glyph differs is a few thousand places.
    QVector<GlyphPlace> places;
    for (int source = 0; source < m_differing.size(); ++source) {
        QVector<int> indexes(m_differing.at(source).begin(), m_differing.at(source).end());
        std::sort(indexes.begin(), indexes.end());
        for (int index : qAsConst(indexes))
            places << GlyphPlace { source, index };
    }
    if (places.isEmpty())
        return false;
    *place = stepPlace(places, from, forward);
    if (number)
        *number = int(places.indexOf(*place)) + 1;
    if (count)
        *count = places.size();
    return true;
}

bool GlyphComparison::glyphChanged(const FontDocument &document, int source, int index)
{
    const int other = counterpart(source);
    if (other < 0)
        return false;
    const bool here = index < document.present(source), there = index < m_compared.present(other);
    if (here != there || (here && m_compared.glyph(other, index) != document.glyph(source, index)))
        m_differing[source].insert(index);
    else
        m_differing[source].remove(index);
    return true;
}

bool GlyphComparison::slotChanged(const FontDocument &document, int source)
{
    const int other = counterpart(source);
    if (other < 0)
        return false;
    QSet<int> differing;
    for (int index : differingGlyphs(document.sources().at(source).layout(), document.bytes(source),
                                     document.present(source), m_compared.bytes(other), m_compared.present(other)))
        differing.insert(index);
    m_differing[source] = differing;
    return true;
}
