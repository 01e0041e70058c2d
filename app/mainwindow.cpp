#include "app/mainwindow.h"

#include "actions/images/fontfiles.h"
#include "actions/images/fontimagebuilder.h"
#include "app/form.h"
#include "app/statustext.h"
#include "app/windowtext.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QStatusBar>
#include <QTextEdit>
#include <QTime>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      ui(new Form),
      largeDir(""),
      smallDir(""),
      largeFiles { "", "", "", "" },
      smallFiles { "", "", "", "", "", "" }
{
    ui->setUp(this);
    // Without base images generate refuses both groups: said before the
    // user chooses any folder, and whole in the tool tip, as after a run.
    const QString status = startStatus(QDir::currentPath());
    ui->statusbar->showMessage(status);
    ui->statusbar->setToolTip(status);
}

MainWindow::~MainWindow()
{
    delete ui;
}

CopyResult MainWindow::copyFile(const QString &source, const ResolvedTarget &destination)
{
    return copyFileTo(source, destination);
}

void MainWindow::on_pushButton_clicked()
{
    chooseDirectory(smallGroup(), smallDir, smallFiles, ui->textEdit);
}

void MainWindow::on_pushButton_3_clicked()
{
    chooseDirectory(largeGroup(), largeDir, largeFiles, ui->textEdit_2);
}

// Each choice replaces the group's whole record, so the list always shows
// exactly the files that generate will use.
void MainWindow::chooseDirectory(const FontGroup &group, QString &directory, QString *files, QTextEdit *list)
{
    directory = QFileDialog::getExistingDirectory(this, WindowText::tr("导入文件的目录"), directory,
                                                  QFileDialog::Options());
    qDebug() << directory;
    findFontFiles(group, directory, files);
    // Set whole, the list stands at its first line; appending line by line
    // would leave it scrolled to the last.
    list->setPlainText(foundFontLines(group, files).join(QLatin1Char('\n')));
}

void MainWindow::on_pushButton_2_clicked()
{
    ui->textEdit->clear();
    ui->textEdit_2->clear();

    const QString current = QDir::currentPath() + QLatin1Char('/');
    FontImageBuilder builder(
            [this](const QString &source, const ResolvedTarget &destination) { return copyFile(source, destination); });
    const QVector<GroupResult> results = builder.run(
            groupJob(largeGroup(), largeDir, largeFiles, current + largeGroup().baseFolderName()),
            groupJob(smallGroup(), smallDir, smallFiles, current + smallGroup().baseFolderName()));
    // The status bar cuts a long line at the window's edge; its tool tip
    // holds the whole of it.
    const QString summary = timedStatus(generationSummary(results), QTime::currentTime());
    ui->statusbar->showMessage(summary);
    ui->statusbar->setToolTip(summary);
}
