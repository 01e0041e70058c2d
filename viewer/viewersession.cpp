/*
 * Runs the viewer's work on one open font document: opening it, finding and comparing glyphs,
 * editing them with undo, drawing them from a font, and saving them to their files or into a
 * recipe. Edits are pushed as commands on one undo stack, whose clean state tells whether the
 * document is modified. The document's change signals then bring the comparison and the notes on
 * outdated records up to date before the window hears of them. Records are looked up when first
 * asked for and kept until a document is opened or saved. Reasons for failure mostly go through
 * the error argument, and what was done through message().
 */
#include "viewer/viewersession.h"

#include "actions/export/exportformats.h"
#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphedit.h"
#include "actions/glyphs/glyphfinder.h"
#include "actions/images/imageverifier.h"
#include "actions/pictures/glyphpicture.h"
#include "actions/provenance/sourcetext.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphredraw.h"
#include "model/fontslots.h"
#include "viewer/editabledocument.h"
#include "viewer/editcommands.h"
#include "viewer/glyphmodel.h"
#include "viewer/recipesession.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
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
        // A message recorded at index 3 survives index 3 and above, and goes once undo brings the
        // index to 2. Emptying the stack takes the index to 0 and so withdraws it as well.
        if (m_stepMessage.isEmpty() || index >= m_stepMessageIndex)
            return;
        // The text is copied and the member cleared before the signal, so that undoing further
        // does not withdraw the same message twice.
        const QString withdrawn = m_stepMessage;
        m_stepMessage.clear();
        emit messageWithdrawn(withdrawn);
    });
    connect(m_document, &EditableDocument::glyphChanged, this, &ViewerSession::documentGlyphChanged);
    connect(m_document, &EditableDocument::slotChanged, this, &ViewerSession::documentSlotChanged);
    // The model is given a way to ask rather than the lines themselves, because an edit can make a
    // line untrue and the records are searched for only on the first question about a slot.
    m_model->setSourceLine([this](int source, int index) { return glyphSourceLine(source, index); });
}

ViewerSession::~ViewerSession() = default;

// This translated word is for messages; openDocument() and the group lookup take group.name, which
// is not translated.
QString ViewerSession::groupWord(const FontGroup &group)
{
    return qstrcmp(group.name, smallGroup().name) == 0 ? tr("small") : tr("large");
}

const FontDocument &ViewerSession::fontDocument() const
{
    // qAsConst picks the const document(), so that code going through here can read glyphs but
    // must change them by a command.
    return qAsConst(*m_document).document();
}

bool ViewerSession::isModified() const
{
    return !m_undo->isClean();
}

// The recipe is let go only after the new document is in place. When opening fails, the old
// document stays shown and save() must still send its changes to that recipe.
bool ViewerSession::open(const QString &path, const QString &group, const QString &slot, int *first, QString *error,
                         PathProblem *problem)
{
    if (!openDocument(path, group, slot, first, error, problem))
        return false;
    m_recipe.reset();
    return true;
}

bool ViewerSession::openRecipe(const QString &path, const QString &group, int *first, QString *error)
{
    // No name means the small group. An unknown name is refused before the recipe is read, so
    // nothing is made for it.
    const FontGroup *asked = group.isEmpty() ? &smallGroup() : groupNamed(group);
    if (!asked) {
        *error = tr("There is no group %1: name small or large.").arg(group);
        return false;
    }
    // Read and made aside: until its image can be shown, what is open stays.
    auto recipe = std::make_unique<RecipeSession>();
    // The recipe must be opened first, since that makes the image openDocument() reads. Either
    // failure leaves its reason in *error, drops the new recipe with the local pointer and keeps
    // m_recipe as it was.
    if (!recipe->open(path, asked == &largeGroup() ? 1 : 0, error)
        || !openDocument(recipe->imagePath(), QLatin1String(asked->name), QString(), first, error, nullptr))
        return false;
    m_recipe = std::move(recipe);
    return true;
}

// Without a recipe this returns false and leaves *error untouched, so the reason is there only
// when the other image could not be opened.
bool ViewerSession::showOtherRecipeImage(int *first, QString *error)
{
    if (!m_recipe)
        return false;
    // The groups are numbered 0 and 1, so 1 - group gives the other one; the same number picks the
    // group and its output folder.
    const int other = 1 - m_recipe->group();
    const FontGroup &group = *fontGroups()[other];
    const QString image = QDir(m_recipe->recipe().outputs[other]).filePath(QLatin1String(group.imageName));
    if (!openDocument(image, QLatin1String(group.name), QString(), first, error, nullptr))
        return false;
    // The recipe's group moves only once its image is shown, as save() reads the image of that
    // group again after a make.
    m_recipe->setGroup(other);
    return true;
}

// The part that open(), openRecipe() and showOtherRecipeImage() share. It replaces the document
// but shows no slot: *first is the first slot that could be loaded, for the caller to hand to
// showSlot(). On failure the document, the undo steps and the comparison are as before.
bool ViewerSession::openDocument(const QString &path, const QString &group, const QString &slot, int *first,
                                 QString *error, PathProblem *problem)
{
    // A file taken as a group's image by another name must hold that
    // group's slots: past its end there would only be glyphs crossed out,
    // and before it the other group's glyphs, shown as noise.
    const FontGroup *asked = groupNamed(group);
    const FileProbe probe = probeFile(path);
    // Only a file whose own name tells no group is held to the size of the group asked for. With
    // slots ending at 1000 bytes, a file of 999 is refused and one of 1000 goes on. An empty file,
    // or anything but a regular file, goes on to opened.open() as well.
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
        // problem may be null, as openRecipe() passes it, so it is set only where there is one.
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
    // Loading stops at the first slot that succeeds, and the later ones are left unloaded here. If
    // slot 0 fails and slot 1 loads, *first becomes 1 and the failure is not reported; the first
    // reason is used only when no slot loads.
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
    // Undo steps, cached records, change notes and the comparison all refer to slots by number in
    // the document being replaced, so they must be dropped along with it.
    m_document->setDocument(opened);
    m_sources.clear();
    m_changedSinceRecord.clear();
    m_slotsChangedSinceRecord.clear();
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
    for (const SlotSource &source : fontDocument().sources()) {
        SlotReport extent;
        QString error;
        // A slot that cannot be measured is passed over without a word; this list speaks of slots
        // cut short, not of unreadable ones.
        if (measureSlot(source, &extent, &error) && extent.missing > 0)
            ends << extent.missingText();
    }
    return ends;
}

bool ViewerSession::showSlot(int source, QString *error)
{
    if (!m_model->setSlot(m_document, source, error))
        return false;
    // The model holds the differing glyphs of one slot, so they are set again each time a slot is
    // shown.
    markDifferences();
    return true;
}

int ViewerSession::shownSlot() const
{
    return m_model->source();
}

bool ViewerSession::findGlyph(const QString &query, GlyphPlace *place, QString *error) const
{
    // The leading :: reaches the free function; without it the name would be looked up in this
    // class and find the method itself.
    return ::findGlyph(fontDocument().sources(), shownSlot(), query, place, error);
}

bool ViewerSession::findNext(const QString &query, const GlyphPlace &from, bool forward, GlyphPlace *place, int *number,
                             int *count, QString *error) const
{
    QVector<GlyphPlace> places;
    // lower_bound counts the places before *place, which needs them in ascending order. With
    // glyphs 5, 9 and 20 found and the step landing on 9, one lies before it, so *number is 2 and
    // *count 3.
    if (!::findGlyphs(fontDocument().sources(), shownSlot(), query, &places, error))
        return false;
    *place = stepPlace(places, from, forward);
    *number = int(std::lower_bound(places.begin(), places.end(), *place) - places.begin()) + 1;
    *count = places.size();
    return true;
}

// Keeps what was found for a slot, an empty result included, so that the search for its record
// runs once until the cache is cleared. A source outside the document gets an empty entry instead
// of a search. The reference points into the cache and must not be kept past a clear on opening or
// saving.
const FoundSources &ViewerSession::recordedSources(int source) const
{
    auto found = m_sources.find(source);
    if (found == m_sources.end()) {
        const QVector<SlotSource> &sources = fontDocument().sources();
        found = m_sources.insert(
                source, source >= 0 && source < sources.size() ? findSources(sources.at(source)) : FoundSources());
    }
    return *found;
}

QString ViewerSession::glyphSourceLine(int source, int index) const
{
    const FoundSources &found = recordedSources(source);
    // The record describes the glyph as it was made, so a change to the glyph or to its whole slot
    // since then silences it. The key puts the slot in the upper 32 bits and the glyph in the
    // lower: slot 1, glyph 5 gives 0x100000005.
    if (!found.missing.isEmpty() || found.sources.isEmpty() || index < 0 || index >= found.sources.glyphs()
        || m_slotsChangedSinceRecord.contains(source)
        || m_changedSinceRecord.contains(quint64(source) << 32 | quint32(index)))
        return QString();
    return sourceLine(glyphLabel(found.source.layout(), index), found.sources, index);
}

bool ViewerSession::fontThatDrewGlyph(int source, int index, QString *font, int *pixels) const
{
    // An empty line means the record says nothing valid of this glyph. Passing this test also
    // proves that index lies within the record, which at(index) below needs. *font and *pixels are
    // not written on false.
    if (glyphSourceLine(source, index).isEmpty())
        return false;
    const GlyphSources &sources = recordedSources(source).sources;
    const GlyphSource glyph = sources.at(index);
    if (glyph.font < 0 || glyph.font >= sources.fonts.size())
        return false;
    // A colon in the recorded file name marks a face of a collection. A file recorded as x.ttc:2
    // with the path /f/x.ttc and face 2 gives /f/x.ttc:2, while x.ttf gives its path alone.
    const SourceFont &drew = sources.fonts.at(glyph.font);
    // Named as the chain opens it: a face of a collection as file.ttc:N.
    *font = drew.file.contains(QLatin1Char(':')) ? drew.path + QLatin1Char(':') + QString::number(drew.face)
                                                 : drew.path;
    *pixels = glyph.pixels;
    return true;
}

QVector<int> ViewerSession::flaggedGlyphs(int source) const
{
    const FoundSources &found = recordedSources(source);
    // A slot changed as a whole loses all its flags at once; a glyph changed by itself loses just
    // its own, in the loop below.
    if (!found.missing.isEmpty() || m_slotsChangedSinceRecord.contains(source))
        return QVector<int>();
    QVector<int> flagged;
    for (int index : found.sources.flagged()) {
        if (!m_changedSinceRecord.contains(quint64(source) << 32 | quint32(index)))
            flagged << index;
    }
    return flagged;
}

// Steps through the flagged glyphs of the whole document, not of the shown slot alone, so the
// first call looks up the record of each slot. Slots are walked upwards and each one's glyphs are
// taken in the order flagged() gives, which lower_bound relies on.
bool ViewerSession::nextFlagged(const GlyphPlace &from, bool forward, GlyphPlace *place, int *number, int *count) const
{
    QVector<GlyphPlace> places;
    for (int source = 0; source < fontDocument().sources().size(); ++source) {
        for (int index : flaggedGlyphs(source))
            places << GlyphPlace { source, index };
    }
    // Leaving here keeps stepPlace() from getting an empty list; the three results are then not
    // written.
    if (places.isEmpty())
        return false;
    *place = stepPlace(places, from, forward);
    *number = int(std::lower_bound(places.begin(), places.end(), *place) - places.begin()) + 1;
    *count = places.size();
    return true;
}

// Runs for each glyph the document reports as changed. The note that its record is outdated is
// added here and dropped only by opening or saving, so putting the old bits back does not bring
// its source line back. glyphChanged goes out last, when the notes and the comparison already fit
// the new bits.
void ViewerSession::documentGlyphChanged(int source, int index)
{
    m_changedSinceRecord.insert(quint64(source) << 32 | quint32(index));
    // True means that the set of differing glyphs is another one now; the model is told only if
    // the slot is the one it shows, the window in either case.
    if (m_comparison.glyphChanged(fontDocument(), source, index)) {
        if (source == shownSlot())
            m_model->setDiffering(m_comparison.differing(source));
        emit differencesChanged();
    }
    emit glyphChanged(source, index);
}

void ViewerSession::documentSlotChanged(int source)
{
    // One note covers the slot, so glyphSourceLine() and flaggedGlyphs() need not know which of
    // its glyphs changed.
    m_slotsChangedSinceRecord.insert(source);
    if (m_comparison.slotChanged(fontDocument(), source))
        emit differencesChanged();
    if (source == shownSlot())
        markDifferences();
    emit slotChanged(source);
}

// Called when the document is replaced, as the comparison was made against the old one. The signal
// is sent even when nothing was being compared.
void ViewerSession::endComparison()
{
    m_comparison.clear();
    m_model->setDiffering({});
    emit differencesChanged();
}

void ViewerSession::markDifferences()
{
    const int source = shownSlot();
    if (!m_comparison.isComparing() || source < 0) {
        m_model->setDiffering({});
        return;
    }
    // Without this message a slot missing from the compared file would show no marks and look the
    // same as a slot with no differences.
    if (m_comparison.counterpart(source) < 0)
        emit message(tr("%1 has no %2 to compare with")
                             .arg(m_comparison.comparedPath(), fontDocument().sources().at(source).fontName()));
    m_model->setDiffering(m_comparison.differing(source));
}

bool ViewerSession::compareWith(const QString &path, QString *error)
{
    // When the comparison cannot be made, the model's marks are not touched and no signal is sent.
    if (!m_comparison.compare(m_document->document(), path, error))
        return false;
    markDifferences();
    emit differencesChanged();
    return true;
}

// Equal bits push no step, so an edit that alters nothing neither fills the undo history nor marks
// the document as modified. A glyph that cannot be edited is passed over silently, where the paste
// methods say so. push() runs the command's redo() at once, so nothing else is called to make the
// change.
void ViewerSession::changeGlyph(int source, int index, const QByteArray &bits, const QString &what)
{
    const FontDocument &document = fontDocument();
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
    const FontDocument &document = fontDocument();
    const SlotSource &slot = document.sources().at(source);
    const int present = document.present(source);
    // The move is tried on a copy of the slot's bytes. The document keeps its own until the
    // command is pushed, and so the two can be compared below to find what changed.
    QByteArray moved = document.bytes(source);
    const QVector<int> lost = ::moveSlot(slot.layout(), &moved, present, dx, dy);
    QVector<GlyphChange> changes;
    const int size = slot.layout().bytesPerGlyph();
    // Only glyphs whose bits differ go into the step, not the whole slot. With 32 bytes a glyph,
    // glyph 3 is cut from bytes 96 to 127 of the moved copy.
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
    // Up to eight labels are named while the count stays whole: with 10 glyphs losing ink, the
    // message says 10 glyphs, names eight and ends in an ellipsis.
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

// Keeps the raw bits and their cell size in the session and leaves the system clipboard alone.
// Opening another document does not clear them, so a glyph can be carried from one document to the
// next.
void ViewerSession::copyGlyph(int source, int index)
{
    if (source < 0 || index < 0)
        return;
    const GlyphLayout &layout = fontDocument().sources().at(source).layout();
    m_clipboard = fontDocument().glyph(source, index);
    m_clipboardCell = QSize(layout.width, layout.height);
    emit message(tr("Copied %1").arg(glyphLabel(layout, index)));
}

void ViewerSession::pasteGlyph(int source, int index)
{
    if (source < 0 || index < 0 || m_clipboard.isEmpty())
        return;
    const FontDocument &document = fontDocument();
    const GlyphLayout &layout = document.sources().at(source).layout();
    // Between slots of the same cell only: the bits mean nothing in another.
    if (QSize(layout.width, layout.height) != m_clipboardCell) {
        emit message(tr("The copied glyph is %1×%2; this slot's cell is not")
                             .arg(m_clipboardCell.width())
                             .arg(m_clipboardCell.height()));
        return;
    }
    // A slot of a short file still lists the glyphs past its end, but they cannot be edited, so
    // pasting there is refused with a message.
    if (!document.canEdit(source, index)) {
        emit message(tr("%1 is past the end of the file").arg(glyphLabel(layout, index)));
        return;
    }
    m_undo->push(new SetGlyphCommand(m_document, source, index, document.glyph(source, index), m_clipboard,
                                     tr("Paste Glyph")));
}

// Must be called after push(), since the index it notes has to count the step the text is about.
// With two steps made before, push() leaves the index at 3, and undoing to 2 withdraws the text
// through the handler set in the constructor. A later text takes the place of this one.
void ViewerSession::sayAboutLastStep(const QString &text)
{
    m_stepMessage = text;
    m_stepMessageIndex = m_undo->index();
    emit message(text);
}

// Puts the glyph on the system clipboard as a picture and leaves m_clipboard as it is, so
// pasteGlyph() still pastes the glyph last taken by copyGlyph().
void ViewerSession::copyGlyphImage(int source, int index)
{
    if (source < 0 || index < 0)
        return;
    const GlyphLayout &layout = fontDocument().sources().at(source).layout();
    QGuiApplication::clipboard()->setImage(glyphImage(layout, fontDocument().glyph(source, index)));
    emit message(tr("Copied %1 as a picture of %2×%3 pixels")
                         .arg(glyphLabel(layout, index))
                         .arg(layout.width)
                         .arg(layout.height));
}

void ViewerSession::pasteClipboardImage(int source, int index)
{
    if (source < 0 || index < 0)
        return;
    const GlyphLayout &layout = fontDocument().sources().at(source).layout();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // A picture another program put there comes stored (PNG first): it is
    // read for the cell alone, so that no size of it holds the window up or
    // fills the memory. Once one is found, its answer stands: the clipboard's
    // own conversion to an image would decode it whole.
    QStringList formats;
    if (mime) {
        const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString &format : mime->formats()) {
            // PNG goes to the front and the others keep the order in which they are offered: BMP,
            // PNG, TIFF becomes PNG, BMP, TIFF. Formats that Qt cannot read are left out.
            if (readable.contains(format.toLatin1()))
                formats.insert(format == QLatin1String("image/png") ? 0 : formats.size(), format);
        }
    }
    for (const QString &format : qAsConst(formats)) {
        QByteArray stored = mime->data(format);
        // A format may be offered and still deliver no bytes; the next one is then tried.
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
    // A null image covers a clipboard without data, data without a picture, and a picture that
    // does not convert to a QImage.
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
    // The size of the picture goes along with the bits because the message in pasteBits() tells
    // from it whether the picture was scaled.
    pasteBits(source, index, glyphFromImage(fontDocument().sources().at(source).layout(), image), image.size());
}

// Both ways of pasting a picture end here, with bits already fitted to the cell. The caller must
// have checked that source and index are not negative. An unchanged or uneditable glyph gets a
// message but no undo step.
void ViewerSession::pasteBits(int source, int index, const QByteArray &bits, const QSize &picture)
{
    const FontDocument &document = fontDocument();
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
    // A 24×24 picture for a 24×24 cell is reported as pasted, a 48×48 one as scaled to fit.
    if (picture == QSize(layout.width, layout.height))
        sayAboutLastStep(tr("Pasted a picture of %1 pixels into %2").arg(size, glyphLabel(layout, index)));
    else
        sayAboutLastStep(tr("Pasted a picture of %1 pixels into %2, scaled to fit its %3×%4 cell")
                                 .arg(size, glyphLabel(layout, index))
                                 .arg(layout.width)
                                 .arg(layout.height));
}

// Draws glyphs without touching the document. The dialog's preview and takeFromFont() both use it,
// so what is taken is drawn the same way as what was shown.
bool ViewerSession::drawFromFont(int source, const QVector<int> &indexes, const QString &font, int pixels,
                                 const QPoint &shift, QVector<RedrawnGlyph> *glyphs, QString *error,
                                 RedrawnFrom *from) const
{
    if (source < 0 || source >= fontDocument().sources().size()) {
        *error = tr("No slot is shown.");
        return false;
    }
    const SlotSource &slot = fontDocument().sources().at(source);
    // The list holds the one font asked for, so a character it lacks comes back as not drawn
    // instead of being filled in from another font.
    return redrawGlyphs({ font }, pixels, shift, *slot.group, slot.slot, indexes, glyphs, error, from);
}

// The slot's charset decides the language the installed families are asked for. source must be a
// valid slot, as it is not checked here; fontThatDrew() checks it before calling.
QStringList ViewerSession::fontChoices(int source) const
{
    const GlyphLayout &layout = fontDocument().sources().at(source).layout();
    return installedFamilies(layout.charset == GlyphLayout::Gb2312 ? QStringLiteral("zh-cn") : QStringLiteral("en"));
}

// Where fontThatDrewGlyph() reads a record, this goes by the slot's own bytes, so it needs the
// slot loaded and gives an empty name otherwise. The candidates are the same families that the
// dialog offers.
QString ViewerSession::fontThatDrew(int source) const
{
    const FontDocument &document = fontDocument();
    if (source < 0 || source >= document.sources().size() || !document.isLoaded(source))
        return QString();
    const SlotSource &slot = document.sources().at(source);
    return ::fontThatDrew(fontChoices(source), *slot.group, slot.slot,
                          telltaleGlyphs(slot.layout(), document.bytes(source), document.present(source)),
                          document.bytes(source));
}

bool ViewerSession::takeFromFont(int source, const QVector<int> &indexes, const QString &font, int pixels,
                                 const QPoint &shift, QString *error)
{
    QVector<RedrawnGlyph> glyphs;
    // Drawing and loading both come before any change, so a failure in either leaves the glyphs as
    // they were. The slot has to be loaded because its present bits are compared and kept for
    // undo.
    if (!drawFromFont(source, indexes, font, pixels, shift, &glyphs, error) || !m_document->load(source, error))
        return false;
    const FontDocument &document = fontDocument();
    const GlyphLayout &layout = document.sources().at(source).layout();
    QVector<GlyphChange> changes;
    QStringList lacking, clipped, none;
    for (const RedrawnGlyph &glyph : qAsConst(glyphs)) {
        const QString label = glyphLabel(layout, glyph.index);
        // There are two ways to stay undrawn: the glyph stands for a character the font lacks, or
        // it stands for no character at all. Each gets its own sentence in the message.
        if (!glyph.drawn) {
            (glyph.character ? lacking : none) << label;
            continue;
        }
        if (glyph.clipped)
            clipped << label;
        const QByteArray before = document.glyph(source, glyph.index);
        // A glyph drawn just as it already is, or one past the end of the file, adds no change,
        // yet it still counts as drawn in the message.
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
    // Changing nothing is no failure: the message says so, no step is pushed, and the result is
    // true.
    if (changes.isEmpty()) {
        emit message(text);
        return true;
    }
    // This command keeps the font, size and shift beside the bits, which a plain glyph change does
    // not. saveIntoRecipe() reads them back from the undo stack to save the glyphs as a font rule
    // instead of pixels.
    m_undo->push(new TakeGlyphsCommand(m_document, source, changes, { font, pixels, shift },
                                       tr("Take %1 from %2").arg(taken, font)));
    sayAboutLastStep(text);
    return true;
}

FontDocument::SaveResult ViewerSession::save(QString *error, FontDocument::SaveMode mode)
{
    // With a recipe open its images are not written here, because the next make would draw them
    // again; the changes go to the override files.
    if (m_recipe)
        return saveIntoRecipe(error, mode);
    const FontDocument::SaveResult result = m_document->save(error, mode);
    // After a failure, or a change found on disk, the stack stays unclean and the notes stay in
    // place, so the document still counts as modified.
    if (result != FontDocument::SaveResult::Saved)
        return result;
    // The steps are kept and only marked clean, so undo works past a save. The recipe's save
    // empties the stack instead.
    m_undo->setClean();
    // The files saved are looked up again: a record names the file as it
    // was made.
    m_sources.clear();
    m_changedSinceRecord.clear();
    m_slotsChangedSinceRecord.clear();
    const FontDocument &document = fontDocument();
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
                         .arg(ends.join(tr("; ")));
    emit message(saved);
    return result;
}

FontDocument::SaveResult ViewerSession::saveAs(const QString &target, QString *error)
{
    // Read before saving, since the document's path is the new file afterwards; the message needs
    // both.
    const QString from = fontDocument().path();
    const FontDocument::SaveResult result = m_document->saveAs(target, error);
    if (result != FontDocument::SaveResult::Saved)
        return result;
    // The copy is no image the recipe makes.
    m_recipe.reset();
    m_undo->setClean();
    m_sources.clear();
    m_changedSinceRecord.clear();
    m_slotsChangedSinceRecord.clear();
    emit message(tr("Saved %1 as %2; %1 is as it was.").arg(from, fontDocument().path()));
    return result;
}

QString ViewerSession::changedOnDiskText(const QString &said, bool *shorter) const
{
    *shorter = false;
    // An override file: the save said which, and how.
    if (m_recipe)
        return said;
    const FontDocument &document = fontDocument();
    QStringList changed;
    QVector<QPair<qint64, qint64>> sizes; // per file changed: then and now
    for (const QString &path : document.modifiedFiles()) {
        const FileStamp then = document.stamp(path), now = stampFile(path);
        // Only files whose stamps prove a change are listed. If there are none, the text in said
        // is passed on as the reason.
        if (compareStamps(then, now) != FileChange::Changed)
            continue;
        changed << path;
        // A file that had no size before gets its present size for both values, so it is told
        // neither as changed in size nor as shorter. One that went from 100 to 80 bytes sets
        // *shorter, and later files cannot unset it.
        sizes << qMakePair(then.exists() ? then.size : now.size, now.size);
        *shorter = *shorter || now.size < sizes.last().first;
    }
    // A change seen only in the contents, as the file was copied, shows in
    // no stamp: then as the document said it.
    if (changed.isEmpty())
        return tr("%1.").arg(said);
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

// Gives a sentence with a leading space, ready to be appended to the text in save(). An empty
// result means that nothing could be checked, not that the image differs, and save() then falls
// back on what it knows itself.
QString ViewerSession::verifiedText() const
{
    const FontDocument &document = fontDocument();
    VerifyResult verified;
    if (document.sources().isEmpty()
        || !verifyBesideFonts(*document.sources().first().group, document.path(), &verified)
        || verified.problem != VerifyResult::None)
        return QString();
    const GroupResult &inputs = verified.inputs;
    const QString base = inputs.baseImagePath;
    if (verified.matches()) {
        // A match is still a match when fonts were missing or too short, but the sentence names
        // them, since those slots were not built from a whole font file.
        const QStringList lacking = inputs.missingFontNames() + inputs.fontNames(GroupResult::SlotShort);
        if (lacking.isEmpty())
            return tr(" It is exactly what the font files beside it and %1 build.").arg(base);
        return tr(" It is exactly what the font files beside it and %1 build, with %2 missing or short there.")
                .arg(base, lacking.join(QStringLiteral(", ")));
    }
    QStringList differences;
    const FontGroup &group = *inputs.group;
    for (int i = 0; i < group.slotCount; ++i) {
        // A negative offset means that the slot has no mismatch.
        if (verified.slotMismatch.at(i) < 0)
            continue;
        // Where the mismatch belongs to no glyph, its offset in the file is named in hexadecimal:
        // 4096 is shown as 0x1000.
        const int first = verified.firstGlyph.at(i), count = verified.glyphsDiffering.at(i);
        const QString label = first >= 0 ? glyphLabel(glyphLayout(group, i), first)
                                         : tr("offset 0x%1").arg(verified.slotMismatch.at(i), 0, 16);
        // The label is the first differing glyph, so the rest is one less than the count: a count
        // of 1 gives the label alone, 2 adds 1 more glyph, and 5 adds 4 more glyphs.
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
    return tr(" It differs from what the font files beside it and %1 build: %2.").arg(base, differences.join(tr("; ")));
}

bool ViewerSession::exportSlot(const ExportFormat &format, int source, const QString &target, QString *message)
{
    // Taken as non-const because load() reads a slot that may not have been opened yet. message
    // serves both ends: the reason when loading or writing fails, the summary when the export is
    // done.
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

// Saves the edits as overrides, in stages: sort each loaded slot's changed glyphs into font rules
// and pixels, have the recipe write them and make its images, then open the made image in place of
// the document. On success *error carries the recipe's report in between and is cleared at the
// end.
FontDocument::SaveResult ViewerSession::saveIntoRecipe(QString *error, FontDocument::SaveMode mode)
{
    const FontDocument &document = fontDocument();
    // The glyphs that the take steps still in effect drew, as they drew
    // them, the later step winning: one of them that still holds those bits
    // is saved as the take's rule; one drawn on since, as pixels.
    QHash<QPair<int, int>, QPair<TakeChoice, QByteArray>> taken;
    // Commands from the index on have been undone and do not count: with five steps on the stack
    // and the index at 3, steps 0, 1 and 2 are read.
    for (int step = 0; step < m_undo->index(); ++step) {
        const auto *take = dynamic_cast<const TakeGlyphsCommand *>(m_undo->command(step));
        if (!take)
            continue;
        for (const GlyphChange &change : take->changes())
            taken.insert(qMakePair(take->source(), change.index), qMakePair(take->choice(), change.after));
    }
    QVector<RecipeSession::SlotChanges> changes;
    for (int source = 0; source < document.sources().size(); ++source) {
        if (!document.isLoaded(source))
            continue;
        const SlotSource &slot = document.sources().at(source);
        const GlyphLayout &layout = slot.layout();
        const int present = document.present(source);
        // What is saved follows from the saved bytes and not from the steps, so a glyph changed
        // and then changed back is not written.
        const QVector<int> changed = differingGlyphs(layout, document.savedBytes(source), present,
                                                     document.bytes(source), present);
        if (changed.isEmpty())
            continue;
        RecipeSession::SlotChanges slotChanges;
        slotChanges.slot = slot.slot;
        for (int index : changed) {
            const QByteArray bits = document.glyph(source, index);
            const auto take = taken.constFind(qMakePair(source, index));
            // Pixels are kept for a glyph no take drew, for one whose bits have changed since its
            // take, and for one with no code point.
            if (take == taken.constEnd() || take->second != bits || glyphCodePoint(layout, index) == 0) {
                slotChanges.pixels.insert(index, bits);
                continue;
            }
            const TakeChoice &choice = take->first;
            // Glyphs taken with the same font, size and shift share one rule, even over several
            // steps: taking two glyphs one after the other with equal choices gives a single rule
            // with two indexes.
            auto rule = std::find_if(slotChanges.rules.begin(), slotChanges.rules.end(), [&](const auto &each) {
                return each.first.font == choice.font && each.first.pixels == choice.pixels
                        && each.first.shift == choice.shift;
            });
            if (rule == slotChanges.rules.end())
                slotChanges.rules.append(qMakePair(choice, QVector<int> { index }));
            else
                rule->second << index;
        }
        changes << slotChanges;
    }
    // Only the override files these changes would write are asked about. In the other mode the
    // question is skipped and the save goes ahead.
    if (mode == FontDocument::SaveMode::IfUnchanged) {
        const QString changedOnDisk = m_recipe->changedOnDiskText(changes);
        if (!changedOnDisk.isEmpty()) {
            *error = changedOnDisk;
            return FontDocument::SaveResult::ChangedOnDisk;
        }
    }
    QString said;
    if (!m_recipe->save(changes, error))
        return FontDocument::SaveResult::Failed;
    said = *error;
    // What the make wrote is shown, read again; the steps that led to it
    // are kept in the override files now.
    const int shown = shownSlot();
    FontDocument made;
    QString reason;
    // At this point the overrides are written and the images made, so the error text begins with
    // what was done. The old document and its undo steps stay in place.
    if (!made.open(m_recipe->imagePath(), QLatin1String(m_recipe->fontGroup().name), QString(), &reason)) {
        *error = tr("%1, but %2 cannot be read again: %3").arg(said, m_recipe->imageName(), reason);
        return FontDocument::SaveResult::Failed;
    }
    // Loads in the new document the slots that were loaded in the old one. This must come before
    // setDocument(), which replaces the document asked here.
    for (int source = 0; source < document.sources().size(); ++source) {
        if (document.isLoaded(source))
            made.load(source, &reason);
    }
    m_document->setDocument(made);
    // The steps hold bits from before the make, so undoing them on the new image would mix the
    // two; they are dropped. An empty stack is clean, and the document counts as unmodified.
    m_undo->clear();
    // The files made again are looked up again: their records are new.
    m_sources.clear();
    m_changedSinceRecord.clear();
    m_slotsChangedSinceRecord.clear();
    endComparison();
    // The model was set up on the document before the make, so the slot that was shown is set
    // again from the new one.
    if (shown >= 0)
        showSlot(shown, &reason);
    // Until here *error held the report of a successful save; a caller must not find it there as a
    // reason for failure.
    error->clear();
    emit message(said);
    return FontDocument::SaveResult::Saved;
}
