#ifndef VIEWERWINDOW_H
#define VIEWERWINDOW_H

#include "actions/glyphs/pathslots.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QVector>

struct ExportFormat;
class DifferingGlyphFilter;
class QAction;
class EditableDocument;
class GlyphDelegate;
class GlyphEditor;
class GlyphModel;
class SampleTextPane;
class ViewerSession;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QListView;
class QListWidget;
class QSpinBox;
class QUndoStack;

// A key the viewer knows, as Help → Keyboard Shortcuts lists it: where it
// acts (a menu, or a pane for keys of no menu), what it does and its keys
// in the platform's spelling.
struct KeyboardShortcut
{
    QString where;
    QString what;
    QString keys;

    bool operator==(const KeyboardShortcut &other) const
    {
        return where == other.where && what == other.what && keys == other.keys;
    }
};

// The keys of Edit → Redo: Ctrl+Shift+Z, Ctrl+Y and the platform's own
// (QKeySequence::keyBindings(QKeySequence::Redo)), each once.
QList<QKeySequence> redoKeys(const QList<QKeySequence> &platform);

// Looks inside a font image, a folder of font files or one font file, and
// mends it: its slots, each slot's glyphs as a zoomable grid, an editing
// pane for one glyph, a sample text drawn in every font, and a comparison
// with a second image or folder. What is open and every change to it is the
// session's (ViewerSession); the window lays out, asks and passes on.
class ViewerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ViewerWindow(QWidget *parent = nullptr);
    ~ViewerWindow() override;

    // Opens an image, a folder of font files or a font file (see
    // ViewerSession::open); false, with the reason, when it cannot. Unsaved
    // changes are not asked about here: see maybeSave().
    bool openPath(const QString &path, const QString &group, const QString &slot, QString *error,
                  PathProblem *problem = nullptr);
    bool openImage(const QString &path, QString *error) { return openPath(path, QString(), QString(), error); }
    // Opens a recipe (typeloom.toml) as ViewerSession::openRecipe() does,
    // the pointer waiting while its images are made; openPath() does the
    // same for a path that is a recipe.
    bool openRecipe(const QString &path, const QString &group, QString *error);
    // As openPath(), as the user asked: an image, folder or font file that a
    // recipe beside it makes is first offered to be opened through the
    // recipe, so that a fix is not saved where the next make undoes it.
    bool openOffered(const QString &path, const QString &group, const QString &slot, QString *error,
                     PathProblem *problem = nullptr);
    // File → Show the Large (Small) Image of a recipe: its other group.
    bool showOtherRecipeImage(QString *error);
    // Compares with a second image, folder or font file: the slots of the
    // same font file only. False, with the reason, when it cannot be read or
    // they have no font file in common.
    bool compareWith(const QString &path, QString *error);
    // Writes the glyphs changed here (FontDocument::save). When the file was
    // changed on disk meanwhile, asks whether to save over it; false, with
    // the reason, when nothing was saved, or with an empty one when the
    // user said no.
    bool save(QString *error);
    // File → Save As: the file open, as held, written to `target`
    // (ViewerSession::saveAs()), which is then the file open. False, with
    // the reason, when nothing was written.
    bool saveAs(const QString &target, QString *error);
    // With unsaved changes, asks: save, discard or cancel. True when it may
    // go on.
    bool maybeSave();
    // Writes the slot shown, as shown (edits included), as a file of
    // `format` at `target` (ViewerSession::exportSlot()): File → Export as
    // BDF and the like, one item per format. `message` says what was
    // written, or why nothing was.
    bool exportSlot(const ExportFormat &format, const QString &target, QString *message);
    // The same as a BDF font.
    bool exportBdf(const QString &target, QString *message);

    void showSlot(int slot);
    // Selects a glyph from the find field's text; false with the message
    // shown in the status bar.
    bool find(const QString &query);
    // The next (or previous) glyph that the find field's text names, in any
    // slot, round at either end: F3 and Shift+F3.
    bool findNext(bool forward);
    // The next (or previous) glyph that differs from the one compared with,
    // in any slot, opened for editing beside it: F7 and Shift+F7.
    bool nextDifference(bool forward);
    // The next (or previous) glyph that the render flagged, in any slot,
    // round at either end: F8 and Shift+F8.
    bool nextFlaggedGlyph(bool forward);
    void endComparison();
    // Asks for a font, a size and a shift, previewed, and draws the selected
    // glyphs again from it as one step.
    void takeFromFont();
    // The glyphs selected in the grid, in the session's numbering and in
    // order; the current one when none is.
    QVector<int> selectedGlyphs() const;
    void setZoom(int zoom);
    void moveSlot(int dx, int dy);
    void setOnlyDiffering(bool only);
    // Opens a glyph of the grid in the editing pane, as a double-click or
    // Enter does.
    void editGlyph(const QModelIndex &index);

    // Every key the viewer knows: those of the menus' items, read from the
    // menus themselves (the tools' from their table), then the keys and
    // buttons of the grid and the editing pane that no menu has.
    QVector<KeyboardShortcut> keyboardShortcuts() const;
    // Help → Keyboard Shortcuts: the list above in a window of its own.
    void showKeyboardShortcuts();

    ViewerSession *session() const { return m_session; }
    GlyphModel *glyphModel() const;
    QListWidget *slotList() const { return m_slots; }
    // The glyphs the render flagged in the slot shown, as explain says them.
    QListWidget *flaggedList() const { return m_flagged; }
    QListView *glyphView() const { return m_view; }
    GlyphEditor *editor() const { return m_editor; }
    QUndoStack *undoStack() const;
    EditableDocument *document() const;
    // The line above the grid that sums up the slot shown.
    QString summaryText() const;
    // The count of glyphs that differ from those compared with, as shown.
    QString comparisonText() const;
    // The glyph pixel under the pointer, as the status bar shows it.
    QString pointerText() const;
    int zoom() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolsMenu();
    void createHelpMenu();
    void showPointer(const QPoint &pixel);
    void chooseFile();
    void chooseFolder();
    void chooseSaveAsTarget();
    void chooseComparison();
    void chooseExportTarget(const ExportFormat &format);
    void chooseComparisonFolder();
    void fillRecentMenu();
    // Enter in the find field: finds, or opens the glyph found for editing.
    void findEntered();
    // Selects a glyph of any slot in the grid, shown even when the grid shows
    // only the glyphs that differ.
    void goToGlyph(int source, int index);
    // Fills the list of flagged glyphs for the slot shown.
    void updateFlagged();
    QString slotText(int source) const;
    void openOrComplain(const QString &path);
    // Shows what was just opened at `path`, from slot `first`.
    void showOpened(const QString &path, int first);
    // Whether to open `recipe` in place of `path`, which it makes.
    bool askOpenRecipe(const QString &path, const QString &recipe);
    QString askGroup(const QString &path);
    void warnIfShort(const QString &path);
    void updateTitle();
    void updateComparison();
    void updateEditorComparison();
    void differencesChanged();
    void slotChanged(int source);
    // `why` is the question; `shorter` says that a file is shorter now.
    bool askSaveOverChanges(const QString &why, bool shorter);
    // The glyph the grid's current cell is, in the session's numbering; -1
    // for none.
    int currentGlyph() const;

    ViewerSession *m_session;
    DifferingGlyphFilter *m_filter;
    GlyphDelegate *m_delegate;
    GlyphEditor *m_editor;
    QListWidget *m_slots;
    QListView *m_view;
    QSpinBox *m_zoom;
    QLineEdit *m_find;
    QCheckBox *m_onlyDiffering;
    SampleTextPane *m_sample;
    QLabel *m_summary;
    QLabel *m_comparison; // how many glyphs differ
    QLabel *m_pointer;    // the glyph pixel under the pointer in the editing pane
    QListWidget *m_flagged = nullptr;
    QAction *m_stopComparing = nullptr;
    QAction *m_saveAs = nullptr;
    QAction *m_otherImage = nullptr; // a recipe's other group
    QLabel *m_recipe;                // the recipe open, in the status bar
    QMenu *m_recent = nullptr;       // File → Open Recent, filled as it opens
    // What the find field last found, so that Enter on it opens it.
    QString m_foundQuery;
    int m_foundSource = -1;
    int m_foundIndex = -1;
};

#endif // VIEWERWINDOW_H
