/*
 * Passes every row while the switch is off, otherwise the rows whose first column answers true for
 * the differing role.
 */
#include "viewer/differingglyphfilter.h"

#include "viewer/glyphmodel.h"

DifferingGlyphFilter::DifferingGlyphFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // With this on, a dataChanged signal would filter the edited row again.
    setDynamicSortFilter(false);
}

void DifferingGlyphFilter::setOnlyDiffering(bool only)
{
    m_onlyDiffering = only;
    invalidateFilter();
}

void DifferingGlyphFilter::refilter()
{
    invalidateFilter();
}

bool DifferingGlyphFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return !m_onlyDiffering || sourceModel()->index(sourceRow, 0, sourceParent).data(GlyphModel::DiffersRole).toBool();
}
