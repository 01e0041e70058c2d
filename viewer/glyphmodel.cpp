#include "glyphmodel.h"

#include "charactermap.h"
#include "fileprobe.h"

#include <QFile>
#include <QRect>
#include <QSize>

#include <algorithm>

GlyphModel::GlyphModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool GlyphModel::setSlot(const SlotSource &source, QString *error)
{
    SlotReport report;
    if (!measureSlot(source, &report, error))
        return false;
    const GlyphLayout &layout = source.layout();
    QByteArray bytes(layout.glyphs() * layout.bytesPerGlyph(), '\0');
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(source.offset) || file.read(bytes.data(), bytes.size()) < 0) {
        *error = fileError(source.path, file.errorString());
        return false;
    }
    inspectBytes(bytes, &report);
    beginResetModel();
    m_report = report;
    m_bytes = bytes;
    endResetModel();
    return true;
}

int GlyphModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_report.source.group ? 0 : m_report.glyphs;
}

QVariant GlyphModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const GlyphLayout &layout = m_report.source.layout();
    const int size = layout.bytesPerGlyph();
    switch (role) {
    case Qt::DisplayRole:
        return glyphLabel(layout, index.row());
    case Qt::ToolTipRole: {
        const qint64 offset = m_report.source.offset + qint64(index.row()) * size;
        QString tip = tr("%1\nglyph %2, offset 0x%3 in %4")
                              .arg(glyphLabel(layout, index.row()))
                              .arg(index.row())
                              .arg(offset, 0, 16)
                              .arg(m_report.source.path);
        if (index.row() >= m_report.present())
            tip += tr("\nmissing: the file ends at 0x%1").arg(m_report.fileSize, 0, 16);
        return tip;
    }
    case BitsRole:
        return m_bytes.mid(index.row() * size, size);
    case CellSizeRole:
        return QSize(layout.width, layout.height);
    case InkBoxRole:
        return m_report.hasInk ? QRect(QPoint(m_report.left, m_report.top), QPoint(m_report.right, m_report.bottom))
                               : QRect();
    case MissingRole:
        return index.row() >= m_report.present();
    case EmptyRole: {
        if (index.row() >= m_report.present())
            return false; // not there at all, which is not the same as empty
        const char *bits = m_bytes.constData() + qint64(index.row()) * size;
        return std::all_of(bits, bits + size, [](char byte) { return byte == 0; });
    }
    default:
        return QVariant();
    }
}
