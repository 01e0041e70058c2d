/*
 * Lets the user pick a font, size and shift for redrawing a set of glyphs, and previews the
 * outcome without changing the document. Edits to the fields restart one timer, and when it fires
 * preview() has the session draw the first glyphs, paints them below the present ones, and says
 * what was found, lacking or cut off. The choice can be filled in from a record, from settings or
 * from the glyphs, and stored again under the slot's font name.
 */
#include "viewer/takeglyphdialog.h"

#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphredraw.h"
#include "viewer/glyphpainter.h"
#include "viewer/viewersession.h"
#include "viewer/viewersettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int shownAtMost = 16; // glyphs in the preview

// Two rows of glyphs, ink black on white, each pixel a square of `scale`.
QImage rowsPicture(const GlyphLayout &layout, const QVector<QByteArray> &top, const QVector<QByteArray> &bottom,
                   int scale)
{
    const int gap = 4;
    // With no glyphs the picture is still one column wide, as a QImage of width 0 is null and
    // cannot be painted on. Three 8×16 glyphs at scale 8 give 3 * (64 + 4) = 204 by 2 * (128 + 4)
    // = 264 pixels.
    const int columns = qMax(1, top.size());
    QImage picture(columns * (layout.width * scale + gap), 2 * (layout.height * scale + gap), QImage::Format_RGB32);
    picture.fill(QColor(235, 235, 235));
    QPainter painter(&picture);
    const QVector<QByteArray> rows[] = { top, bottom };
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < rows[row].size(); ++i) {
            const QPoint corner(i * (layout.width * scale + gap), row * (layout.height * scale + gap));
            painter.fillRect(QRect(corner, QSize(layout.width * scale, layout.height * scale)), Qt::white);
            paintGlyphBits(&painter, layout, rows[row].at(i), corner, scale);
        }
    }
    return picture;
}

} // namespace

TakeGlyphDialog::TakeGlyphDialog(ViewerSession *session, int source, const QVector<int> &indexes, QWidget *parent)
    : QDialog(parent),
      m_session(session),
      m_source(source),
      m_indexes(indexes),
      m_font(new QComboBox),
      m_size(new QSpinBox),
      m_dx(new QSpinBox),
      m_dy(new QSpinBox),
      m_picture(new QLabel),
      m_said(new QLabel),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Cancel))
{
    const FontDocument &document = session->fontDocument();
    const GlyphLayout &layout = document.sources().at(source).layout();
    QStringList names;
    for (int i = 0; i < qMin(3, indexes.size()); ++i)
        names << glyphLabel(layout, indexes.at(i));
    setWindowTitle(tr("Take Glyphs from a Font"));

    m_font->setObjectName(QStringLiteral("font"));
    m_font->setEditable(true);
    // Only what the lookup finds by name: Qt's own list adds a foundry to
    // some ("C059 [UKWN]"), which no lookup finds.
    m_font->addItems(session->fontChoices(source));
    m_font->setMinimumWidth(260);
    m_font->setToolTip(tr("An installed font's name, or a font file (TrueType, OpenType, OpenType bitmap, PCF or "
                          "BDF; file.ttc:N for face N of a collection)."));
    auto *chooseFile = new QPushButton(tr("File…"));
    connect(chooseFile, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
                this, tr("Draw from a font file"), QString(),
                tr("Fonts (*.ttf *.ttc *.otf *.otc *.otb *.pcf *.pcf.gz *.bdf);;All files (*)"));
        if (!path.isEmpty())
            m_font->setEditText(path);
    });
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(chooseFile);

    m_size->setObjectName(QStringLiteral("size"));
    // A spin box shows its special text at its minimum, so 0 must stay the lowest value for it to
    // mean the fitted size. A cell 16 high allows up to 64 px.
    m_size->setRange(0, 4 * layout.height);
    m_size->setSpecialValueText(tr("fitted to the cell"));
    m_size->setSuffix(tr(" px"));
    for (QSpinBox *shift : { m_dx, m_dy }) {
        shift->setRange(-layout.height, layout.height);
        shift->setSuffix(tr(" px"));
    }
    m_dx->setObjectName(QStringLiteral("dx"));
    m_dy->setObjectName(QStringLiteral("dy"));
    auto *shiftRow = new QHBoxLayout;
    shiftRow->addWidget(new QLabel(tr("right")));
    shiftRow->addWidget(m_dx);
    shiftRow->addWidget(new QLabel(tr("down")));
    shiftRow->addWidget(m_dy);
    shiftRow->addStretch(1);

    auto *form = new QFormLayout;
    form->addRow(tr("Font:"), fontRow);
    form->addRow(tr("Size:"), m_size);
    form->addRow(tr("Move by:"), shiftRow);

    m_picture->setObjectName(QStringLiteral("preview"));
    m_said->setObjectName(QStringLiteral("said"));
    m_said->setWordWrap(true);
    // The accept role is what preview() looks for when it turns this button on or off.
    QPushButton *take = m_buttons->addButton(tr("Take"), QDialogButtonBox::AcceptRole);
    take->setObjectName(QStringLiteral("take"));
    take->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(new QLabel(tr("Draw %1%2 of %3 again from a font, as typeloom-cli render draws it. Above: "
                                       "as it is; below: from the font.")
                                            .arg(names.join(QStringLiteral(", ")))
                                            .arg(indexes.size() > names.size()
                                                         ? tr(" and %1 more").arg(indexes.size() - names.size())
                                                         : QString())
                                            .arg(document.sources().at(source).fontName())));
    layoutBox->addLayout(form);
    layoutBox->addWidget(m_picture);
    layoutBox->addWidget(m_said);
    layoutBox->addWidget(m_buttons);

    // start() on a running timer counts the 250 ms anew, so a run of changes leads to one preview
    // after the last of them.
    m_later.setSingleShot(true);
    m_later.setInterval(250);
    connect(&m_later, &QTimer::timeout, this, &TakeGlyphDialog::preview);
    connect(m_font, &QComboBox::editTextChanged, &m_later, QOverload<>::of(&QTimer::start));
    for (QSpinBox *box : { m_size, m_dx, m_dy })
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), &m_later, QOverload<>::of(&QTimer::start));
    // Started here too, since fields left as they are send no signal. A choice set before it fires
    // starts it again, so that choice is the one drawn.
    m_later.start();
}

QString TakeGlyphDialog::fontName() const
{
    return m_font->currentText().trimmed();
}

int TakeGlyphDialog::pixels() const
{
    return m_size->value();
}

QPoint TakeGlyphDialog::shift() const
{
    return QPoint(m_dx->value(), m_dy->value());
}

// Sets the fields through their own setters, so the preview follows by the timer. The spin boxes
// clamp what lies outside their range: 100 px for a cell 16 high becomes 64.
void TakeGlyphDialog::setChoice(const QString &font, int pixels, const QPoint &shift)
{
    m_font->setEditText(font);
    m_size->setValue(pixels);
    m_dx->setValue(shift.x());
    m_dy->setValue(shift.y());
}

namespace {

// One settings group per font name, so slots whose font files share a name share the choice,
// whichever document they are in.
QString choiceKey(const QString &fontName)
{
    return QStringLiteral("takeFromFont/") + fontName;
}

} // namespace

void TakeGlyphDialog::startFromLikeliestChoice()
{
    // The font and size that drew the first glyph, where its render
    // recorded them.
    QString drewIt;
    int pixels = 0;
    // The record gives a font and a size but no shift, so the move starts at 0,0.
    if (!m_indexes.isEmpty() && m_session->fontThatDrewGlyph(m_source, m_indexes.first(), &drewIt, &pixels)) {
        setChoice(drewIt, pixels, QPoint());
        return;
    }
    const QString fontName = m_session->fontDocument().sources().at(m_source).fontName();
    ViewerSettings settings;
    settings.beginGroup(choiceKey(fontName));
    const QString font = settings.value(QStringLiteral("font")).toString();
    // A group not yet written reads back as an empty font name, and the next source is tried.
    if (!font.isEmpty()) {
        setChoice(font, settings.value(QStringLiteral("pixels")).toInt(),
                  settings.value(QStringLiteral("shift")).toPoint());
        return;
    }
    // This way of telling the font gives no size, hence 0; when it tells no font either, the
    // fields stay as they were.
    const QString drew = m_session->fontThatDrew(m_source);
    if (!drew.isEmpty())
        setChoice(drew, 0, QPoint());
}

void TakeGlyphDialog::rememberChoice() const
{
    ViewerSettings settings;
    settings.beginGroup(choiceKey(m_session->fontDocument().sources().at(m_source).fontName()));
    settings.setValue(QStringLiteral("font"), fontName());
    settings.setValue(QStringLiteral("pixels"), pixels());
    settings.setValue(QStringLiteral("shift"), shift());
}

QString TakeGlyphDialog::said() const
{
    return m_said->text();
}

bool TakeGlyphDialog::preview()
{
    // This call draws what the fields hold now, so a pending timer would only draw the same again.
    m_later.stop();
    const FontDocument &document = m_session->fontDocument();
    const GlyphLayout &layout = document.sources().at(m_source).layout();
    const QVector<int> shown = m_indexes.mid(0, shownAtMost);
    QVector<QByteArray> before, after;
    for (int index : shown)
        before << document.glyph(m_source, index);
    QVector<RedrawnGlyph> glyphs;
    QString error;
    RedrawnFrom from;
    // An empty name skips the drawing and leaves error empty, which is why the text below is
    // chosen by the name and not by the error.
    const bool drawn = !fontName().isEmpty()
            && m_session->drawFromFont(m_source, shown, fontName(), pixels(), shift(), &glyphs, &error, &from);
    QStringList lacking, clipped;
    // after.size() is the position of the glyph being handled, as one entry is added per turn;
    // this counts on the glyphs coming back in the order of shown. When none come back, the lower
    // row stays empty.
    for (const RedrawnGlyph &glyph : qAsConst(glyphs)) {
        after << (glyph.drawn ? glyph.bits : before.at(after.size()));
        if (!glyph.drawn)
            lacking << glyphLabel(layout, glyph.index);
        else if (glyph.clipped)
            clipped << glyphLabel(layout, glyph.index);
    }
    // About 200 pixels tall, the row no wider than about 900.
    const int scale = qBound(1, qMin(192 / layout.height, 900 / (qMax(1, shown.size()) * (layout.width + 2))), 8);
    // For 16 glyphs of 8×16 the scale is the smaller of 192 / 16 = 12 and 900 / (16 * 10) = 5, so
    // 5; a single such glyph would allow 12 and is held to 8.
    m_picture->setPixmap(QPixmap::fromImage(rowsPicture(layout, before, after, scale)));
    if (!drawn) {
        m_said->setText(fontName().isEmpty() ? tr("Name a font or choose a font file.") : error);
    } else {
        // Where the font was found and the size it was drawn at, then what
        // did not go as asked.
        QStringList lines;
        // Bitmaps are tested first, so that a font drawn from them names their size even when the
        // size was left at 0.
        if (from.strike >= 0)
            lines << tr("Drawn from %1, its bitmaps of %2 px.").arg(from.file).arg(from.pixels);
        else if (pixels() == 0)
            lines << tr("Drawn from %1 at %2 px, the size fitted to the cell.").arg(from.file).arg(from.pixels);
        else
            lines << tr("Drawn from %1 at %2 px.").arg(from.file).arg(from.pixels);
        if (!lacking.isEmpty())
            lines << tr("%1 has no glyph for %2: it stays as it is.")
                             .arg(fontName(), lacking.join(QStringLiteral(", ")));
        // With a shift of 0,0 the loss comes from font and size alone, so no shift is named.
        if (!clipped.isEmpty() && shift().isNull())
            lines << tr("Ink of %1 falls outside the cell and is cut off.").arg(clipped.join(QStringLiteral(", ")));
        else if (!clipped.isEmpty())
            lines << tr("Moved %1 px right and %2 px down, ink of %3 falls outside the cell and is cut off.")
                             .arg(shift().x())
                             .arg(shift().y())
                             .arg(clipped.join(QStringLiteral(", ")));
        if (m_indexes.size() > shown.size())
            lines << tr("The first %1 of %2 glyphs shown.").arg(shown.size()).arg(m_indexes.size());
        m_said->setText(lines.join(QLatin1Char('\n')));
    }
    // Cancel keeps working whatever the font does. Take follows the drawing as a whole, so glyphs
    // reported as lacking do not by themselves turn it off.
    for (QAbstractButton *button : m_buttons->buttons()) {
        if (m_buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->setEnabled(drawn);
    }
    return drawn;
}
