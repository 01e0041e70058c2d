#include "viewer/viewerwindow.h"

#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphdiff.h"
#include "actions/glyphs/glyphedit.h"
#include "actions/glyphs/glyphfinder.h"
#include "actions/pictures/textpicture.h"
#include "viewer/editabledocument.h"
#include "viewer/editcommands.h"
#include "viewer/glyphdelegate.h"
#include "viewer/glypheditor.h"
#include "viewer/glyphmodel.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int maxZoom = 16;

// Each key sequence once: an action that has one twice reacts to neither
// ("Ambiguous shortcut overload"), and the platform's standard keys may
// already hold those named beside them.
QList<QKeySequence> distinctKeys(const QList<QKeySequence> &keys)
{
    QList<QKeySequence> distinct;
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty() && !distinct.contains(key))
            distinct << key;
    }
    return distinct;
}

} // namespace

QList<QKeySequence> redoKeys(const QList<QKeySequence> &platform)
{
    return distinctKeys(
            QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y")) }
            + platform);
}

ViewerWindow::ViewerWindow(QWidget *parent)
    : QMainWindow(parent),
      m_document(new EditableDocument(this)),
      m_undo(new QUndoStack(this)),
      m_model(new GlyphModel(this)),
      m_delegate(new GlyphDelegate(this)),
      m_editor(new GlyphEditor(m_document, m_undo)),
      m_slots(new QListWidget),
      m_view(new QListView),
      m_zoom(new QSpinBox),
      m_find(new QLineEdit),
      m_onlyDiffering(new QCheckBox(tr("Only glyphs that differ"))),
      m_text(new QLineEdit(tr("字库 Typeloom 0123"))),
      m_sample(new QLabel),
      m_summary(new QLabel),
      m_comparison(new QLabel)
{
    updateTitle();
    setAcceptDrops(true);
    createMenus();

    // Only the cells in sight are painted: c48 has 8836 glyphs.
    m_view->setObjectName(QStringLiteral("glyphs"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setViewMode(QListView::IconMode);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setMovement(QListView::Static);
    m_view->setUniformItemSizes(true);
    m_view->setLayoutMode(QListView::Batched);
    m_view->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QListView::activated, this, &ViewerWindow::editGlyph);
    connect(m_view, &QListView::doubleClicked, this, &ViewerWindow::editGlyph);

    m_zoom->setRange(1, maxZoom);
    m_zoom->setValue(m_delegate->zoom());
    m_zoom->setSuffix(QStringLiteral("×"));
    m_find->setObjectName(QStringLiteral("find"));
    m_find->setPlaceholderText(tr("Find: 啊, B0A1, 0x41 or an offset such as 0xb040"));
    m_onlyDiffering->setEnabled(false);
    m_comparison->setObjectName(QStringLiteral("comparison"));
    statusBar()->addPermanentWidget(m_comparison);
    connect(m_zoom, QOverload<int>::of(&QSpinBox::valueChanged), this, &ViewerWindow::setZoom);
    connect(m_slots, &QListWidget::currentRowChanged, this, &ViewerWindow::showSlot);
    connect(m_text, &QLineEdit::textChanged, this, &ViewerWindow::drawSample);
    connect(m_find, &QLineEdit::returnPressed, this, [this] { find(m_find->text()); });
    connect(m_onlyDiffering, &QCheckBox::toggled, this, &ViewerWindow::setOnlyDiffering);
    connect(m_undo, &QUndoStack::cleanChanged, this, &ViewerWindow::updateTitle);
    connect(m_document, &EditableDocument::glyphChanged, this, &ViewerWindow::glyphChanged);
    connect(m_document, &EditableDocument::slotChanged, this, &ViewerWindow::slotChanged);
    connect(m_editor, &GlyphEditor::message, this, [this](const QString &text) { statusBar()->showMessage(text); });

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
    top->setStretchFactor(1, 1);
    top->setSizes({ 170, 710, 320 });

    auto *sampleArea = new QScrollArea;
    sampleArea->setWidget(m_sample);
    sampleArea->setWidgetResizable(false);
    auto *sample = new QWidget;
    auto *sampleLayout = new QFormLayout(sample);
    sampleLayout->addRow(tr("Sample text"), m_text);
    sampleLayout->addRow(sampleArea);

    // The sample's pane can be dragged taller.
    auto *main = new QSplitter(Qt::Vertical);
    main->addWidget(top);
    main->addWidget(sample);
    main->setStretchFactor(0, 3);
    main->setStretchFactor(1, 1);
    setCentralWidget(main);
    resize(1200, 760);
    statusBar()->showMessage(tr("Open ziku.bin, ziku48.bin, a folder of font files or a .DZK file, or drop one here."));
}

// The undo stack, a child, says it is clean again as it is destroyed, after
// this window has stopped being one: it must not reach the window then.
ViewerWindow::~ViewerWindow()
{
    m_undo->disconnect(this);
}

void ViewerWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *open = file->addAction(tr("&Open…"), this, &ViewerWindow::chooseFile);
    open->setShortcut(QKeySequence::Open);
    file->addAction(tr("Open &Folder…"), this, &ViewerWindow::chooseFolder);
    QAction *saveAction = file->addAction(tr("&Save"), this, [this] {
        QString error;
        if (!save(&error) && !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    saveAction->setShortcut(QKeySequence::Save);
    file->addAction(tr("&Compare with…"), this, &ViewerWindow::chooseComparison);
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    QAction *undo = m_undo->createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(this, tr("&Redo"));
    redo->setShortcuts(distinctKeys(
            QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y")) }
            + QKeySequence::keyBindings(QKeySequence::Redo)));
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction *copy = edit->addAction(tr("&Copy Glyph"), this, &ViewerWindow::copyGlyph);
    copy->setShortcut(QKeySequence::Copy);
    QAction *paste = edit->addAction(tr("&Paste Glyph"), this, &ViewerWindow::pasteGlyph);
    paste->setShortcut(QKeySequence::Paste);
    QAction *clear = edit->addAction(tr("C&lear Glyph"), m_editor, &GlyphEditor::clearGlyph);
    clear->setShortcut(QKeySequence::Delete);
    edit->addSeparator();
    // For fonts that sit off in their cells, such as the 72 and 96 fonts.
    QMenu *move = edit->addMenu(tr("&Move Every Glyph of the Slot"));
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
        const int dx = m.dx, dy = m.dy;
        QAction *action = move->addAction(m.text, this, [this, dx, dy] { moveSlot(dx, dy); });
        action->setShortcut(QKeySequence(m.keys));
    }

    QMenu *view = menuBar()->addMenu(tr("&View"));
    QAction *findAction = view->addAction(tr("&Find Glyph"), this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    findAction->setShortcut(QKeySequence::Find);
    QAction *zoomIn = view->addAction(tr("Zoom &In"), this, [this] { m_zoom->setValue(m_zoom->value() + 1); });
    zoomIn->setShortcuts(distinctKeys(QKeySequence::keyBindings(QKeySequence::ZoomIn)
                                      + QList<QKeySequence> { QKeySequence(QStringLiteral("Ctrl+=")) }));
    QAction *zoomOut = view->addAction(tr("Zoom &Out"), this, [this] { m_zoom->setValue(m_zoom->value() - 1); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
}

int ViewerWindow::zoom() const
{
    return m_zoom->value();
}

int ViewerWindow::currentSource() const
{
    return m_model->source();
}

void ViewerWindow::updateTitle()
{
    const QString path = m_document->document().path();
    setWindowTitle(path.isEmpty() ? tr("Typeloom Viewer")
                                  : tr("%1[*] — Typeloom Viewer").arg(QFileInfo(path).fileName()));
    setWindowModified(!m_undo->isClean());
}

bool ViewerWindow::openPath(const QString &path, const QString &group, const QString &slot, QString *error,
                            PathProblem *problem)
{
    // Opened aside, and shown only once a slot of it can be read: until
    // then the document shown stays, whole.
    FontDocument opened;
    if (!opened.open(path, group, slot, error, problem))
        return false;
    int first = -1;
    QString firstError;
    for (int source = 0; source < opened.sources().size() && first < 0; ++source) {
        QString reason;
        if (opened.load(source, &reason))
            first = source;
        else if (firstError.isEmpty())
            firstError = reason;
    }
    if (first < 0) {
        *error = firstError;
        return false;
    }
    m_document->setDocument(opened);
    m_undo->clear();
    endComparison();
    m_editor->setGlyph(-1, -1);
    updateTitle();
    const QSignalBlocker blocker(m_slots);
    m_slots->clear();
    for (const SlotSource &source : opened.sources()) {
        const GlyphLayout &layout = source.layout();
        m_slots->addItem(
                tr("%1  %2  %3×%4").arg(source.slot).arg(source.fontName()).arg(layout.width).arg(layout.height));
    }
    statusBar()->showMessage(path);
    m_slots->setCurrentRow(first);
    showSlot(first);
    drawSample();
    warnIfShort(path);
    return true;
}

// A short file shows its last glyphs crossed out; this says why, once.
void ViewerWindow::warnIfShort(const QString &path)
{
    QStringList ends;
    for (const SlotSource &source : m_document->document().sources()) {
        SlotReport extent;
        QString error;
        if (measureSlot(source, &extent, &error) && extent.missing > 0)
            ends << extent.missingText();
    }
    if (ends.isEmpty())
        return;
    const QString text = tr("%1 is shorter than its slots: %2").arg(path, ends.join(QStringLiteral("; ")));
    statusBar()->showMessage(text);
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("shortImage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ViewerWindow::showSlot(int slot)
{
    if (slot < 0 || slot >= m_document->document().sources().size())
        return;
    QString error;
    if (!m_model->setSlot(m_document, slot, &error)) {
        statusBar()->showMessage(error);
        const QSignalBlocker blocker(m_slots);
        m_slots->setCurrentRow(m_model->source());
        return;
    }
    m_summary->setText(slotSummary(m_model->report()));
    m_view->reset();
    m_view->doItemsLayout();
    m_view->scrollToTop();
    if (m_editor->source() != slot)
        m_editor->setGlyph(-1, -1);
    updateComparison();
}

bool ViewerWindow::find(const QString &query)
{
    GlyphPlace place;
    QString error;
    if (!findGlyph(m_document->document().sources(), currentSource(), query, &place, &error)) {
        statusBar()->showMessage(error);
        return false;
    }
    if (place.source != currentSource())
        m_slots->setCurrentRow(place.source);
    if (m_view->isRowHidden(place.index))
        setOnlyDiffering(false);
    const QModelIndex index = m_model->index(place.index);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    statusBar()->showMessage(index.data(Qt::ToolTipRole).toString().replace(QLatin1Char('\n'), QLatin1String("; ")));
    return true;
}

void ViewerWindow::setZoom(int zoom)
{
    if (m_zoom->value() != zoom) {
        m_zoom->setValue(zoom); // comes back here
        return;
    }
    m_delegate->setZoom(zoom);
    m_view->doItemsLayout();
    m_view->viewport()->update();
    drawSample();
}

bool ViewerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl and the wheel zoom the grid, as in other viewers.
    if (watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                m_zoom->setValue(m_zoom->value() + steps);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ViewerWindow::drawSample()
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
        statusBar()->showMessage(tr("Sample text without: %1").arg(errors.join(QStringLiteral("; "))));
    if (lines.isEmpty() || keys.isEmpty()) {
        m_sample->clear();
        return;
    }
    // At the grid's zoom, within what one picture may hold.
    QVector<SlotSource> sources;
    for (const GlyphLine &line : qAsConst(lines))
        sources << line.source;
    int scale = qMax(1, m_zoom->value() / 2);
    for (;; --scale) {
        const QSize size = textPictureSize(sources, keys.size(), scale, true);
        if (scale == 1 || (size.width() <= 8192 && size.height() <= 8192))
            break;
    }
    const QImage picture = textPicture(lines, scale, true);
    m_sample->setPixmap(QPixmap::fromImage(picture));
    m_sample->resize(picture.size());
}

void ViewerWindow::editGlyph(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_editor->setGlyph(currentSource(), index.row());
    updateEditorComparison();
    m_editor->setFocus();
}

void ViewerWindow::glyphChanged(int source, int index)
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
        if (source == currentSource())
            m_model->setDiffering(m_differing.at(source));
        showDifferenceCount();
    }
    drawSample();
}

void ViewerWindow::slotChanged(int source)
{
    const int other = m_comparing ? m_counterparts.at(source) : -1;
    if (other >= 0) {
        const FontDocument &document = m_document->document();
        QSet<int> differing;
        for (int index : differingGlyphs(document.sources().at(source).layout(), document.bytes(source),
                                         document.present(source), m_compared.bytes(other), m_compared.present(other)))
            differing.insert(index);
        m_differing[source] = differing;
        showDifferenceCount();
    }
    if (source == currentSource())
        updateComparison();
    drawSample();
}

void ViewerWindow::endComparison()
{
    m_compared = FontDocument();
    m_comparing = false;
    m_counterparts.clear();
    m_differing.clear();
    m_comparison->clear();
    m_onlyDiffering->setChecked(false);
    m_onlyDiffering->setEnabled(false);
}

QString ViewerWindow::comparisonText() const
{
    return m_comparison->text();
}

int ViewerWindow::differenceCount() const
{
    int count = 0;
    for (const QSet<int> &differing : m_differing)
        count += differing.size();
    return count;
}

// The count in the status bar follows every edit, undo and redo.
void ViewerWindow::showDifferenceCount()
{
    const int count = differenceCount();
    const QString path = m_compared.path();
    m_comparison->setText(count == 0           ? tr("No glyph differs from %1").arg(path)
                                  : count == 1 ? tr("1 glyph differs from %1").arg(path)
                                               : tr("%1 glyphs differ from %2").arg(count).arg(path));
}

void ViewerWindow::updateComparison()
{
    const int source = currentSource();
    if (!m_comparing || source < 0) {
        m_model->setDiffering({});
        return;
    }
    if (m_counterparts.at(source) < 0)
        statusBar()->showMessage(
                tr("%1 has no %2 to compare with")
                        .arg(m_compared.path(), m_document->document().sources().at(source).fontName()));
    m_model->setDiffering(m_differing.at(source));
    setOnlyDiffering(m_onlyDiffering->isChecked());
    updateEditorComparison();
}

void ViewerWindow::updateEditorComparison()
{
    if (!m_comparing || m_editor->source() < 0)
        return;
    const int other = m_counterparts.at(m_editor->source());
    if (other >= 0 && m_compared.isLoaded(other))
        m_editor->setComparison(m_compared.glyph(other, m_editor->index()));
}

void ViewerWindow::setOnlyDiffering(bool only)
{
    if (m_onlyDiffering->isChecked() != only) {
        m_onlyDiffering->setChecked(only); // comes back here
        return;
    }
    const QSet<int> &differing = m_model->differing();
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_view->setRowHidden(row, only && !differing.contains(row));
}

bool ViewerWindow::compareWith(const QString &path, QString *error)
{
    // A file whose name does not say what it is is taken as the same group
    // or slot as the one open; one whose name does is what its name says.
    const FontDocument &document = m_document->document();
    FontDocument other;
    PathProblem problem = PathProblem::None;
    if (!other.open(path, QString(), QString(), error, &problem)) {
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
    m_onlyDiffering->setEnabled(true);
    updateComparison();
    showDifferenceCount();
    statusBar()->showMessage(m_comparison->text());
    return true;
}

bool ViewerWindow::save(QString *error)
{
    using SaveResult = FontDocument::SaveResult;
    // Only the glyphs changed here are written. When another program wrote
    // the file meanwhile, that is asked about first: never undone unasked.
    SaveResult result = m_document->save(error, FontDocument::SaveMode::IfUnchanged);
    const bool overChanges = result == SaveResult::ChangedOnDisk;
    if (overChanges) {
        statusBar()->showMessage(*error);
        if (!askSaveOverChanges(*error)) {
            statusBar()->showMessage(tr("Not saved: %1. The changes made here are kept.").arg(*error));
            error->clear();
            return false;
        }
        result = m_document->save(error, FontDocument::SaveMode::OverChanges);
    }
    if (result != SaveResult::Saved) {
        statusBar()->showMessage(*error);
        return false;
    }
    m_undo->setClean();
    // An image whose glyphs changed is no longer what its font files build,
    // and verify says so; one whose changes were all undone is again.
    const FontDocument &document = m_document->document();
    const QString saved = overChanges ? tr("Saved %1 over its changes on disk: only the glyphs changed here were "
                                           "written, and the glyphs shown are read again from it.")
                                                .arg(document.path())
                                      : tr("Saved %1.").arg(document.path());
    if (document.kind() != FontDocument::Kind::Image)
        statusBar()->showMessage(saved);
    else if (document.changedSinceOpened())
        statusBar()->showMessage(saved
                                 + tr(" Its glyphs differ from when it was opened: it no longer matches its font "
                                      "files, and verify will say it differs."));
    else
        statusBar()->showMessage(saved + tr(" Its glyphs are as they were when it was opened."));
    return true;
}

bool ViewerWindow::askSaveOverChanges(const QString &why)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), why + QLatin1Char('.'), QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("changedOnDisk"));
    box.setInformativeText(tr("Save only the glyphs changed here over the file as it is now, keeping what was "
                              "changed on disk? The glyphs shown are then read again from the file."));
    QPushButton *write = box.addButton(tr("Save Only My Glyphs"), QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("saveOverChanges"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == write;
}

bool ViewerWindow::maybeSave()
{
    if (m_undo->isClean())
        return true;
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    tr("%1 has unsaved changes.").arg(QFileInfo(m_document->document().path()).fileName()),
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
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void ViewerWindow::moveSlot(int dx, int dy)
{
    const int source = currentSource();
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
        statusBar()->showMessage(tr("No glyph of %1 has ink: nothing moved.").arg(slot.fontName()));
        return;
    }
    m_undo->push(new SetGlyphsCommand(m_document, source, changes,
                                      tr("Move every glyph of %1 by %2,%3").arg(slot.fontName()).arg(dx).arg(dy)));
    if (lost.isEmpty()) {
        statusBar()->showMessage(
                tr("Moved every glyph of %1 by %2,%3; no ink was lost.").arg(slot.fontName()).arg(dx).arg(dy));
        return;
    }
    QStringList names;
    for (int i = 0; i < qMin(8, lost.size()); ++i)
        names << glyphLabel(slot.layout(), lost.at(i));
    statusBar()->showMessage(tr("Moved every glyph of %1 by %2,%3: %4 lost ink at the cell's edge (%5%6); "
                                "Ctrl+Z brings it back.")
                                     .arg(slot.fontName())
                                     .arg(dx)
                                     .arg(dy)
                                     .arg(lost.size() == 1 ? tr("1 glyph") : tr("%1 glyphs").arg(lost.size()))
                                     .arg(names.join(QStringLiteral(", ")))
                                     .arg(lost.size() > names.size() ? QStringLiteral(", ...") : QString()));
}

void ViewerWindow::copyGlyph()
{
    const QModelIndex index = m_view->currentIndex();
    if (!index.isValid())
        return;
    m_clipboard = index.data(GlyphModel::BitsRole).toByteArray();
    m_clipboardCell = index.data(GlyphModel::CellSizeRole).toSize();
    statusBar()->showMessage(tr("Copied %1").arg(index.data().toString()));
}

void ViewerWindow::pasteGlyph()
{
    const QModelIndex index = m_view->currentIndex();
    if (!index.isValid() || m_clipboard.isEmpty())
        return;
    // Between slots of the same cell only: the bits mean nothing in another.
    if (index.data(GlyphModel::CellSizeRole).toSize() != m_clipboardCell) {
        statusBar()->showMessage(tr("The copied glyph is %1×%2; this slot's cell is not")
                                         .arg(m_clipboardCell.width())
                                         .arg(m_clipboardCell.height()));
        return;
    }
    if (!m_document->document().canEdit(currentSource(), index.row())) {
        statusBar()->showMessage(tr("%1 is past the end of the file").arg(index.data().toString()));
        return;
    }
    const QByteArray before = index.data(GlyphModel::BitsRole).toByteArray();
    m_undo->push(
            new SetGlyphCommand(m_document, currentSource(), index.row(), before, m_clipboard, tr("Paste a glyph")));
}

void ViewerWindow::chooseFile()
{
    if (!maybeSave())
        return;
    const QString path = QFileDialog::getOpenFileName(
            this, tr("Open a font image or font file"), QString(),
            tr("Font images and files (ziku.bin ziku48.bin *.DZK *.dzk *.bin);;All files (*)"));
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

void ViewerWindow::chooseComparison()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Compare with a font image or font file"));
    if (path.isEmpty())
        return;
    QString error;
    if (!compareWith(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

// An image under another name is asked about: which group it is.
QString ViewerWindow::askGroup(const QString &path)
{
    bool chosen = false;
    const QString group = QInputDialog::getItem(
            this, windowTitle(),
            tr("%1 is not named ziku.bin or ziku48.bin. Which image is it?").arg(QFileInfo(path).fileName()),
            { QStringLiteral("small"), QStringLiteral("large") }, 0, false, &chosen);
    return chosen ? group : QString();
}

void ViewerWindow::openOrComplain(const QString &path)
{
    QString error;
    PathProblem problem = PathProblem::None;
    if (openPath(path, QString(), QString(), &error, &problem))
        return;
    if (problem == PathProblem::NeedsGroupOrSlot) {
        const QString group = askGroup(path);
        if (group.isEmpty() || openPath(path, group, QString(), &error))
            return;
    }
    QMessageBox::warning(this, windowTitle(), error);
}

void ViewerWindow::closeEvent(QCloseEvent *event)
{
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
    if (!urls.isEmpty() && urls.first().isLocalFile() && maybeSave())
        openOrComplain(urls.first().toLocalFile());
}
