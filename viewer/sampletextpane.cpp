#include "viewer/sampletextpane.h"

#include "actions/glyphs/charactermap.h"
#include "actions/pictures/textpicture.h"
#include "viewer/editabledocument.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

SampleTextPane::SampleTextPane(EditableDocument *document, QWidget *parent)
    : QWidget(parent),
      m_document(document),
      m_text(new QLineEdit(tr("字库 Typeloom 0123"))),
      m_picture(new QLabel)
{
    auto *area = new QScrollArea;
    area->setWidget(m_picture);
    area->setWidgetResizable(false);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Sample text"), m_text);
    layout->addRow(area);
    connect(m_text, &QLineEdit::textChanged, this, &SampleTextPane::redraw);
}

void SampleTextPane::setZoom(int zoom)
{
    m_zoom = zoom;
    redraw();
}

void SampleTextPane::redraw()
{
    QVector<GlyphLine> lines;
    const QVector<GlyphKey> keys = glyphKeys(m_text->text());
    QStringList errors;
    FontDocument &document = m_document->document();
    for (int source = 0; source < document.sources().size(); ++source) {
        GlyphLine line;
        QString error;
        if (document.glyphLine(source, keys, &line, &error))
            lines << line;
        else
            errors << error;
    }
    // A font that cannot be read is left out of the sample, and named.
    if (!errors.isEmpty())
        emit message(tr("Sample text without: %1").arg(errors.join(QStringLiteral("; "))));
    if (lines.isEmpty() || keys.isEmpty()) {
        m_picture->clear();
        return;
    }
    // At the grid's zoom, within what one picture may hold.
    QVector<SlotSource> sources;
    for (const GlyphLine &line : qAsConst(lines))
        sources << line.source;
    int scale = qMax(1, m_zoom / 2);
    for (;; --scale) {
        const QSize size = textPictureSize(sources, keys.size(), scale, true);
        if (scale == 1 || (size.width() <= 8192 && size.height() <= 8192))
            break;
    }
    const QImage picture = textPicture(lines, scale, true);
    m_picture->setPixmap(QPixmap::fromImage(picture));
    m_picture->resize(picture.size());
}
