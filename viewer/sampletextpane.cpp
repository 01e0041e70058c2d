/*
 * Draws one typed line of text in the fonts of an open document and shows the result as one
 * picture in a scroll area. New text, a new zoom and a new shown slot lead to redraw(), which
 * reads the document afresh and leaves the names of the drawn lines behind for lines(). It gathers
 * glyph lines first, reports the fonts that failed in a single message, and then sizes and paints.
 */
#include "viewer/sampletextpane.h"

#include "actions/glyphs/charactermap.h"
#include "actions/pictures/textpicture.h"
#include "viewer/editabledocument.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

SampleTextPane::SampleTextPane(EditableDocument *document, QWidget *parent)
    : QWidget(parent),
      m_document(document),
      m_text(new QLineEdit(tr("字库 Typeloom 0123"))),
      m_picture(new QLabel),
      m_area(new QScrollArea)
{
    m_picture->setObjectName(QStringLiteral("samplePicture"));
    m_area->setObjectName(QStringLiteral("sampleArea"));
    m_area->setWidget(m_picture);
    // redraw() resizes the label to each picture, so the area must leave its size alone; a line
    // wider than the pane then scrolls.
    m_area->setWidgetResizable(false);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Sample text"), m_text);
    layout->addRow(m_area);
    connect(m_text, &QLineEdit::textChanged, this, &SampleTextPane::redraw);
}

void SampleTextPane::setZoom(int zoom)
{
    m_zoom = zoom;
    redraw();
}

void SampleTextPane::setShownSlot(int source)
{
    m_shown = source;
    redraw();
}

void SampleTextPane::redraw()
{
    QVector<GlyphLine> lines;
    const QVector<GlyphKey> keys = glyphKeys(m_text->text());
    QStringList errors;
    const FontDocument &document = qAsConst(*m_document).document();
    const QVector<SlotSource> &sources = document.sources();
    // The device's line of the slot shown and its pair, when the document
    // holds both; else the slot shown alone.
    if (m_shown >= 0 && m_shown < sources.size()) {
        const SlotSource &shown = sources.at(m_shown);
        const int paired = pairedSlot(*shown.group, shown.slot);
        SlotSource partner = shown;
        partner.slot = paired;
        const int other = paired < 0 ? -1 : document.sourceOf(partner);
        const bool chineseShown = shown.layout().charset == GlyphLayout::Gb2312;
        // Either slot of the pair can be the one shown, while pairLine() takes the Chinese line
        // first. With the Gb2312 slot 2 shown and its pair at 0, the lines go in as read; with 0
        // shown, they are swapped.
        const int chinese = chineseShown ? m_shown : other, codes = chineseShown ? other : m_shown;
        GlyphLine first, second;
        QString error;
        if (!m_document->glyphLine(m_shown, keys, &first, &error))
            errors << error;
        else if (other < 0)
            lines << first;
        else if (!m_document->glyphLine(other, keys, &second, &error))
            errors << error;
        else
            lines << pairLine(chinese == m_shown ? first : second, codes == m_shown ? first : second, keys);
    }
    for (int source = 0; source < sources.size(); ++source) {
        GlyphLine line;
        QString error;
        if (m_document->glyphLine(source, keys, &line, &error))
            lines << line;
        else
            errors << error;
    }
    // A font that cannot be read is left out of the sample, and named.
    if (!errors.isEmpty())
        emit message(tr("Sample text without: %1").arg(errors.join(tr("; "))));
    m_lines.clear();
    for (const GlyphLine &line : qAsConst(lines))
        m_lines << line.name();
    // Past this point shapes.first() needs at least one line, so an empty sample ends here.
    if (lines.isEmpty() || keys.isEmpty()) {
        m_picture->clear();
        return;
    }
    // At the grid's zoom, within what one picture may hold.
    QVector<LineShape> shapes;
    for (const GlyphLine &line : qAsConst(lines))
        shapes << lineShape(line);
    int scale = qMax(1, m_zoom / 2);
    // Zoom 12 starts at scale 6, and zoom 1 at 1, since 1/2 gives 0. Scale 1 is taken whatever its
    // size, which ends the loop.
    for (;; --scale) {
        const QSize size = textPictureSize(shapes, scale, true);
        if (scale == 1 || (size.width() <= 8192 && size.height() <= 8192))
            break;
    }
    const QImage picture = textPicture(lines, scale, true);
    m_picture->setPixmap(QPixmap::fromImage(picture));
    m_picture->resize(picture.size());
    // Tall enough for the first line whole, with room for the scroll bar.
    m_area->setMinimumHeight(firstLineHeight(shapes.first(), scale, true) + 2 * m_area->frameWidth()
                             + m_area->horizontalScrollBar()->sizeHint().height());
}
