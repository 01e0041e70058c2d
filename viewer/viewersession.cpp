#include "viewer/viewersession.h"

#include "actions/export/exportformats.h"
#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphdiff.h"
#include "actions/glyphs/glyphedit.h"
#include "actions/glyphs/glyphfinder.h"
#include "actions/images/fontfiles.h"
#include "actions/images/imageverifier.h"
#include "actions/pictures/glyphpicture.h"
#include "actions/render/glyphredraw.h"
#include "model/fontslots.h"
#include "viewer/editabledocument.h"
#include "viewer/editcommands.h"
#include "viewer/glyphmodel.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>

ViewerSession::ViewerSession(QObject *parent)
    : QObject(parent),
      m_document(new EditableDocument(this)),
      m_undo(new QUndoStack(this)),
      m_model(new GlyphModel(this))
{
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    // Undone past the step it was about, a message goes.
    connect(m_undo, &QUndoStack::indexChanged, this, [this](int index) {
        if (m_stepMessage.isEmpty() || index >= m_stepMessageIndex)
            return;
        const QString withdrawn = m_stepMessage;
        m_stepMessage.clear();
        emit messageWithdrawn(withdrawn);
    });
    connect(m_document, &EditableDocument::glyphChanged, this, &ViewerSession::documentGlyphChanged);
    connect(m_document, &EditableDocument::slotChanged, this, &ViewerSession::documentSlotChanged);
}

QString ViewerSession::groupWord(const FontGroup &group)
{
    return qstrcmp(group.name, smallGroup().name) == 0 ? tr("small") : tr("large");
}

bool ViewerSession::isModified() const
{
    return !m_undo->isClean();
}

bool ViewerSession::open(const QString &path, const QString &group, const QString &slot, int *first, QString *error,
                         PathProblem *problem)
{
    // A file taken as a group's image by another name must hold that
    // group's slots: past its end there would only be glyphs crossed out,
    // and before it the other group's glyphs, shown as noise.
    const FontGroup *asked = groupNamed(group);
    const FileProbe probe = probeFile(path);
    if (asked && !groupOfImage(path) && probe.kind == FileKind::Regular && probe.size > 0
        && probe.size < asked->extent) {
        const FontGroup *bySize = groupOfImageSize(probe.size);
        *error = tr("%1 is %2 bytes long, but the %3 group's slots end at %4 bytes: it cannot be that group's "
                    "image.")
                         .arg(path)
                         .arg(probe.size)
                         .arg(groupWord(*asked))
                         .arg(asked->extent)
                + (bySize ? tr(" Its size is the %1 group's (--group %2).")
                                    .arg(groupWord(*bySize), QLatin1String(bySize->name))
                          : tr(" It is shorter than either group's slots: if it is an image cut short, name it %1 "
                               "to see what it holds.")
                                    .arg(QLatin1String(asked->imageName)));
        if (problem)
            *problem = PathProblem::None;
        return false;
    }
    // Opened aside, and shown only once a slot of it can be read: until
    // then the document shown stays, whole.
    FontDocument opened;
    if (!opened.open(path, group, slot, error, problem))
        return false;
    int readable = -1;
    QString firstError;
    for (int source = 0; source < opened.sources().size() && readable < 0; ++source) {
        QString reason;
        if (opened.load(source, &reason))
            readable = source;
        else if (firstError.isEmpty())
            firstError = reason;
    }
    if (readable < 0) {
        *error = firstError;
        return false;
    }
    m_document->setDocument(opened);
    m_undo->clear();
    endComparison();
    *first = readable;
    return true;
}

// A short file shows its last glyphs crossed out; this says where each slot
// ends.
QStringList ViewerSession::shortSlots() const
{
    QStringList ends;
    for (const SlotSource &source : m_document->document().sources()) {
        SlotReport extent;
        QString error;
        if (measureSlot(source, &extent, &error) && extent.missing > 0)
            ends << extent.missingText();
    }
    return ends;
}

bool ViewerSession::showSlot(int source, QString *error)
{
    if (!m_model->setSlot(m_document, source, error))
        return false;
    markDifferences();
    return true;
}

int ViewerSession::shownSlot() const
{
    return m_model->source();
}

bool ViewerSession::findGlyph(const QString &query, GlyphPlace *place, QString *error) const
{
    return ::findGlyph(m_document->document().sources(), shownSlot(), query, place, error);
}

bool ViewerSession::findNext(const QString &query, const GlyphPlace &from, bool forward, GlyphPlace *place, int *number,
                             int *count, QString *error) const
{
    QVector<GlyphPlace> places;
    if (!::findGlyphs(m_document->document().sources(), shownSlot(), query, &places, error))
        return false;
    *place = stepPlace(places, from, forward);
    *number = int(std::lower_bound(places.begin(), places.end(), *place) - places.begin()) + 1;
    *count = places.size();
    return true;
}

void ViewerSession::documentGlyphChanged(int source, int index)
{
    const int other = m_comparing ? m_counterparts.at(source) : -1;
    if (other >= 0) {
        // Only this glyph can have come to differ, or stopped differing.
        const FontDocument &document = m_document->document();
        const bool here = index < document.present(source), there = index < m_compared.present(other);
        if (here != there || (here && m_compared.glyph(other, index) != document.glyph(source, index)))
            m_differing[source].insert(index);
        else
            m_differing[source].remove(index);
        if (source == shownSlot())
            m_model->setDiffering(m_differing.at(source));
        emit differencesChanged();
    }
    emit glyphChanged(source, index);
}

void ViewerSession::documentSlotChanged(int source)
{
    const int other = m_comparing ? m_counterparts.at(source) : -1;
    if (other >= 0) {
        const FontDocument &document = m_document->document();
        QSet<int> differing;
        for (int index : differingGlyphs(document.sources().at(source).layout(), document.bytes(source),
                                         document.present(source), m_compared.bytes(other), m_compared.present(other)))
            differing.insert(index);
        m_differing[source] = differing;
        emit differencesChanged();
    }
    if (source == shownSlot())
        markDifferences();
    emit slotChanged(source);
}

void ViewerSession::endComparison()
{
    m_compared = FontDocument();
    m_comparing = false;
    m_counterparts.clear();
    m_differing.clear();
    m_model->setDiffering({});
    emit differencesChanged();
}

int ViewerSession::differenceCount() const
{
    int count = 0;
    for (const QSet<int> &differing : m_differing)
        count += differing.size();
    return count;
}

// The count follows every edit, undo and redo.
QString ViewerSession::differenceText() const
{
    if (!m_comparing)
        return QString();
    const int count = differenceCount();
    const QString path = m_compared.path();
    return count == 0    ? tr("No glyph differs from %1").arg(path)
            : count == 1 ? tr("1 glyph differs from %1").arg(path)
                         : tr("%1 glyphs differ from %2").arg(count).arg(path);
}

void ViewerSession::markDifferences()
{
    const int source = shownSlot();
    if (!m_comparing || source < 0) {
        m_model->setDiffering({});
        return;
    }
    if (m_counterparts.at(source) < 0)
        emit message(tr("%1 has no %2 to compare with")
                             .arg(m_compared.path(), m_document->document().sources().at(source).fontName()));
    m_model->setDiffering(m_differing.at(source));
}

bool ViewerSession::comparedGlyph(int source, int index, QByteArray *bits) const
{
    if (!m_comparing || source < 0)
        return false;
    const int other = m_counterparts.at(source);
    if (other < 0 || !m_compared.isLoaded(other))
        return false;
    *bits = m_compared.glyph(other, index);
    return true;
}

int ViewerSession::differingIn(int source) const
{
    if (!m_comparing || source < 0 || source >= m_counterparts.size() || m_counterparts.at(source) < 0)
        return -1;
    return m_differing.at(source).size();
}

bool ViewerSession::nextDifference(const GlyphPlace &from, bool forward, GlyphPlace *place) const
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
    return true;
}

bool ViewerSession::compareWith(const QString &path, QString *error)
{
    // A file whose name does not say what it is is taken as the same group
    // or slot as the one open; one whose name does is what its name says.
    const FontDocument &document = m_document->document();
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
    if (!diffDocuments(m_document->document(), other, &diff, error))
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
    markDifferences();
    emit differencesChanged();
    return true;
}

void ViewerSession::changeGlyph(int source, int index, const QByteArray &bits, const QString &what)
{
    const FontDocument &document = m_document->document();
    if (source < 0 || !document.canEdit(source, index))
        return;
    const QByteArray before = document.glyph(source, index);
    if (bits != before)
        m_undo->push(new SetGlyphCommand(m_document, source, index, before, bits, what));
}

void ViewerSession::moveSlot(int source, int dx, int dy)
{
    if (source < 0)
        return;
    const FontDocument &document = m_document->document();
    const SlotSource &slot = document.sources().at(source);
    const int present = document.present(source);
    QByteArray moved = document.bytes(source);
    const QVector<int> lost = ::moveSlot(slot.layout(), &moved, present, dx, dy);
    QVector<GlyphChange> changes;
    const int size = slot.layout().bytesPerGlyph();
    for (int index : differingGlyphs(slot.layout(), document.bytes(source), present, moved, present))
        changes << GlyphChange { index, document.glyph(source, index), moved.mid(index * size, size) };
    if (changes.isEmpty()) {
        emit message(tr("No glyph of %1 has ink: nothing moved.").arg(slot.fontName()));
        return;
    }
    m_undo->push(new SetGlyphsCommand(m_document, source, changes,
                                      tr("Move every glyph of %1 by %2,%3").arg(slot.fontName()).arg(dx).arg(dy)));
    if (lost.isEmpty()) {
        sayAboutLastStep(tr("Moved every glyph of %1 by %2,%3; no ink was lost.").arg(slot.fontName()).arg(dx).arg(dy));
        return;
    }
    QStringList names;
    for (int i = 0; i < qMin(8, lost.size()); ++i)
        names << glyphLabel(slot.layout(), lost.at(i));
    sayAboutLastStep(tr("Moved every glyph of %1 by %2,%3: %4 lost ink at the cell's edge (%5%6); "
                        "Ctrl+Z brings it back.")
                             .arg(slot.fontName())
                             .arg(dx)
                             .arg(dy)
                             .arg(lost.size() == 1 ? tr("1 glyph") : tr("%1 glyphs").arg(lost.size()))
                             .arg(names.join(QStringLiteral(", ")))
                             .arg(lost.size() > names.size() ? QStringLiteral(", ...") : QString()));
}

void ViewerSession::copyGlyph(int source, int index)
{
    if (source < 0 || index < 0)
        return;
    const GlyphLayout &layout = m_document->document().sources().at(source).layout();
    m_clipboard = m_document->document().glyph(source, index);
    m_clipboardCell = QSize(layout.width, layout.height);
    emit message(tr("Copied %1").arg(glyphLabel(layout, index)));
}

void ViewerSession::pasteGlyph(int source, int index)
{
    if (source < 0 || index < 0 || m_clipboard.isEmpty())
        return;
    const FontDocument &document = m_document->document();
    const GlyphLayout &layout = document.sources().at(source).layout();
    // Between slots of the same cell only: the bits mean nothing in another.
    if (QSize(layout.width, layout.height) != m_clipboardCell) {
        emit message(tr("The copied glyph is %1×%2; this slot's cell is not")
                             .arg(m_clipboardCell.width())
                             .arg(m_clipboardCell.height()));
        return;
    }
    if (!document.canEdit(source, index)) {
        emit message(tr("%1 is past the end of the file").arg(glyphLabel(layout, index)));
        return;
    }
    m_undo->push(new SetGlyphCommand(m_document, source, index, document.glyph(source, index), m_clipboard,
                                     tr("Paste a glyph")));
}

void ViewerSession::sayAboutLastStep(const QString &text)
{
    m_stepMessage = text;
    m_stepMessageIndex = m_undo->index();
    emit message(text);
}

void ViewerSession::copyGlyphImage(int source, int index)
{
    if (source < 0 || index < 0)
        return;
    const GlyphLayout &layout = m_document->document().sources().at(source).layout();
    QGuiApplication::clipboard()->setImage(glyphImage(layout, m_document->document().glyph(source, index)));
    emit message(tr("Copied %1 as a picture of %2×%3 pixels")
                         .arg(glyphLabel(layout, index))
                         .arg(layout.width)
                         .arg(layout.height));
}

void ViewerSession::pasteClipboardImage(int source, int index)
{
    if (source < 0 || index < 0)
        return;
    const GlyphLayout &layout = m_document->document().sources().at(source).layout();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // A picture another program put there comes stored (PNG first): it is
    // read for the cell alone, so that no size of it holds the window up or
    // fills the memory. Once one is found, its answer stands: the clipboard's
    // own conversion to an image would decode it whole.
    QStringList formats;
    if (mime) {
        const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString &format : mime->formats()) {
            if (readable.contains(format.toLatin1()))
                formats.insert(format == QLatin1String("image/png") ? 0 : formats.size(), format);
        }
    }
    for (const QString &format : qAsConst(formats)) {
        QByteArray stored = mime->data(format);
        if (stored.isEmpty())
            continue;
        QBuffer buffer(&stored);
        buffer.open(QIODevice::ReadOnly);
        const GlyphPicture picture = readGlyphPicture(layout, &buffer);
        switch (picture.outcome) {
        case GlyphPicture::Read:
            pasteBits(source, index, picture.bits, picture.size);
            return;
        case GlyphPicture::TooLarge:
            emit message(tr("The picture on the clipboard is %1×%2 pixels, too large to be read for a glyph: "
                            "nothing was pasted. Make it smaller (a few hundred pixels a side is plenty) and "
                            "copy it again.")
                                 .arg(picture.size.width())
                                 .arg(picture.size.height()));
            return;
        case GlyphPicture::Unreadable:
            emit message(tr("The picture on the clipboard (%1) cannot be read: %2. Nothing was pasted.")
                                 .arg(format, picture.reason));
            return;
        }
    }
    // One this program put there is an image already.
    const QImage image = mime && mime->hasImage() ? qvariant_cast<QImage>(mime->imageData()) : QImage();
    if (image.isNull()) {
        emit message(tr("The clipboard holds no picture to paste"));
        return;
    }
    pasteImage(source, index, image);
}

void ViewerSession::pasteImage(int source, int index, const QImage &image)
{
    if (source < 0 || index < 0 || image.isNull())
        return;
    pasteBits(source, index, glyphFromImage(m_document->document().sources().at(source).layout(), image), image.size());
}

void ViewerSession::pasteBits(int source, int index, const QByteArray &bits, const QSize &picture)
{
    const FontDocument &document = m_document->document();
    const GlyphLayout &layout = document.sources().at(source).layout();
    if (!document.canEdit(source, index)) {
        emit message(tr("%1 is past the end of the file").arg(glyphLabel(layout, index)));
        return;
    }
    if (bits == document.glyph(source, index)) {
        emit message(tr("The picture makes %1 as it is: nothing changed").arg(glyphLabel(layout, index)));
        return;
    }
    m_undo->push(
            new SetGlyphCommand(m_document, source, index, document.glyph(source, index), bits, tr("Paste a picture")));
    const QString size = tr("%1×%2").arg(picture.width()).arg(picture.height());
    if (picture == QSize(layout.width, layout.height))
        sayAboutLastStep(tr("Pasted a picture of %1 pixels into %2").arg(size, glyphLabel(layout, index)));
    else
        sayAboutLastStep(tr("Pasted a picture of %1 pixels into %2, scaled to fit its %3×%4 cell")
                                 .arg(size, glyphLabel(layout, index))
                                 .arg(layout.width)
                                 .arg(layout.height));
}

bool ViewerSession::drawFromFont(int source, const QVector<int> &indexes, const QString &font, int pixels,
                                 const QPoint &shift, QVector<RedrawnGlyph> *glyphs, QString *error) const
{
    if (source < 0 || source >= m_document->document().sources().size()) {
        *error = tr("No slot is shown.");
        return false;
    }
    const SlotSource &slot = m_document->document().sources().at(source);
    return redrawGlyphs({ font }, pixels, shift, *slot.group, slot.slot, indexes, glyphs, error);
}

bool ViewerSession::takeFromFont(int source, const QVector<int> &indexes, const QString &font, int pixels,
                                 const QPoint &shift, QString *error)
{
    QVector<RedrawnGlyph> glyphs;
    if (!drawFromFont(source, indexes, font, pixels, shift, &glyphs, error)
        || !m_document->document().load(source, error))
        return false;
    const FontDocument &document = m_document->document();
    const GlyphLayout &layout = document.sources().at(source).layout();
    QVector<GlyphChange> changes;
    QStringList lacking, clipped, none;
    for (const RedrawnGlyph &glyph : qAsConst(glyphs)) {
        const QString label = glyphLabel(layout, glyph.index);
        if (!glyph.drawn) {
            (glyph.character ? lacking : none) << label;
            continue;
        }
        if (glyph.clipped)
            clipped << label;
        const QByteArray before = document.glyph(source, glyph.index);
        if (document.canEdit(source, glyph.index) && before != glyph.bits)
            changes << GlyphChange { glyph.index, before, glyph.bits };
    }
    const QString size = pixels > 0 ? tr("%1 px").arg(pixels) : tr("the size fitted to the cell");
    // Named by what was drawn; by what was asked when nothing was.
    QVector<int> drawn;
    for (const RedrawnGlyph &glyph : qAsConst(glyphs)) {
        if (glyph.drawn)
            drawn << glyph.index;
    }
    if (drawn.isEmpty())
        drawn = indexes;
    const QString taken = drawn.size() == 1 ? glyphLabel(layout, drawn.first()) : tr("%1 glyphs").arg(drawn.size());
    QString text = changes.isEmpty() ? tr("Drawing %1 from %2 at %3 changes nothing.").arg(taken, font, size)
                                     : tr("Took %1 from %2 at %3.").arg(taken, font, size);
    if (!lacking.isEmpty())
        text += tr(" %1 has no glyph for %2: left as it was.").arg(font, lacking.join(QStringLiteral(", ")));
    if (!none.isEmpty())
        text += (none.size() == 1 ? tr(" %1 stands for no character here (render draws codes 0x80-0xFF only with "
                                       "--upper-codes): left as it was.")
                                  : tr(" %1 stand for no character here (render draws codes 0x80-0xFF only with "
                                       "--upper-codes): left as they were."))
                        .arg(none.join(QStringLiteral(", ")));
    if (!clipped.isEmpty())
        text += tr(" Ink cut off at the cell's edge: %1.").arg(clipped.join(QStringLiteral(", ")));
    if (changes.isEmpty()) {
        emit message(text);
        return true;
    }
    m_undo->push(new SetGlyphsCommand(m_document, source, changes, tr("Take %1 from %2").arg(taken, font)));
    sayAboutLastStep(text);
    return true;
}

FontDocument::SaveResult ViewerSession::save(QString *error, FontDocument::SaveMode mode)
{
    const FontDocument::SaveResult result = m_document->save(error, mode);
    if (result != FontDocument::SaveResult::Saved)
        return result;
    m_undo->setClean();
    const FontDocument &document = m_document->document();
    QString saved = mode == FontDocument::SaveMode::OverChanges
            ? tr("Saved %1 over its changes on disk: only the glyphs changed here were written, and the glyphs "
                 "shown are read again from it.")
                      .arg(document.path())
            : tr("Saved %1.").arg(document.path());
    if (document.kind() == FontDocument::Kind::Image) {
        // What verify would say of it, where the font files and the base
        // image it compares with are beside it; else only what is known
        // here.
        const QString verified = verifiedText();
        if (!verified.isEmpty())
            saved += verified;
        else if (document.changedSinceOpened())
            saved += tr(" Its glyphs differ from when it was opened.");
        else
            saved += tr(" Its glyphs are as they were when it was opened.");
    }
    // Saved over a file cut short meanwhile: it stays as short as it is now.
    const QStringList ends = shortSlots();
    if (mode == FontDocument::SaveMode::OverChanges && !ends.isEmpty())
        saved += tr(" It is shorter than its slots now (%1): the glyphs past its end are not in it, and saving "
                    "does not make it longer.")
                         .arg(ends.join(QStringLiteral("; ")));
    emit message(saved);
    return result;
}

QString ViewerSession::changedOnDiskText(const QString &said, bool *shorter) const
{
    *shorter = false;
    const FontDocument &document = m_document->document();
    QStringList changed;
    QVector<QPair<qint64, qint64>> sizes; // per file changed: then and now
    for (const QString &path : document.modifiedFiles()) {
        const FileStamp then = document.stamp(path), now = stampFile(path);
        if (compareStamps(then, now) != FileChange::Changed)
            continue;
        changed << path;
        sizes << qMakePair(then.exists() ? then.size : now.size, now.size);
        *shorter = *shorter || now.size < sizes.last().first;
    }
    // A change seen only in the contents, as the file was copied, shows in
    // no stamp: then as the document said it.
    if (changed.isEmpty())
        return said + QLatin1Char('.');
    QString text = changed.size() == 1
            ? tr("%1 has been changed on disk since it was opened or last saved here.").arg(changed.first())
            : tr("%1 have been changed on disk since they were opened or last saved here.")
                      .arg(changed.join(QStringLiteral(", ")));
    for (int i = 0; i < changed.size(); ++i) {
        if (sizes.at(i).first == sizes.at(i).second)
            continue;
        text += (changed.size() == 1 ? tr(" It was %1 bytes long and is %2 bytes now.")
                                               .arg(sizes.at(i).first)
                                               .arg(sizes.at(i).second)
                                     : tr(" %1 was %2 bytes long and is %3 bytes now.")
                                               .arg(changed.at(i))
                                               .arg(sizes.at(i).first)
                                               .arg(sizes.at(i).second));
    }
    return text;
}

QString ViewerSession::verifiedText() const
{
    const FontDocument &document = m_document->document();
    VerifyResult verified;
    if (document.sources().isEmpty()
        || !verifyBesideFonts(*document.sources().first().group, document.path(), &verified)
        || verified.problem != VerifyResult::None)
        return QString();
    const GroupResult &inputs = verified.inputs;
    const QString base = inputs.baseImagePath;
    if (verified.matches()) {
        const QStringList lacking = inputs.missingFontNames() + inputs.fontNames(GroupResult::SlotShort);
        if (lacking.isEmpty())
            return tr(" It is exactly what the font files beside it and %1 build.").arg(base);
        return tr(" It is exactly what the font files beside it and %1 build, with %2 missing or short there.")
                .arg(base, lacking.join(QStringLiteral(", ")));
    }
    QStringList differences;
    const FontGroup &group = *inputs.group;
    for (int i = 0; i < group.slotCount; ++i) {
        if (verified.slotMismatch.at(i) < 0)
            continue;
        const int first = verified.firstGlyph.at(i), count = verified.glyphsDiffering.at(i);
        const QString label = first >= 0 ? glyphLabel(glyphLayout(group, i), first)
                                         : tr("offset 0x%1").arg(verified.slotMismatch.at(i), 0, 16);
        differences << (count <= 1 ? tr("%1: %2").arg(group.slot(i).fontName(), label)
                                : count == 2
                                ? tr("%1: %2 and 1 more glyph").arg(group.slot(i).fontName(), label)
                                : tr("%1: %2 and %3 more glyphs").arg(group.slot(i).fontName(), label).arg(count - 1));
    }
    if (verified.outsideMismatch >= 0)
        differences << tr("the bytes past the slots, from offset 0x%1").arg(verified.outsideMismatch, 0, 16);
    if (verified.imageSize != inputs.baseSize)
        differences
                << tr("its size (%1 bytes, where the base image has %2)").arg(verified.imageSize).arg(inputs.baseSize);
    return tr(" It differs from what the font files beside it and %1 build: %2.")
            .arg(base, differences.join(QStringLiteral("; ")));
}

bool ViewerSession::exportSlot(const ExportFormat &format, int source, const QString &target, QString *message)
{
    FontDocument &document = m_document->document();
    ExportSummary summary;
    if (!document.load(source, message)
        || !format.write(document.slotGlyphs(source), ExportOptions(), target, &summary, message))
        return false;
    const QString fontName = document.sources().at(source).fontName();
    *message = summary.written == 1 ? tr("%1: 1 glyph from %2").arg(target, fontName)
                                    : tr("%1: %2 glyphs from %3").arg(target).arg(summary.written).arg(fontName);
    if (summary.emptyLeftOut > 0)
        *message += tr(", %1 empty left out").arg(summary.emptyLeftOut);
    if (summary.withoutCharacter > 0)
        *message += tr("; glyphs with ink left out, as no character stands for them: %1")
                            .arg(summary.firstWithoutCharacter.join(QLatin1Char(' ')));
    return true;
}
