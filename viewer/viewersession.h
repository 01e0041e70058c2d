#ifndef VIEWERSESSION_H
#define VIEWERSESSION_H

#include "actions/glyphs/fontdocument.h"
#include "actions/glyphs/pathslots.h"
#include "actions/provenance/sourcesrecord.h"
#include "viewer/glyphcomparison.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>

class EditableDocument;
class GlyphModel;
class RecipeSession;
class QImage;
struct ExportFormat;
class QUndoStack;
struct FontGroup;
struct GlyphPlace;
struct RedrawnFrom;
struct RedrawnGlyph;

// What the viewer has open and what it has done to it, without a widget:
// the document, its undo stack, the grid's model of the slot shown, the
// comparison with a second image or folder (GlyphComparison), and the
// copied glyph. Every
// change to the document goes through here, as one step on the undo stack;
// widgets only say what the user did.
class ViewerSession : public QObject
{
    Q_OBJECT

public:
    explicit ViewerSession(QObject *parent = nullptr);
    ~ViewerSession() override;

    // The document open, for reading; it changes only through the steps
    // below.
    const FontDocument &fontDocument() const;
    // The document with its change signals, for the models that follow it
    // and for File → Export as BDF.
    EditableDocument *document() const { return m_document; }
    QUndoStack *undoStack() const { return m_undo; }
    GlyphModel *glyphModel() const { return m_model; }
    // Changes not yet saved.
    bool isModified() const;

    // The group's word, "small" or "large", in the viewer's language.
    static QString groupWord(const FontGroup &group);

    // Opens an image, a folder of font files or a font file (see
    // FontDocument::open) in place of the document open, with a clean undo
    // stack and no comparison; `first` is its first slot that can be read.
    // A file not named as an image is refused as a group's image when the
    // group's slots end past its end. False, with the reason, when it
    // cannot: what was open stays, whole.
    bool open(const QString &path, const QString &group, const QString &slot, int *first, QString *error,
              PathProblem *problem = nullptr);
    // Opens a recipe (typeloom.toml): reads it, makes its images as
    // typeloom-cli make does, and opens the image of `group` ("small" or
    // "large"; the small one when empty). Saving then writes the changed
    // glyphs into the recipe's override files and makes the images again.
    // False with the reason (the recipe's errors, or the make's): what was
    // open stays, whole.
    bool openRecipe(const QString &path, const QString &group, int *first, QString *error);
    // The recipe open, or null when what is open is no recipe's.
    const RecipeSession *recipe() const { return m_recipe.get(); }
    // Shows the recipe's image of the other group, with a clean undo stack.
    bool showOtherRecipeImage(int *first, QString *error);

    // The slots of the document open that end short of their place: each
    // one's ending, as SlotReport::missingText() says it.
    QStringList shortSlots() const;

    // Shows slot `source` in the glyph model, the glyphs that differ marked;
    // false, with the reason, when it cannot be read (what was shown stays).
    bool showSlot(int source, QString *error);
    // The slot shown; -1 for none.
    int shownSlot() const;
    // Finds a glyph from the find field's text, looking first in the slot
    // shown (findGlyph()).
    bool findGlyph(const QString &query, GlyphPlace *place, QString *error) const;
    // The glyph after `from` (or before it) that the query names, in any
    // slot, round at either end; `number` and `count` say which of how many.
    bool findNext(const QString &query, const GlyphPlace &from, bool forward, GlyphPlace *place, int *number,
                  int *count, QString *error) const;

    // Compares with a second image, folder or font file: the slots of the
    // same font file only. False, with the reason, when it cannot be read or
    // they have no font file in common.
    bool compareWith(const QString &path, QString *error);
    void endComparison();
    // The comparison, for reading: what differs, the counts, the next
    // difference.
    const GlyphComparison &comparison() const { return m_comparison; }

    // One glyph given new bits by a stroke, a nudge or a clearing, as one
    // step called `what`; one that changes nothing, or cannot be edited, is
    // no step.
    void changeGlyph(int source, int index, const QByteArray &bits, const QString &what);
    // Every glyph of a slot moved by whole pixels, as one step.
    void moveSlot(int source, int dx, int dy);
    void copyGlyph(int source, int index);
    // Pastes the copied glyph over another of the same cell.
    void pasteGlyph(int source, int index);
    // The glyph onto the system's clipboard as a picture of its cell, one
    // picture pixel per glyph pixel, for any drawing program.
    void copyGlyphImage(int source, int index);
    // A picture made the glyph's bits, thresholded to its cell
    // (glyphFromImage()), as one step; from the clipboard, or given. A
    // picture stored on the clipboard by another program is read for the
    // cell alone (readGlyphPicture()): one too large for that is refused.
    void pasteClipboardImage(int source, int index);
    void pasteImage(int source, int index, const QImage &image);

    // Says something about the step just done, such as ink lost at the
    // cell's edge; it is withdrawn (messageWithdrawn()) once that step is
    // undone.
    void sayAboutLastStep(const QString &text);

    // Glyphs of slot `source` drawn again from `font` (a file, "file.ttc:N"
    // or an installed font's name) at `pixels` (0: fitted to the cell) and
    // moved by `shift`, as `typeloom-cli render` draws them: for a preview.
    // False with the reason when the font cannot be used.
    // `from`, when asked for, says which file the font was found in and the
    // size it was drawn at.
    bool drawFromFont(int source, const QVector<int> &indexes, const QString &font, int pixels, const QPoint &shift,
                      QVector<RedrawnGlyph> *glyphs, QString *error, RedrawnFrom *from = nullptr) const;
    // The installed fonts that write slot `source`'s characters, as the
    // lookup that draws from them finds them (installedFamilies()).
    QStringList fontChoices(int source) const;
    // Of those, the one that draws a few of the slot's glyphs exactly as it
    // has them, at the size fitted to the cell (fontThatDrew()): the font it
    // was most likely drawn from; empty when none does.
    QString fontThatDrew(int source) const;
    // The same glyphs taken into the document, as one step; those the font
    // has no glyph for stay as they are, and are named.
    bool takeFromFont(int source, const QVector<int> &indexes, const QString &font, int pixels, const QPoint &shift,
                      QString *error);

    // Where the glyphs of slot `source` came from, as the record of its file
    // says (findSources()): looked up once per slot until the document is
    // opened or saved again.
    const FoundSources &recordedSources(int source) const;
    // The line explain gives of glyph `index` ("啊 (B0A1) c16: WenQuanYi
    // Micro Hei (wqy-microhei.ttc:0) at 17 px, outline, hinted"); empty
    // when its file has no record, or the glyph was changed here since.
    QString glyphSourceLine(int source, int index) const;
    // The font ("file.ttc:N") and size that drew glyph `index`, as recorded;
    // false when that is not known.
    bool fontThatDrewGlyph(int source, int index, QString *font, int *pixels) const;
    // The glyphs of slot `source` that its render flagged (drawn smaller,
    // clipped, drawn blank, from a fallback font, lacking, overridden).
    QVector<int> flaggedGlyphs(int source) const;
    // The flagged glyph after `from` (or before it) in any slot, round at
    // either end; `number` and `count` say which of how many. False when
    // none is flagged.
    bool nextFlagged(const GlyphPlace &from, bool forward, GlyphPlace *place, int *number, int *count) const;

    // FontDocument::save() of the glyphs changed here; once saved, the undo
    // stack is clean and what was saved is said: of an image, how it
    // compares with the font files and base image beside it, as verify
    // compares it (verifiedText()), where they are there.
    FontDocument::SaveResult save(QString *error, FontDocument::SaveMode mode);
    // FontDocument::saveAs(): the document open is then the copy written,
    // its undo steps kept and the stack clean; what was written is said.
    FontDocument::SaveResult saveAs(const QString &target, QString *error);
    // The question when saving finds files changed on disk (`said` is what
    // the document said), in the viewer's language: which files, and how the
    // size of each changed since it was read or saved here ("It was 2752512
    // bytes long and is 100000 bytes now."). `shorter` says whether one is
    // shorter now.
    QString changedOnDiskText(const QString &said, bool *shorter) const;

    // Writes slot `source` as held, edits included, as a file of `format`
    // at `target` (ExportFormat::write: checked first, whole or not at all).
    // `message` says what was written, in the viewer's language ("c16.bdf:
    // 7445 glyphs from c16.DZK, 33 empty left out"), or why nothing was.
    bool exportSlot(const ExportFormat &format, int source, const QString &target, QString *message);

signals:
    // Something to tell the user, in passing.
    void message(const QString &text);
    // What was said about a step no longer holds: the step was undone.
    void messageWithdrawn(const QString &text);
    void modifiedChanged(bool modified);
    // The comparison began or ended, or its count changed.
    void differencesChanged();
    // A glyph or a slot of the document changed, the comparison already
    // following.
    void glyphChanged(int source, int index);
    void slotChanged(int source);

private:
    // Marks the glyphs of the slot shown that differ in the glyph model, and
    // says when the slot has nothing to compare with.
    void markDifferences();
    // " It is exactly what the font files beside it and basefile/T2M.bin
    // build.", or how it differs, as verifyBesideFonts() finds; empty when
    // it cannot be compared so.
    QString verifiedText() const;
    // The bits a picture of `picture`'s size made, as one step.
    void pasteBits(int source, int index, const QByteArray &bits, const QSize &picture);
    // Opens `path` in place of the document open, as open() does, and
    // leaves the recipe as it is.
    bool openDocument(const QString &path, const QString &group, const QString &slot, int *first, QString *error,
                      PathProblem *problem);
    // A save on a recipe: the glyphs changed here into its override files,
    // those taken from a font as rules, then its images made and shown
    // again.
    FontDocument::SaveResult saveIntoRecipe(QString *error, FontDocument::SaveMode mode);
    void documentGlyphChanged(int source, int index);
    void documentSlotChanged(int source);

    EditableDocument *m_document;
    QUndoStack *m_undo;
    GlyphModel *m_model;
    GlyphComparison m_comparison;
    QByteArray m_clipboard; // a copied glyph
    QSize m_clipboardCell;
    QString m_stepMessage; // said about the step that took the undo stack to this index
    int m_stepMessageIndex = -1;
    std::unique_ptr<RecipeSession> m_recipe;
    // The records of the slots' files, as far as asked, and the glyphs
    // changed here since they were found.
    mutable QHash<int, FoundSources> m_sources;
    QSet<quint64> m_changedSinceRecord;
    QSet<int> m_slotsChangedSinceRecord; // many glyphs at once: a move, glyphs taken from a font
};

#endif // VIEWERSESSION_H
