#include "viewerwindow.h"

#include "glyphdelegate.h"
#include "glyphmodel.h"
#include "slotinspector.h"
#include "textpicture.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

ViewerWindow::ViewerWindow(QWidget *parent)
    : QMainWindow(parent),
      m_model(new GlyphModel(this)),
      m_delegate(new GlyphDelegate(this)),
      m_slots(new QListWidget),
      m_view(new QListView),
      m_zoom(new QSpinBox),
      m_text(new QLineEdit(tr("字库 Typeloom 0123"))),
      m_sample(new QLabel),
      m_summary(new QLabel)
{
    setWindowTitle(tr("Typeloom Viewer"));
    setAcceptDrops(true);

    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *open = file->addAction(tr("&Open…"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &ViewerWindow::chooseImage);
    QAction *quit = file->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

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

    m_zoom->setRange(1, 16);
    m_zoom->setValue(m_delegate->zoom());
    m_zoom->setSuffix(QStringLiteral("×"));
    connect(m_zoom, QOverload<int>::of(&QSpinBox::valueChanged), this, &ViewerWindow::setZoom);
    connect(m_slots, &QListWidget::currentRowChanged, this, &ViewerWindow::showSlot);
    connect(m_text, &QLineEdit::textChanged, this, &ViewerWindow::drawSample);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_summary, 1);
    controls->addWidget(new QLabel(tr("Zoom")));
    controls->addWidget(m_zoom);
    auto *grid = new QWidget;
    auto *gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addLayout(controls);
    gridLayout->addWidget(m_view, 1);

    auto *top = new QSplitter(Qt::Horizontal);
    top->addWidget(m_slots);
    top->addWidget(grid);
    top->setStretchFactor(1, 1);

    auto *sampleArea = new QScrollArea;
    sampleArea->setWidget(m_sample);
    sampleArea->setWidgetResizable(false);
    auto *sample = new QWidget;
    auto *sampleLayout = new QFormLayout(sample);
    sampleLayout->addRow(tr("Sample text"), m_text);
    sampleLayout->addRow(sampleArea);

    auto *main = new QSplitter(Qt::Vertical);
    main->addWidget(top);
    main->addWidget(sample);
    main->setStretchFactor(0, 3);
    main->setStretchFactor(1, 1);
    setCentralWidget(main);
    resize(1000, 720);
    statusBar()->showMessage(tr("Open ziku.bin or ziku48.bin, or drop one here."));
}

bool ViewerWindow::openImage(const QString &path, QString *error)
{
    const FontGroup *group = groupOfImage(path);
    if (!group) {
        *error = tr("%1 is neither ziku.bin nor ziku48.bin").arg(path);
        return false;
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = tr("%1 is not a file that can be read").arg(path);
        return false;
    }
    if (info.size() == 0) {
        *error = tr("%1 is empty (0 bytes)").arg(path);
        return false;
    }
    m_sources = imageSlots(*group, path);
    setWindowTitle(tr("%1 — Typeloom Viewer").arg(QFileInfo(path).fileName()));
    m_slots->clear();
    for (const SlotSource &source : qAsConst(m_sources)) {
        const GlyphLayout &layout = source.layout();
        m_slots->addItem(
                tr("%1  %2  %3×%4").arg(source.slot).arg(source.fontName()).arg(layout.width).arg(layout.height));
    }
    statusBar()->showMessage(path);
    m_slots->setCurrentRow(0);
    drawSample();
    warnIfShort(path);
    return true;
}

// A short image shows its last glyphs crossed out; this says why, once.
void ViewerWindow::warnIfShort(const QString &path)
{
    QStringList ends;
    for (const SlotSource &source : qAsConst(m_sources)) {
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
    if (slot < 0 || slot >= m_sources.size())
        return;
    QString error;
    if (!m_model->setSlot(m_sources.at(slot), &error)) {
        statusBar()->showMessage(error);
        return;
    }
    m_summary->setText(slotSummary(m_model->report()));
    m_view->reset();
    m_view->doItemsLayout();
}

void ViewerWindow::setZoom(int zoom)
{
    m_delegate->setZoom(zoom);
    m_view->doItemsLayout();
    m_view->viewport()->update();
}

void ViewerWindow::drawSample()
{
    QVector<GlyphLine> lines;
    const QVector<GlyphKey> keys = glyphKeys(m_text->text());
    QStringList errors;
    for (const SlotSource &source : qAsConst(m_sources)) {
        GlyphLine line;
        QString error;
        if (readGlyphLine(source, keys, &line, &error))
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
    const QImage picture = textPicture(lines, 1, true);
    m_sample->setPixmap(QPixmap::fromImage(picture));
    m_sample->resize(picture.size());
}

void ViewerWindow::chooseImage()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open a font image"), QString(),
                                                      tr("Font images (ziku.bin ziku48.bin);;All files (*)"));
    if (!path.isEmpty())
        openOrComplain(path);
}

void ViewerWindow::openOrComplain(const QString &path)
{
    QString error;
    if (!openImage(path, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        openOrComplain(urls.first().toLocalFile());
}
