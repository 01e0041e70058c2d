#ifndef DIFFERINGGLYPHFILTER_H
#define DIFFERINGGLYPHFILTER_H

#include <QSortFilterProxyModel>

// The glyphs of a GlyphModel, or only those that differ from the glyphs
// compared with (GlyphModel::DiffersRole). Which glyphs differ is taken
// when the filter is switched and when refilter() is called, not at every
// edit: a glyph mended to match stays in sight while it is worked on.
class DifferingGlyphFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DifferingGlyphFilter(QObject *parent = nullptr);

    void setOnlyDiffering(bool only);
    bool onlyDiffering() const { return m_onlyDiffering; }
    // Takes again which glyphs differ.
    void refilter();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_onlyDiffering = false;
};

#endif // DIFFERINGGLYPHFILTER_H
