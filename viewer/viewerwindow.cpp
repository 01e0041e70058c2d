/*
 * Builds the viewer's main window and turns menu items, keys, drops and clicks into calls on one
 * ViewerSession, which holds the document, the undo stack and the comparison. Opening ends in
 * showOpened(), which refills the slot list and calls showSlot(); the grid, the editing pane, the
 * sample and the status bar are then brought into step with the slot shown. The session's signals
 * bring changes back the other way. The grid shows the glyph model through a filter, so a row of
 * the view is not a glyph's index until it is mapped. Code that replaces the document calls
 * maybeSave() before it, since openPath() and openRecipe() do not ask.
 */
#include "viewer/viewerwindow.h"

#include "actions/export/exportformats.h"
#include "actions/files/fileprobe.h"
#include "actions/glyphs/fontdocument.h"
#include "actions/glyphs/glyphfinder.h"
#include "model/fontslots.h"
#include "viewer/differingglyphfilter.h"
#include "viewer/editabledocument.h"
#include "viewer/glyphdelegate.h"
#include "viewer/glypheditor.h"
#include "viewer/glyphmodel.h"
#include "viewer/glyphtooltable.h"
#include "viewer/recentfiles.h"
#include "viewer/recipesession.h"
#include "viewer/sampletextpane.h"
#include "viewer/takeglyphdialog.h"
#include "viewer/viewersession.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {

// The top of the zoom box's range. Every zoom goes through that box, so it is clamped there: at
// 16, Zoom In asks for 17, the box stays at 16 and emits nothing.
constexpr int maxZoom = 16;

// Each key sequence once: an action that has one twice reacts to neither
// ("Ambiguous shortcut overload"), and the platform's standard keys may
// already hold those named beside them.
QList<QKeySequence> distinctKeys(const QList<QKeySequence> &keys)
{
    // The first of two equal keys stays in its place, since QAction::shortcut() and the menus show
    // the first key of the list. An empty sequence is dropped as well, as it would spell as
    // nothing in the list of shortcuts.
    QList<QKeySequence> distinct;
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty() && !distinct.contains(key))
            distinct << key;
    }
    return distinct;
}

} // namespace

// The two fixed keys come before the platform's, so Ctrl+Shift+Z is the one a menu shows. A
// platform list of Ctrl+Y and Alt+Shift+Backspace gives three keys: Ctrl+Shift+Z, Ctrl+Y,
// Alt+Shift+Backspace.
QList<QKeySequence> redoKeys(const QList<QKeySequence> &platform)
{
    return distinctKeys(
            QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y")) }
            + platform);
}

// Members are initialised in the order the class declares them, not in the order written here, so
// m_session has to be declared before m_editor and m_sample, which read from it while they are
// made. The widgets made without a parent get one when a layout, a splitter or the status bar
// takes them.
ViewerWindow::ViewerWindow(QWidget *parent)
    : QMainWindow(parent),
      m_session(new ViewerSession(this)),
      m_filter(new DifferingGlyphFilter(this)),
      m_delegate(new GlyphDelegate(this)),
      m_editor(new GlyphEditor(m_session->glyphModel())),
      m_slots(new QListWidget),
      m_view(new QListView),
      m_zoom(new QSpinBox),
      m_find(new QLineEdit),
      m_onlyDiffering(new QCheckBox(tr("Only glyphs that differ"))),
      m_sample(new SampleTextPane(m_session->document())),
      m_summary(new QLabel),
      m_comparison(new QLabel),
      m_pointer(new QLabel),
      m_recipe(new QLabel)
{
    // With nothing open this gives the bare program name. It writes to the m_recipe label too, so
    // the labels have to exist by now.
    updateTitle();
    setAcceptDrops(true);
    // Comes before the connections below because it makes the actions and the flagged list that
    // showSlot() and differencesChanged() write to.
    createMenus();

    // Only the cells in sight are painted: c48 has 8836 glyphs.
    m_view->setObjectName(QStringLiteral("glyphs"));
    m_filter->setSourceModel(m_session->glyphModel());
    // Setting a model gives the view a new selection model, so the connection to selectionModel()
    // below has to come after this line; made earlier, it would listen to one no longer used.
    m_view->setModel(m_filter);
    // The glyph chosen: where it came from, where that is recorded.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // The current index is the filter's and is mapped to the glyph's own index first. A glyph
        // without a recorded source gives an empty line, and the status bar then keeps what it
        // says.
        const QString line = m_session->glyphSourceLine(m_session->shownSlot(), m_filter->mapToSource(current).row());
        if (!line.isEmpty())
            statusBar()->showMessage(line);
    });
    m_view->setItemDelegate(m_delegate);
    m_view->setViewMode(QListView::IconMode);
    m_view->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about unless it is told otherwise; the cells have to stay in
    // the order of the slot's glyphs.
    m_view->setMovement(QListView::Static);
    // The view measures one cell and takes that size for the rest, which spares a call per glyph.
    // It holds as long as the delegate gives the cells of a slot one size.
    m_view->setUniformItemSizes(true);
    // The cells are placed some at a time between events, so a large slot appears quickly. The
    // price is that a cell far down has no place yet: goToGlyph(), setZoom() and compareWith()
    // switch to a single pass for a moment where they need one.
    m_view->setLayoutMode(QListView::Batched);
    m_view->setMouseTracking(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Wheel events reach the viewport, not the list view itself, so the filter has to sit there
    // for eventFilter() to see them.
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QListView::activated, this, &ViewerWindow::editGlyph);
    // Where the style also counts a double-click as an activation, editGlyph() runs twice for it;
    // the second call shows the same glyph again.
    connect(m_view, &QListView::doubleClicked, this, &ViewerWindow::editGlyph);

    m_zoom->setRange(1, maxZoom);
    // Set before valueChanged is connected below, so the starting value does not lay the grid out.
    // For the same reason the sample is told its zoom by hand here.
    m_zoom->setValue(m_delegate->zoom());
    m_zoom->setSuffix(QStringLiteral("×"));
    m_sample->setZoom(m_zoom->value());
    m_find->setObjectName(QStringLiteral("find"));
    m_find->setPlaceholderText(tr("Find: 啊, B0A1, 0x41 or an offset such as 0xb040"));
    // differencesChanged() switches this on and off with the comparison.
    m_onlyDiffering->setEnabled(false);
    m_comparison->setObjectName(QStringLiteral("comparison"));
    statusBar()->addPermanentWidget(m_comparison);
    m_recipe->setObjectName(QStringLiteral("recipe"));
    statusBar()->addPermanentWidget(m_recipe);
    m_pointer->setObjectName(QStringLiteral("pointer"));
    statusBar()->addPermanentWidget(m_pointer);
    connect(m_editor, &GlyphEditor::pointedAt, this, &ViewerWindow::showPointer);
    connect(m_zoom, QOverload<int>::of(&QSpinBox::valueChanged), this, &ViewerWindow::setZoom);
    // The list's current row is what chooses the slot: code that wants another slot moves the row
    // and lets this connection call showSlot(). Where the row must move without that, a
    // QSignalBlocker is put on the list.
    connect(m_slots, &QListWidget::currentRowChanged, this, &ViewerWindow::showSlot);
    connect(m_find, &QLineEdit::returnPressed, this, &ViewerWindow::findEntered);
    connect(m_onlyDiffering, &QCheckBox::toggled, this, &ViewerWindow::setOnlyDiffering);
    connect(m_session, &ViewerSession::modifiedChanged, this, &ViewerWindow::updateTitle);
    connect(m_session, &ViewerSession::differencesChanged, this, &ViewerWindow::differencesChanged);
    connect(m_session, &ViewerSession::glyphChanged, m_sample, &SampleTextPane::redraw);
    connect(m_session, &ViewerSession::slotChanged, this, &ViewerWindow::slotChanged);
    // A stroke reaches the document through the session alone, which makes it one undo step; the
    // editing pane does not write to the document by itself.
    connect(m_editor, &GlyphEditor::glyphEdited, m_session, &ViewerSession::changeGlyph);
    const auto say = [this](const QString &text) { statusBar()->showMessage(text); };
    connect(m_session, &ViewerSession::message, this, say);
    // The editor speaks only of the edit just made: it goes when that is undone.
    connect(m_editor, &GlyphEditor::message, m_session, &ViewerSession::sayAboutLastStep);
    // The message is withdrawn only while it is still the one shown, so that undoing a step does
    // not wipe out something said later.
    connect(m_session, &ViewerSession::messageWithdrawn, this, [this](const QString &text) {
        if (statusBar()->currentMessage() == text)
            statusBar()->clearMessage();
    });
    connect(m_sample, &SampleTextPane::message, this, say);
    // The slot's summary follows every edit, undo and redo.
    connect(m_session->glyphModel(), &GlyphModel::reportChanged, this,
            [this] { m_summary->setText(slotSummary(m_session->glyphModel()->report())); });

    // The slot's summary on a line of its own: it is long.
    m_summary->setWordWrap(true);
    m_find->setMinimumWidth(300);
    auto *controls = new QHBoxLayout;
    controls->addWidget(m_find, 1);
    controls->addWidget(m_onlyDiffering);
    controls->addWidget(new QLabel(tr("Zoom")));
    controls->addWidget(m_zoom);
    auto *grid = new QWidget;
    auto *gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_summary);
    gridLayout->addLayout(controls);
    gridLayout->addWidget(m_view, 1);

    auto *top = new QSplitter(Qt::Horizontal);
    top->addWidget(m_slots);
    top->addWidget(grid);
    top->addWidget(m_editor);
    // The editing pane grows with the window as the grid does.
    top->setStretchFactor(1, 1);
    top->setStretchFactor(2, 1);
    // The widths add up to 1200, the window's starting width. The docks on the right take part of
    // that, so the splitter shares what is left in the same proportions. The slot list has no
    // stretch factor and keeps its width when the window grows.
    top->setSizes({ 170, 560, 470 });

    // The sample's pane can be dragged taller.
    auto *main = new QSplitter(Qt::Vertical);
    main->addWidget(top);
    main->addWidget(m_sample);
    // Of extra height the grid's part gets three shares and the sample one: a window made 80
    // pixels taller gives 60 to the first and 20 to the second.
    main->setStretchFactor(0, 3);
    main->setStretchFactor(1, 1);
    setCentralWidget(main);
    resize(1200, 760);
    statusBar()->showMessage(tr("Open ziku.bin, ziku48.bin, a folder of font files or a .DZK file, or drop one here."));
}

// The session's undo stack says it is clean again as it is destroyed, after
// this window has stopped being one: it must not reach the window then.
ViewerWindow::~ViewerWindow()
{
    // The session is a child of the window and is deleted by the base classes' destructors, after
    // this body has run. By then a call to a slot of ViewerWindow would reach an object whose own
    // part is gone.
    m_session->disconnect(this);
}

// Runs once, from the constructor. Besides the menus it makes the docks and sets m_otherImage,
// m_recent, m_saveAs, m_stopComparing and m_flagged, which later methods use without testing them
// for null.
void ViewerWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *open = file->addAction(tr("&Open…"), this, &ViewerWindow::chooseFile);
    open->setShortcut(QKeySequence::Open);
    file->addAction(tr("Open &Folder…"), this, &ViewerWindow::chooseFolder);
    m_otherImage = file->addAction(tr("Show the &Large Image"), this, [this] {
        QString error;
        // The tests run from left to right: Cancel in maybeSave() ends the matter with the image
        // still shown, and a false with an empty error, which is what no open recipe gives, is
        // passed over in silence.
        if (maybeSave() && !showOtherRecipeImage(&error) && !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    m_otherImage->setObjectName(QStringLiteral("otherRecipeImage"));
    m_otherImage->setVisible(false);
    m_recent = file->addMenu(tr("Open &Recent"));
    m_recent->setObjectName(QStringLiteral("recent"));
    // Filled each time it is about to show, so entries added or cleared since the last time need
    // no other update.
    connect(m_recent, &QMenu::aboutToShow, this, &ViewerWindow::fillRecentMenu);
    QAction *saveAction = file->addAction(tr("&Save"), this, [this] {
        QString error;
        // A false with an empty error means that the user declined to save over a file changed on
        // disk. That was an answer, not a failure, so no second box follows.
        if (!save(&error) && !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    saveAction->setShortcut(QKeySequence::Save);
    m_saveAs = file->addAction(tr("Save &As…"), this, &ViewerWindow::chooseSaveAsTarget);
    // Not every platform has keys for it: Ctrl+Shift+S as most programs.
    m_saveAs->setShortcuts(distinctKeys(QKeySequence::keyBindings(QKeySequence::SaveAs)
                                        + QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Shift+S")) }));
    m_saveAs->setEnabled(false);
    file->addSeparator();
    file->addAction(tr("&Compare with…"), this, &ViewerWindow::chooseComparison);
    file->addAction(tr("Compare with a Fol&der…"), this, &ViewerWindow::chooseComparisonFolder);
    m_stopComparing = file->addAction(tr("S&top Comparing"), this, &ViewerWindow::endComparison);
    m_stopComparing->setEnabled(false);
    file->addSeparator();
    // Each lambda holds a reference to its row, so the list that exportFormats() returns has to
    // outlive the window and must not be rebuilt while it is open.
    for (const ExportFormat &format : exportFormats())
        file->addAction(tr("Export as &%1…").arg(format.title), this, [this, &format] { chooseExportTarget(format); });
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // The stack itself enables this action and adds the name of the step to its text, so nothing
    // here has to follow the stack's state.
    QAction *undo = m_session->undoStack()->createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_session->undoStack()->createRedoAction(this, tr("&Redo"));
    redo->setShortcuts(distinctKeys(
            QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y")) }
            + QKeySequence::keyBindings(QKeySequence::Redo)));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction *copy = edit->addAction(tr("&Copy Glyph"), this,
                                    [this] { m_session->copyGlyph(m_session->shownSlot(), currentGlyph()); });
    copy->setShortcut(QKeySequence::Copy);
    QAction *paste = edit->addAction(tr("&Paste Glyph"), this,
                                     [this] { m_session->pasteGlyph(m_session->shownSlot(), currentGlyph()); });
    paste->setShortcut(QKeySequence::Paste);
    // Goes to the editing pane and so clears the glyph open there, where Copy and Paste above act
    // on the grid's current glyph. The two can be different glyphs.
    QAction *clear = edit->addAction(tr("C&lear Glyph"), m_editor, &GlyphEditor::clearGlyph);
    clear->setShortcut(QKeySequence::Delete);
    // Through the system's clipboard, to and from any drawing program.
    QAction *copyImage = edit->addAction(tr("Copy Glyph as P&icture"), this,
                                         [this] { m_session->copyGlyphImage(m_session->shownSlot(), currentGlyph()); });
    copyImage->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QAction *pasteImage = edit->addAction(tr("Paste Picture into &Glyph"), this, [this] {
        m_session->pasteClipboardImage(m_session->shownSlot(), currentGlyph());
    });
    pasteImage->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    edit->addSeparator();
    // For fonts that sit off in their cells, such as the 72 and 96 fonts.
    QMenu *move = edit->addMenu(tr("&Move Every Glyph of the Slot"));
    // The shifts are in glyph pixels with y growing downwards, so Up is (0, -1) and Down is (0,
    // 1).
    const struct
    {
        QString text;
        int dx, dy;
        QString keys;
    } moves[] = { { tr("&Left"), -1, 0, QStringLiteral("Ctrl+Shift+Left") },
                  { tr("&Right"), 1, 0, QStringLiteral("Ctrl+Shift+Right") },
                  { tr("&Up"), 0, -1, QStringLiteral("Ctrl+Shift+Up") },
                  { tr("&Down"), 0, 1, QStringLiteral("Ctrl+Shift+Down") } };
    for (const auto &m : moves) {
        // Copied into locals because the lambda outlives the array: `moves` is gone when this
        // method returns, while the action can be chosen as long as the window is there.
        const int dx = m.dx, dy = m.dy;
        QAction *action = move->addAction(m.text, this, [this, dx, dy] { moveSlot(dx, dy); });
        action->setShortcut(QKeySequence(m.keys));
    }

    edit->addSeparator();
    QAction *takeAction = edit->addAction(tr("&Take from a Font…"), this, &ViewerWindow::takeFromFont);
    takeAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));

    QMenu *view = menuBar()->addMenu(tr("&View"));
    QAction *findAction = view->addAction(tr("&Find Glyph"), this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    findAction->setShortcut(QKeySequence::Find);
    // Zooming goes through the box, which clamps the value and then calls setZoom() by its signal;
    // nothing is laid out when the box is already at its limit.
    QAction *zoomIn = view->addAction(tr("Zoom &In"), this, [this] { m_zoom->setValue(m_zoom->value() + 1); });
    zoomIn->setShortcuts(distinctKeys(QKeySequence::keyBindings(QKeySequence::ZoomIn)
                                      + QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+=")) }));
    QAction *zoomOut = view->addAction(tr("Zoom &Out"), this, [this] { m_zoom->setValue(m_zoom->value() - 1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);

    // Through the matches of the find field and the differences, in every
    // slot.
    view->addSeparator();
    QAction *findNextAction = view->addAction(tr("Find &Next"), this, [this] { findNext(true); });
    findNextAction->setShortcuts(distinctKeys(QList<QKeySequence> { QKeySequence(Qt::Key_F3) }
                                              + QKeySequence::keyBindings(QKeySequence::FindNext)));
    QAction *findPrevious = view->addAction(tr("Find P&revious"), this, [this] { findNext(false); });
    findPrevious->setShortcuts(distinctKeys(QList<QKeySequence> { QKeySequence(Qt::SHIFT | Qt::Key_F3) }
                                            + QKeySequence::keyBindings(QKeySequence::FindPrevious)));
    QAction *nextDiff = view->addAction(tr("Next &Difference"), this, [this] { nextDifference(true); });
    nextDiff->setShortcut(QKeySequence(Qt::Key_F7));
    QAction *previousDiff = view->addAction(tr("Previous Differen&ce"), this, [this] { nextDifference(false); });
    previousDiff->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7));
    QAction *nextFlagged = view->addAction(tr("Next Fla&gged Glyph"), this, [this] { nextFlaggedGlyph(true); });
    nextFlagged->setShortcut(QKeySequence(Qt::Key_F8));
    QAction *previousFlagged = view->addAction(tr("Previous Flagged Gl&yph"), this,
                                               [this] { nextFlaggedGlyph(false); });
    previousFlagged->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    view->addSeparator();
    // Every step since the document was opened, the one it is at marked:
    // choosing one undoes or redoes up to it.
    auto *history = new QDockWidget(tr("Undo History"), this);
    history->setObjectName(QStringLiteral("undoHistory"));
    auto *steps = new QUndoView(m_session->undoStack());
    steps->setEmptyLabel(tr("As opened"));
    history->setWidget(steps);
    addDockWidget(Qt::RightDockWidgetArea, history);
    resizeDocks({ history }, { 180 }, Qt::Horizontal);
    // The dock's own action, ticked while the dock is open. Its text is the dock's title until the
    // one with a keyboard letter is set here.
    QAction *showHistory = history->toggleViewAction();
    showHistory->setText(tr("&Undo History"));
    view->addAction(showHistory);
    // The glyphs the render flagged in the slot shown, each as explain says
    // where it came from; choosing one goes to it. Beside the history, so
    // that the grid keeps its width.
    auto *flaggedDock = new QDockWidget(tr("Flagged Glyphs"), this);
    flaggedDock->setObjectName(QStringLiteral("flaggedGlyphs"));
    m_flagged = new QListWidget;
    m_flagged->setObjectName(QStringLiteral("flaggedList"));
    flaggedDock->setWidget(m_flagged);
    addDockWidget(Qt::RightDockWidgetArea, flaggedDock);
    tabifyDockWidget(history, flaggedDock);
    history->raise();
    // A row carries the index of its glyph under Qt::UserRole and belongs to the slot shown,
    // because updateFlagged() refills the list whenever that slot changes. Both a click and an
    // activation lead here; where one gesture counts as both, the second call goes to the same
    // glyph.
    connect(m_flagged, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { goToGlyph(m_session->shownSlot(), item->data(Qt::UserRole).toInt()); });
    connect(m_flagged, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { goToGlyph(m_session->shownSlot(), item->data(Qt::UserRole).toInt()); });
    QAction *showFlagged = flaggedDock->toggleViewAction();
    showFlagged->setText(tr("F&lagged Glyphs"));
    view->addAction(showFlagged);
    createToolsMenu();
    createHelpMenu();
}

// The editing pane's tools, as their table lists them (glyphtooltable.h),
// with a pixel editor's keys. Their keys act only while the pane has the
// focus: in the grid, typing a glyph's label jumps to it.
void ViewerWindow::createToolsMenu()
{
    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    // The same items on a tool bar, the tool chosen shown pressed.
    QToolBar *bar = addToolBar(tr("Tools"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    // An action group is exclusive by default: ticking one tool unticks the one before, in the
    // menu and on the tool bar alike, since both show the same action.
    auto *group = new QActionGroup(this);
    for (const DrawingTool &row : drawingTools()) {
        const GlyphTool tool = row.tool;
        QAction *action = tools->addAction(toolIcon(row.icon), toolText(row.text), this,
                                           [this, tool] { m_editor->setTool(tool); });
        action->setObjectName(QStringLiteral("tool%1").arg(int(tool)));
        action->setCheckable(true);
        // Ticks the tool the pane already has. setChecked() does not emit triggered(), so
        // setTool() is not called while the menu is being built.
        action->setChecked(tool == m_editor->tool());
        action->setShortcut(QKeySequence(QLatin1String(row.keys)));
        action->setShortcutContext(Qt::WidgetShortcut);
        // Read back from the action, so this has to come after its key is set. The name is taken
        // without the letter marked for the keyboard.
        action->setToolTip(
                tr("%1 (%2)").arg(stepName(action->text()), action->shortcut().toString(QKeySequence::NativeText)));
        group->addAction(action);
        // A key with Qt::WidgetShortcut works only while a widget that holds the action has the
        // focus. Being in the menu and on the bar is not enough: without this line the key would
        // do nothing in the editing pane.
        m_editor->addAction(action);
        bar->addAction(action);
    }
    tools->addSeparator();
    bar->addSeparator();
    for (const WholeGlyphChange &row : wholeGlyphChanges()) {
        const GlyphTransform transform = row.transform;
        // Not checkable and not in the group: a whole-glyph change happens once when chosen, and
        // the drawing tool stays the one it was.
        QAction *action = tools->addAction(toolIcon(row.icon), toolText(row.text), this,
                                           [this, transform] { m_editor->transformGlyph(transform); });
        action->setShortcut(QKeySequence(QLatin1String(row.keys)));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setToolTip(
                tr("%1 (%2)").arg(stepName(action->text()), action->shortcut().toString(QKeySequence::NativeText)));
        m_editor->addAction(action);
        bar->addAction(action);
    }
}

void ViewerWindow::createHelpMenu()
{
    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Keyboard Shortcuts"), this, &ViewerWindow::showKeyboardShortcuts);
}

// The list is read from the menus as they stand, so an item given a key later shows up by itself.
// The rows written out at the end describe mouse and typing behaviour that no action holds; they
// have to be changed by hand when that behaviour changes.
QVector<KeyboardShortcut> ViewerWindow::keyboardShortcuts() const
{
    QVector<KeyboardShortcut> keys;
    // The menus' items with keys, submenus by their path.
    // A menu's own items first, then those of its submenus under their
    // path, so that each heading comes once.
    std::function<void(const QString &, const QList<QAction *> &)> walk = [&](const QString &where,
                                                                              const QList<QAction *> &actions) {
        // Submenus are put aside and walked after the loop. Walked at once, they would split their
        // parent's rows in two, and showKeyboardShortcuts() would print the parent's heading
        // twice.
        QList<QAction *> submenus;
        for (QAction *action : actions) {
            if (action->menu()) {
                submenus << action;
                continue;
            }
            QStringList spelled;
            for (const QKeySequence &key : action->shortcuts())
                spelled << key.toString(QKeySequence::NativeText);
            // Leaves out separators as well as items without a key, since neither has a shortcut
            // to spell. A menu in which nothing has a key therefore gets no heading.
            if (spelled.isEmpty())
                continue;
            // In these menus this context marks the actions of createToolsMenu(), whose keys do
            // nothing in the grid.
            const QString what = action->shortcutContext() == Qt::WidgetShortcut
                    ? tr("%1 (in the editing pane)").arg(stepName(action->text()))
                    : stepName(action->text());
            keys.append({ where, what, spelled.join(QStringLiteral(", ")) });
        }
        // The path grows with each level: the four moves come under "Edit → Move Every Glyph of
        // the Slot". The lambda can call itself because `walk` is a named std::function captured
        // by reference.
        for (QAction *submenu : qAsConst(submenus))
            walk(where + QStringLiteral(" → ") + stepName(submenu->text()), submenu->menu()->actions());
    };
    for (QAction *menu : menuBar()->actions()) {
        if (menu->menu())
            walk(stepName(menu->text()), menu->menu()->actions());
    }
    // What no menu item does.
    const QString grid = tr("The grid"), pane = tr("The editing pane");
    keys.append({ grid, tr("Edit the glyph"), tr("Enter, or a double-click") });
    keys.append({ grid, tr("Go to a glyph by its label"), tr("Typing the label") });
    keys.append({ grid, tr("Zoom"), tr("Ctrl+wheel") });
    keys.append({ pane, tr("Draw ink with the tool"), tr("Left button") });
    keys.append({ pane, tr("Draw paper with the tool"), tr("Right button, or Alt+left button") });
    keys.append({ pane, tr("Move the glyph by a pixel"), tr("Arrow keys") });
    keys.append({ pane, tr("Zoom about the pointer"), tr("Ctrl+wheel") });
    keys.append({ pane, tr("Scroll, zoomed in"), tr("Wheel; Shift+wheel sideways") });
    return keys;
}

void ViewerWindow::showKeyboardShortcuts()
{
    // Built the first time it is asked for and found again by its name after that. Closing it
    // merely hides it, so a second call shows the same dialog, with the keys as they were when it
    // was built.
    auto *dialog = findChild<QDialog *>(QStringLiteral("keyboardShortcuts"));
    if (!dialog) {
        dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("keyboardShortcuts"));
        dialog->setWindowTitle(tr("Keyboard Shortcuts"));
        auto *tree = new QTreeWidget;
        tree->setColumnCount(2);
        tree->setHeaderLabels({ tr("Action"), tr("Keys") });
        tree->setRootIsDecorated(false);
        QTreeWidgetItem *section = nullptr;
        for (const KeyboardShortcut &key : keyboardShortcuts()) {
            // A heading is added when `where` differs from that of the section before, which works
            // because keyboardShortcuts() keeps the rows of one heading together. Headings and
            // rows are all top-level items, so the four spaces before a row's text are what set it
            // in.
            if (!section || section->text(0) != key.where) {
                section = new QTreeWidgetItem(tree, { key.where });
                QFont bold = section->font(0);
                bold.setBold(true);
                section->setFont(0, bold);
                section->setFirstColumnSpanned(true);
            }
            new QTreeWidgetItem(tree, { QStringLiteral("    ") + key.what, key.keys });
        }
        tree->resizeColumnToContents(0);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(tree);
        layout->addWidget(buttons);
        dialog->resize(620, 640);
    }
    // Shown without blocking, so the list can stay open while the user works; raise() brings it
    // forward when it was open behind the window.
    dialog->show();
    dialog->raise();
}

// A negative x stands for no pixel under the pointer and empties the label.
void ViewerWindow::showPointer(const QPoint &pixel)
{
    m_pointer->setText(pixel.x() < 0 ? QString() : tr("x %1, y %2").arg(pixel.x()).arg(pixel.y()));
}

QString ViewerWindow::pointerText() const
{
    return m_pointer->text();
}

int ViewerWindow::zoom() const
{
    return m_zoom->value();
}

GlyphModel *ViewerWindow::glyphModel() const
{
    return m_session->glyphModel();
}

QUndoStack *ViewerWindow::undoStack() const
{
    return m_session->undoStack();
}

EditableDocument *ViewerWindow::document() const
{
    return m_session->document();
}

int ViewerWindow::currentGlyph() const
{
    // The index of the glyph in its slot, whatever the filter hides. Without a current glyph the
    // mapped index is invalid and its row is -1, which is what callers test for.
    return m_filter->mapToSource(m_view->currentIndex()).row();
}

// Qt replaces "[*]" by its mark for unsaved changes while the window is set as modified, so the
// title needs no rebuilding by hand for that. On a recipe it reads "typeloom.toml —
// small/ziku.bin[*] — Typeloom Viewer", and the first two parts also go to the status bar.
void ViewerWindow::updateTitle()
{
    const QString path = m_session->fontDocument().path();
    const RecipeSession *recipe = m_session->recipe();
    const QString shown = recipe ? tr("%1 — %2").arg(recipe->recipeName(), recipe->imageName()) : QString();
    setWindowTitle(path.isEmpty()   ? tr("Typeloom Viewer")
                           : recipe ? tr("%1[*] — Typeloom Viewer").arg(shown)
                                    : tr("%1[*] — Typeloom Viewer").arg(QFileInfo(path).fileName()));
    setWindowModified(m_session->isModified());
    m_recipe->setText(shown);
}

// Replaces the document without a question about unsaved changes; callers such as chooseFile()
// have asked by then. For a recipe `slot` and `problem` are not used. On failure nothing in the
// window is touched, as the session keeps what was open.
bool ViewerWindow::openPath(const QString &path, const QString &group, const QString &slot, QString *error,
                            PathProblem *problem)
{
    if (RecipeSession::isRecipe(path))
        return openRecipe(path, group, error);
    int first = -1;
    if (!m_session->open(path, group, slot, &first, error, problem))
        return false;
    showOpened(path, first);
    return true;
}

// `error` must point to a string: a failure is read from it for the status bar as well as handed
// to the caller.
bool ViewerWindow::openRecipe(const QString &path, const QString &group, QString *error)
{
    // A make that draws every slot takes seconds: said before it starts.
    statusBar()->showMessage(tr("Making the images of %1…").arg(QFileInfo(path).fileName()));
    // Painted at once, because the event loop does not run again until the make below is over and
    // the message would otherwise appear too late.
    statusBar()->repaint();
    // Override cursors are stacked, so each one set needs one restored. That is why the result is
    // kept and tested only after the restore: a return between the two would leave the wait cursor
    // on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int first = -1;
    const bool opened = m_session->openRecipe(path, group, &first, error);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        statusBar()->showMessage(*error);
        return false;
    }
    showOpened(path, first);
    const RecipeSession *recipe = m_session->recipe();
    // Said after showOpened(), which puts the path into the status bar and would replace this.
    statusBar()->showMessage(recipe->openedText());
    // The images shown may be older than the recipe: said where it cannot
    // be missed.
    if (!recipe->makeProblems().isEmpty()) {
        auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                    tr("%1 could not make everything:").arg(recipe->recipeName()), QMessageBox::Ok,
                                    this);
        box->setObjectName(QStringLiteral("recipeMakeProblems"));
        box->setInformativeText(recipe->makeProblems().join(QLatin1Char('\n')));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the caller goes on while the box is up; the attribute set
        // above deletes it when it is closed.
        box->open();
    }
    return true;
}

// Puts one question before openPath(): when a recipe makes this file, open that instead? A path
// that is itself a recipe skips the question. When the recipe is chosen, the group it makes the
// file for is used and `group` is ignored; when it is declined, the path is opened as given.
bool ViewerWindow::openOffered(const QString &path, const QString &group, const QString &slot, QString *error,
                               PathProblem *problem)
{
    // Has a meaning only when recipeMaking() returns a recipe: 0 for the small group, 1 for the
    // large one. It serves as an index into fontGroups() below, after the test that the recipe is
    // not empty.
    int made = -1;
    const QString recipe = RecipeSession::isRecipe(path) ? QString() : RecipeSession::recipeMaking(path, &made);
    if (!recipe.isEmpty() && askOpenRecipe(path, recipe))
        return openRecipe(recipe, QLatin1String(fontGroups()[made]->name), error);
    return openPath(path, group, slot, error, problem);
}

bool ViewerWindow::askOpenRecipe(const QString &path, const QString &recipe)
{
    QMessageBox box(QMessageBox::Question, windowTitle(), RecipeSession::madeByText(path, recipe),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("madeByRecipe"));
    QPushButton *openRecipe = box.addButton(tr("Open the Recipe"), QMessageBox::AcceptRole);
    openRecipe->setObjectName(QStringLiteral("openRecipe"));
    // Named after what the path is: a folder first, then a file whose name is that of a group's
    // image, and a font file for the rest.
    QPushButton *openItself = box.addButton(QFileInfo(path).isDir()      ? tr("Open the Folder")
                                                    : groupOfImage(path) ? tr("Open the Image")
                                                                         : tr("Open the Font File"),
                                            QMessageBox::RejectRole);
    openItself->setObjectName(QStringLiteral("openImage"));
    box.setDefaultButton(openRecipe);
    // Escape or closing the box counts as opening the file itself, so the question has two
    // outcomes and no way to call the opening off.
    box.setEscapeButton(openItself);
    box.exec();
    return box.clickedButton() == openRecipe;
}

bool ViewerWindow::showOtherRecipeImage(QString *error)
{
    // `error` is left as it was, which the menu item takes as nothing to report.
    if (!m_session->recipe())
        return false;
    int first = -1;
    if (!m_session->showOtherRecipeImage(&first, error)) {
        statusBar()->showMessage(*error);
        return false;
    }
    // The recipe's own file is passed on, not the image's, so Open Recent lists the recipe. The
    // message showOpened() leaves is then replaced by the path of the image now shown.
    showOpened(m_session->recipe()->recipe().file, first);
    statusBar()->showMessage(m_session->recipe()->imagePath());
    return true;
}

// Brings the window into step with a document the session has already opened. The order counts:
// the pane and the last find are cleared first, since their indexes belong to the document before;
// the list is filled before a row is chosen; and the warning about a short file comes last so that
// its message stays.
void ViewerWindow::showOpened(const QString &path, int first)
{
    m_editor->showGlyph(-1, -1);
    // Forgets the last find, so that Enter in the find field searches the new document and does
    // not open a glyph by an old index.
    m_foundSource = m_foundIndex = -1;
    RecentFiles::add(path);
    updateTitle();
    const RecipeSession *recipe = m_session->recipe();
    // One file is saved as another; a folder's files each where they are; a
    // recipe's images are what it makes.
    m_saveAs->setEnabled(m_session->fontDocument().kind() != FontDocument::Kind::Folder && !recipe);
    m_otherImage->setVisible(recipe);
    if (recipe)
        m_otherImage->setText(recipe->group() == 0 ? tr("Show the &Large Image") : tr("Show the &Small Image"));
    // Clearing and filling the list moves its current row, and each move would call showSlot() on
    // a half-filled list. With the signals held back, the one call below does it once.
    const QSignalBlocker blocker(m_slots);
    m_slots->clear();
    for (int source = 0; source < m_session->fontDocument().sources().size(); ++source)
        m_slots->addItem(slotText(source));
    // Put there before showSlot(), so that an error from that replaces the path and stays
    // readable.
    statusBar()->showMessage(path);
    m_slots->setCurrentRow(first);
    showSlot(first);
    m_sample->redraw();
    warnIfShort(path);
}

// A short file shows its last glyphs crossed out; this says why, once.
void ViewerWindow::warnIfShort(const QString &path)
{
    const QStringList ends = m_session->shortSlots();
    if (ends.isEmpty())
        return;
    const QString text = tr("%1 is shorter than its slots: %2").arg(path, ends.join(tr("; ")));
    statusBar()->showMessage(text);
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("shortImage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Does nothing for a row outside the document, such as the -1 a list without a current row
// reports. It is called by the list's signal, and directly where that signal is blocked or the
// same slot has to be shown anew.
void ViewerWindow::showSlot(int slot)
{
    if (slot < 0 || slot >= m_session->fontDocument().sources().size())
        return;
    QString error;
    if (!m_session->showSlot(slot, &error)) {
        statusBar()->showMessage(error);
        const QSignalBlocker blocker(m_slots);
        // The list has already moved to the row that cannot be read. It is put back to the slot
        // still on screen, with its signals blocked so that this does not call showSlot() again.
        m_slots->setCurrentRow(m_session->shownSlot());
        return;
    }
    m_summary->setText(slotSummary(m_session->glyphModel()->report()));
    // Drops the selection and the current glyph, whose rows belonged to the slot before.
    m_view->reset();
    m_view->doItemsLayout();
    m_view->scrollToTop();
    m_sample->setShownSlot(slot);
    // A glyph of this very slot stays open in the pane; one of another slot is closed. This comes
    // before updateComparison(), which asks for the copy of whatever glyph the pane holds.
    if (m_editor->source() != slot)
        m_editor->showGlyph(-1, -1);
    updateComparison();
    updateFlagged();
}

void ViewerWindow::updateFlagged()
{
    m_flagged->clear();
    const int source = m_session->shownSlot();
    for (int index : m_session->flaggedGlyphs(source)) {
        auto *item = new QListWidgetItem(m_session->glyphSourceLine(source, index), m_flagged);
        // The glyph's index, from which a click finds it again; the text of the row is for reading
        // only.
        item->setData(Qt::UserRole, index);
    }
}

bool ViewerWindow::nextFlaggedGlyph(bool forward)
{
    GlyphPlace place;
    int number = 0, count = 0;
    // The search starts from the glyph current in the grid. With none chosen its index is -1.
    if (!m_session->nextFlagged({ m_session->shownSlot(), currentGlyph() }, forward, &place, &number, &count)) {
        statusBar()->showMessage(tr("No glyph is flagged: the files open have no record of their render, or "
                                    "it flagged none."));
        return false;
    }
    // goToGlyph() writes the glyph's tool tip into the status bar, so the count has to be said
    // after it.
    goToGlyph(place.source, place.index);
    statusBar()->showMessage(tr("%1 of %2 flagged: %3")
                                     .arg(number)
                                     .arg(count)
                                     .arg(m_session->glyphSourceLine(place.source, place.index)));
    return true;
}

bool ViewerWindow::find(const QString &query)
{
    GlyphPlace place;
    QString error;
    if (!m_session->findGlyph(query, &place, &error)) {
        statusBar()->showMessage(error);
        return false;
    }
    goToGlyph(place.source, place.index);
    // Kept for findEntered(), which opens the glyph when Enter is pressed again with the same
    // text. A find that fails leaves the place of the last one as it was.
    m_foundQuery = query;
    m_foundSource = place.source;
    m_foundIndex = place.index;
    return true;
}

// The steps depend on each other: moving the list's row loads the slot at once through showSlot(),
// and only then does the model's index stand for a glyph of that slot.
void ViewerWindow::goToGlyph(int source, int index)
{
    if (source != m_session->shownSlot())
        m_slots->setCurrentRow(source);
    const QModelIndex glyph = m_session->glyphModel()->index(index);
    // A glyph the filter hides has no row to go to, so the filter is switched off, by way of its
    // check box. The row is then looked up again, since the rows have changed.
    if (!m_filter->mapFromSource(glyph).isValid())
        setOnlyDiffering(false);
    const QModelIndex shown = m_filter->mapFromSource(glyph);
    m_view->setCurrentIndex(shown);
    // A slot just shown is laid out in batches, from the top: a glyph far
    // down is not placed yet and cannot be scrolled to until it is.
    if (!m_view->visualRect(shown).isValid()) {
        // One pass places every cell at once. Changing the mode lays nothing out by itself, so
        // going back to batches keeps these places and affects the next layout.
        m_view->setLayoutMode(QListView::SinglePass);
        m_view->doItemsLayout();
        m_view->setLayoutMode(QListView::Batched);
    }
    m_view->scrollTo(shown, QAbstractItemView::PositionAtCenter);
    statusBar()->showMessage(shown.data(Qt::ToolTipRole).toString().replace(QLatin1Char('\n'), tr("; ")));
}

void ViewerWindow::findEntered()
{
    // Enter again on what was found opens it for editing.
    if (m_find->text() == m_foundQuery && m_session->shownSlot() == m_foundSource && currentGlyph() == m_foundIndex
        && m_foundIndex >= 0) {
        // Type B0A1 and press Enter: the glyph is found. Press Enter again: it opens. With the
        // text changed or another glyph chosen in between, the comparison above fails and Enter
        // searches. The test for an index of at least 0 matters after opening a document, when
        // both the remembered index and the current one can be -1 and would match.
        editGlyph(m_view->currentIndex());
        return;
    }
    find(m_find->text());
}

bool ViewerWindow::findNext(bool forward)
{
    const QString query = m_find->text();
    // Blanks alone count as nothing typed; the field gets the focus so that the user can type at
    // once.
    if (query.trimmed().isEmpty()) {
        m_find->setFocus();
        statusBar()->showMessage(tr("Type what to find first."));
        return false;
    }
    GlyphPlace place;
    int number = 0, count = 0;
    QString error;
    if (!m_session->findNext(query, { m_session->shownSlot(), currentGlyph() }, forward, &place, &number, &count,
                             &error)) {
        statusBar()->showMessage(error);
        return false;
    }
    goToGlyph(place.source, place.index);
    // The status bar still holds what goToGlyph() has just said of the glyph, and the count is put
    // before it. The text goes in as the last argument, so a "%1" inside it is not taken for a
    // place to fill.
    statusBar()->showMessage(tr("%1 of %2: %3").arg(number).arg(count).arg(statusBar()->currentMessage()));
    // As in find(), so that Enter after F3 opens the glyph F3 went to.
    m_foundQuery = query;
    m_foundSource = place.source;
    m_foundIndex = place.index;
    return true;
}

bool ViewerWindow::nextDifference(bool forward)
{
    if (!m_session->comparison().isComparing()) {
        statusBar()->showMessage(tr("Nothing is compared: choose File → Compare with… first."));
        return false;
    }
    GlyphPlace place;
    int number = 0, count = 0;
    if (!m_session->comparison().next({ m_session->shownSlot(), currentGlyph() }, forward, &place, &number, &count)) {
        // The count is in the status bar's corner already.
        statusBar()->showMessage(tr("No glyph differs now."));
        return false;
    }
    goToGlyph(place.source, place.index);
    // Taken before editGlyph() runs, so that the final message is built from the words about the
    // glyph whatever is said in between. Unlike findNext(), this also opens the glyph in the
    // editing pane, beside its other copy.
    const QString glyph = statusBar()->currentMessage();
    editGlyph(m_view->currentIndex());
    statusBar()->showMessage(tr("%1 of %2: %3").arg(number).arg(count).arg(glyph));
    return true;
}

void ViewerWindow::endComparison()
{
    m_session->endComparison();
    // Emptied here by hand, because updateEditorComparison() only hands over bits and does not
    // take any away. The check box and the slot list follow by themselves through
    // differencesChanged().
    m_editor->setComparison(QByteArray());
    statusBar()->showMessage(tr("Not comparing."));
}

QVector<int> ViewerWindow::selectedGlyphs() const
{
    QVector<int> glyphs;
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        glyphs << m_filter->mapToSource(index).row();
    // The selection model promises no order: glyphs picked as 7, 3, 5 are returned as 3, 5, 7.
    // With nothing selected, the current glyph stands in for the selection, and the result is
    // empty when there is none either.
    std::sort(glyphs.begin(), glyphs.end());
    if (glyphs.isEmpty() && currentGlyph() >= 0)
        glyphs << currentGlyph();
    return glyphs;
}

void ViewerWindow::takeFromFont()
{
    const int source = m_session->shownSlot();
    // Taken before the dialog opens, and the same list serves both the preview and the change, so
    // what was previewed is what is taken.
    const QVector<int> glyphs = selectedGlyphs();
    if (source < 0 || glyphs.isEmpty()) {
        statusBar()->showMessage(tr("Select the glyphs to take from a font first."));
        return;
    }
    TakeGlyphDialog dialog(m_session, source, glyphs, this);
    dialog.setObjectName(QStringLiteral("takeFromFont"));
    dialog.startFromLikeliestChoice();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept as soon as the choice is accepted, so it is there the next time even when taking the
    // glyphs fails below.
    dialog.rememberChoice();
    QString error;
    if (!m_session->takeFromFont(source, glyphs, dialog.fontName(), dialog.pixels(), dialog.shift(), &error))
        QMessageBox::warning(this, windowTitle(), error);
}

// A slot's line in the list: while comparing, with how many of its glyphs
// differ.
QString ViewerWindow::slotText(int source) const
{
    const SlotSource &slot = m_session->fontDocument().sources().at(source);
    const GlyphLayout &layout = slot.layout();
    QString text = tr("%1  %2  %3×%4").arg(slot.slot).arg(slot.fontName()).arg(layout.width).arg(layout.height);
    const int flagged = m_session->flaggedGlyphs(source).size();
    if (flagged > 0)
        text = tr("%1  (%2 flagged)").arg(text).arg(flagged);
    if (!m_session->comparison().isComparing())
        return text;
    // A negative count means the slot has nothing to be compared with, which is not the same as 0,
    // equal. A slot with 3 flagged glyphs and 2 that differ ends in "(3 flagged)  (2 differ)".
    const int differing = m_session->comparison().differingIn(source);
    return differing < 0     ? tr("%1  (not compared)").arg(text)
            : differing == 0 ? tr("%1  (equal)").arg(text)
            : differing == 1 ? tr("%1  (1 differs)").arg(text)
                             : tr("%1  (%2 differ)").arg(text).arg(differing);
}

// The box holds the zoom, and a call with another value goes round through it. From 3, setZoom(5)
// sets the box to 5, its signal calls setZoom(5) again, and that second call finds them equal and
// does the work. setZoom(20) comes back as setZoom(16).
void ViewerWindow::setZoom(int zoom)
{
    if (m_zoom->value() != zoom) {
        m_zoom->setValue(zoom); // comes back here
        return;
    }
    m_delegate->setZoom(zoom);
    // The selected glyph stays in view: laid out at once, not in batches,
    // so that its place at the new size is known.
    m_view->setLayoutMode(QListView::SinglePass);
    m_view->doItemsLayout();
    m_view->setLayoutMode(QListView::Batched);
    if (m_view->currentIndex().isValid())
        m_view->scrollTo(m_view->currentIndex());
    m_view->viewport()->update();
    m_sample->setZoom(zoom);
}

bool ViewerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl and the wheel zoom the grid, as in other viewers.
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A usual wheel gives 120 for one notch, so 240 zooms in by two steps and -120 out by
            // one.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                m_zoom->setValue(m_zoom->value() + steps);
            // Reported as handled even when it made no whole step, so the grid does not scroll
            // while Ctrl is held.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The pane takes the glyph first, since updateEditorComparison() looks up the copy of the glyph it
// holds. The focus comes with it because the tools' keys act only there.
void ViewerWindow::editGlyph(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_editor->showGlyph(m_session->shownSlot(), m_filter->mapToSource(index).row());
    updateEditorComparison();
    m_editor->setFocus();
}

// For changes to many glyphs at once, such as moving a slot. The grid's filter and the flagged
// list show one slot and need renewing only when it is that one, while the sample can use any font
// of the document and is drawn again in each case.
void ViewerWindow::slotChanged(int source)
{
    if (source == m_session->shownSlot()) {
        updateComparison();
        updateFlagged();
    }
    m_sample->redraw();
}

// The comparison began, ended or its count changed.
void ViewerWindow::differencesChanged()
{
    m_comparison->setText(m_session->comparison().text());
    // Unticking the box emits toggled, which takes the filter off through setOnlyDiffering(). A
    // box that merely went grey would leave the grid filtered with no way to undo it.
    if (!m_session->comparison().isComparing())
        m_onlyDiffering->setChecked(false);
    m_onlyDiffering->setEnabled(m_session->comparison().isComparing());
    m_stopComparing->setEnabled(m_session->comparison().isComparing());
    // Also told while another document is put in place, before the list
    // has its slots.
    const int rows = qMin(m_slots->count(), int(m_session->fontDocument().sources().size()));
    for (int row = 0; row < rows; ++row)
        m_slots->item(row)->setText(slotText(row));
    // Wide enough for the counts while comparing; not narrowed again after,
    // which would move every glyph of the grid.
    if (m_session->comparison().isComparing()) {
        // The widest line, the frame on both sides and room for the scroll bar: a line of 200, a
        // frame of 1 and a bar of 14 make 216. qMax() keeps the older width when that is larger.
        m_slots->setMinimumWidth(qMax(m_slots->minimumWidth(),
                                      m_slots->sizeHintForColumn(0) + 2 * m_slots->frameWidth()
                                              + m_slots->verticalScrollBar()->sizeHint().width()));
    }
}

QString ViewerWindow::summaryText() const
{
    return m_summary->text();
}

QString ViewerWindow::comparisonText() const
{
    return m_comparison->text();
}

// The glyphs of the slot shown that differ alone in the grid when so
// chosen, and the glyph edited beside the one it is compared with.
void ViewerWindow::updateComparison()
{
    if (!m_session->comparison().isComparing() || m_session->shownSlot() < 0)
        return;
    // The box already has this value, so the call goes straight to the filter, which is applied
    // anew to the glyphs of the slot now shown.
    setOnlyDiffering(m_onlyDiffering->isChecked());
    updateEditorComparison();
}

void ViewerWindow::updateEditorComparison()
{
    QByteArray bits;
    // Where there is no copy to compare with, the pane keeps what it has; endComparison() is what
    // empties it.
    if (m_session->comparison().comparedGlyph(m_editor->source(), m_editor->index(), &bits))
        m_editor->setComparison(bits);
}

// The check box and the filter are changed together, whichever way the call comes: a differing
// value is given to the box first, and its signal returns here to set the filter.
void ViewerWindow::setOnlyDiffering(bool only)
{
    if (m_onlyDiffering->isChecked() != only) {
        m_onlyDiffering->setChecked(only); // comes back here
        return;
    }
    m_filter->setOnlyDiffering(only);
}

bool ViewerWindow::compareWith(const QString &path, QString *error)
{
    if (!m_session->compareWith(path, error))
        return false;
    // Filters the slot already on screen and gives the pane its second copy; without it that would
    // wait until a slot is shown again.
    updateComparison();
    // The glyph selected stays in sight, the grid laid out at once as when
    // zooming.
    if (m_view->currentIndex().isValid()) {
        m_view->setLayoutMode(QListView::SinglePass);
        m_view->doItemsLayout();
        m_view->setLayoutMode(QListView::Batched);
        m_view->scrollTo(m_view->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
    // The count stays in the status bar's corner; this says what to do next.
    statusBar()->showMessage(m_comparison->text().isEmpty() || m_session->comparison().count() == 0
                                     ? QString()
                                     : tr("F7 goes to the next glyph that differs, Shift+F7 to the one before."));
    return true;
}

// Three outcomes for the caller: true when saved; false with the reason in `error` when it failed;
// false with `error` empty when the user chose not to write over a file changed on disk. Callers
// show a box for the second and keep quiet about the third.
bool ViewerWindow::save(QString *error)
{
    using SaveResult = FontDocument::SaveResult;
    // Only the glyphs changed here are written. When another program wrote
    // the file meanwhile, that is asked about first: never undone unasked.
    SaveResult result = m_session->save(error, FontDocument::SaveMode::IfUnchanged);
    if (result == SaveResult::ChangedOnDisk) {
        bool shorter = false;
        // After this result `error` holds the document's words about the changed files, from which
        // the session makes the question.
        const QString why = m_session->changedOnDiskText(*error, &shorter);
        statusBar()->showMessage(why);
        if (!askSaveOverChanges(why, shorter)) {
            statusBar()->showMessage(tr("Not saved: %1 The changes made here are kept.").arg(why));
            // Emptied so that the caller does not take the user's answer for a failure; the status
            // bar has already said that nothing was saved.
            error->clear();
            return false;
        }
        result = m_session->save(error, FontDocument::SaveMode::OverChanges);
        // Saved over a file cut short, it stays short: said where it cannot
        // be missed, as when such a file is opened.
        if (result == SaveResult::Saved && !m_session->shortSlots().isEmpty()) {
            auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), statusBar()->currentMessage(),
                                        QMessageBox::Ok, this);
            box->setObjectName(QStringLiteral("savedShort"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        }
    }
    if (result != SaveResult::Saved) {
        statusBar()->showMessage(*error);
        return false;
    }
    // Saved into a recipe, its images were made and read again: shown anew,
    // the glyph being edited still open.
    if (m_session->recipe()) {
        // Remembered first because showSlot() closes a glyph of another slot, and opened again
        // afterwards so that the pane holds the bits just read. The message is kept in the same
        // way, since showing the slot can replace it.
        const int source = m_editor->source(), index = m_editor->index();
        const QString said = statusBar()->currentMessage();
        showSlot(m_session->shownSlot());
        m_editor->showGlyph(source, index);
        m_sample->redraw();
        statusBar()->showMessage(said);
    }
    return true;
}

bool ViewerWindow::saveAs(const QString &target, QString *error)
{
    if (m_session->saveAs(target, error) != FontDocument::SaveResult::Saved) {
        statusBar()->showMessage(*error);
        return false;
    }
    // The open document is now the copy, so its own path goes into the recent list and the title.
    RecentFiles::add(m_session->fontDocument().path());
    updateTitle();
    return true;
}

void ViewerWindow::chooseSaveAsTarget()
{
    const QString path = m_session->fontDocument().path();
    if (path.isEmpty())
        return;
    // The dialog asks before replacing a file that is there.
    const QString target = QFileDialog::getSaveFileName(this, tr("Save %1 as").arg(QFileInfo(path).fileName()), path);
    if (target.isEmpty())
        return;
    QString error;
    if (!saveAs(target, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

bool ViewerWindow::askSaveOverChanges(const QString &why, bool shorter)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), why, QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("changedOnDisk"));
    // Cut short, it stays short: what lay past its new end is not brought
    // back, and a glyph changed here that lay there cannot be saved.
    const QString cut = shorter ? tr("It is shorter now: the glyphs past its new end are gone from it and stay "
                                     "gone, and a glyph changed here that lies past it cannot be saved (then "
                                     "nothing is written). ")
                                : QString();
    // Put before the question only when a file has become shorter; otherwise `cut` is empty and
    // the question stands alone.
    box.setInformativeText(cut
                           + tr("Save only the glyphs changed here over the file as it is now, keeping what was "
                                "changed on disk? The glyphs shown are then read again from the file."));
    QPushButton *write = box.addButton(tr("Save Only My Glyphs"), QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("saveOverChanges"));
    // Enter alone writes nothing. Escape and closing the box count as Cancel too, so the method
    // returns true for one button only.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == write;
}

// True means that the caller may replace the document or close the window. False means that it
// must stop: the user cancelled, or saving failed or was declined, and going on would lose the
// changes.
bool ViewerWindow::maybeSave()
{
    if (!m_session->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    tr("%1 has unsaved changes.").arg(QFileInfo(m_session->fontDocument().path()).fileName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("unsavedChanges"));
    box.setInformativeText(tr("Save them before going on?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: {
        QString error;
        if (save(&error))
            return true;
        if (!error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    // Nothing is thrown away here. The changes go when another document takes this one's place, so
    // a file dialog cancelled afterwards leaves them as they were.
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void ViewerWindow::moveSlot(int dx, int dy)
{
    m_session->moveSlot(m_session->shownSlot(), dx, dy);
}

void ViewerWindow::chooseFile()
{
    if (!maybeSave())
        return;
    const QString path = QFileDialog::getOpenFileName(
            this, tr("Open a font image, font file or recipe"), QString(),
            tr("Font images and files (ziku.bin ziku48.bin *.DZK *.dzk *.bin);;Recipes (*.toml);;All files (*)"));
    if (!path.isEmpty())
        openOrComplain(path);
}

void ViewerWindow::chooseFolder()
{
    if (!maybeSave())
        return;
    const QString path = QFileDialog::getExistingDirectory(this, tr("Open a folder of font files"));
    if (!path.isEmpty())
        openOrComplain(path);
}

// `message` is filled in either case, with what was written or why nothing was, and `format`
// decides the kind of file.
bool ViewerWindow::exportSlot(const ExportFormat &format, const QString &target, QString *message)
{
    const int source = m_session->shownSlot();
    if (source < 0) {
        *message = tr("Open a font image or font file first.");
        return false;
    }
    const bool written = m_session->exportSlot(format, source, target, message);
    statusBar()->showMessage(*message);
    return written;
}

bool ViewerWindow::exportBdf(const QString &target, QString *message)
{
    // Rests on the table of formats having one named "bdf", whose row is dereferenced here.
    return exportSlot(*exportFormatNamed(QStringLiteral("bdf")), target, message);
}

void ViewerWindow::chooseExportTarget(const ExportFormat &format)
{
    const int source = m_session->shownSlot();
    if (source < 0)
        return;
    const SlotSource &slot = m_session->fontDocument().sources().at(source);
    // Suggests the folder the open file lies in and the name the format makes of the font's: for
    // /fonts/ziku.bin showing c16.DZK, something like /fonts/c16.bdf.
    const QString suggested = QFileInfo(QFileInfo(m_session->fontDocument().path()).absolutePath(),
                                        format.fileName(slot.fontName()))
                                      .filePath();
    const QString target = QFileDialog::getSaveFileName(
            this, tr("Export %1 as %2").arg(slot.fontName(), format.title), suggested,
            tr("%1 fonts (*.%2);;All files (*)").arg(format.title, format.extension));
    if (target.isEmpty())
        return;
    QString message;
    if (!exportSlot(format, target, &message))
        QMessageBox::warning(this, windowTitle(), message);
}

void ViewerWindow::chooseComparison()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Compare with a font image or font file"));
    if (path.isEmpty())
        return;
    QString error;
    if (!compareWith(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

void ViewerWindow::fillRecentMenu()
{
    m_recent->clear();
    const QStringList paths = RecentFiles::list();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        // The first nine with a digit to choose them by.
        QString shown = path;
        // A single & in a menu marks the letter after it as the key, so a path such as /a&b is
        // written /a&&b to be shown as it is.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The digit is filled in first and the path last, so a "%1" in a path is left alone.
        // RecentFiles keeps 8 entries, which puts each of them within the nine.
        const QString text = i < 9 ? tr("&%1 %2").arg(i + 1).arg(shown) : shown;
        // The question about unsaved changes comes when an entry is chosen, not when the menu is
        // filled. The path is captured by value, as the list it came from is gone by then.
        m_recent->addAction(text, this, [this, path] {
            if (maybeSave())
                openOrComplain(path);
        });
    }
    if (paths.isEmpty())
        m_recent->addAction(tr("No recent files"))->setEnabled(false);
    m_recent->addSeparator();
    QAction *clear = m_recent->addAction(tr("&Clear the List"), this, [] { RecentFiles::clear(); });
    clear->setEnabled(!paths.isEmpty());
}

void ViewerWindow::chooseComparisonFolder()
{
    const QString path = QFileDialog::getExistingDirectory(this, tr("Compare with a folder of font files"));
    if (path.isEmpty())
        return;
    QString error;
    if (!compareWith(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

// An image under another name is asked about: which group it is. Only
// groups whose slots all lie within the file are offered, the one its size
// is first chosen; a file shorter than either group's slots is not opened.
QString ViewerWindow::askGroup(const QString &path)
{
    const qint64 size = probeFile(path).size;
    // Null when the file is too short for either group; the message below then gives the end of
    // both for comparison.
    const FontGroup *bySize = groupOfImageSize(size);
    const QString name = QFileInfo(path).fileName();
    if (!bySize) {
        QMessageBox::warning(this, windowTitle(),
                             tr("%1 is not named ziku.bin or ziku48.bin, and at %2 bytes it is shorter than either "
                                "image's slots (those of ziku.bin end at %3 bytes, those of ziku48.bin at %4): it "
                                "is not opened. If it is an image cut short, name it ziku.bin or ziku48.bin to see "
                                "what it holds.")
                                     .arg(name)
                                     .arg(size)
                                     .arg(smallGroup().extent)
                                     .arg(largeGroup().extent));
        // An empty string tells openOrComplain() to leave the matter there; what had to be said
        // has been said.
        return QString();
    }
    // Two lists in step: the words shown and the names returned, joined by their position. An
    // entry must be added to both or to neither.
    QStringList items, groups;
    for (const FontGroup *group : fontGroups()) {
        if (size < group->extent)
            continue;
        items << tr("%1 (%2)").arg(ViewerSession::groupWord(*group), QLatin1String(group->imageName));
        groups << QLatin1String(group->name);
    }
    const QString said = groups.size() > 1
            ? tr("%1 is not named ziku.bin or ziku48.bin. At %2 bytes it is the size of a %3 image (%4). Which "
                 "image is it?")
            : tr("%1 is not named ziku.bin or ziku48.bin. At %2 bytes it is the size of a %3 image (%4); the other "
                 "group's slots end past its end. Open it as that?");
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("whichGroup"));
    dialog.setWindowTitle(windowTitle());
    dialog.setLabelText(
            said.arg(name).arg(size).arg(ViewerSession::groupWord(*bySize), QLatin1String(bySize->imageName)));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // The group chosen by size has to be among those offered, as its position is used directly.
    // That holds as long as groupOfImageSize() returns a group whose extent fits in the size.
    dialog.setTextValue(items.at(groups.indexOf(QLatin1String(bySize->name))));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const int chosen = items.indexOf(dialog.textValue());
    return chosen < 0 ? QString() : groups.at(chosen);
}

void ViewerWindow::openOrComplain(const QString &path)
{
    QString error;
    PathProblem problem = PathProblem::None;
    // Unsaved changes have been asked about by now. Group and slot are left empty, so the name
    // alone has to tell them; where it cannot, `problem` says so and the user is asked below.
    if (openOffered(path, QString(), QString(), &error, &problem))
        return;
    if (problem == PathProblem::NeedsGroupOrSlot) {
        const QString group = askGroup(path);
        // The second attempt goes to openPath(), past the question about the recipe, which has
        // been answered. An empty group ends quietly; a failure here leaves its own reason in
        // `error` for the box below.
        if (group.isEmpty() || openPath(path, group, QString(), &error))
            return;
    }
    QMessageBox::warning(this, windowTitle(), error);
}

void ViewerWindow::closeEvent(QCloseEvent *event)
{
    // Closing is refused when the changes were neither saved nor discarded: an ignored close event
    // keeps the window open.
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // maybeSave() is tested last, so a drop that is not a local file raises no question about
    // unsaved changes. Of several files dropped together, the first is opened.
    if (!urls.isEmpty() && urls.first().isLocalFile() && maybeSave())
        openOrComplain(urls.first().toLocalFile());
}
