#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "actions/files/copyfile.h"
#include "model/fontslots.h"

#include <QMainWindow>

class Form;
class QTextEdit;

// The tool's one window. It holds everything the user chose during a run:
// the folder of each font group and the font files found there.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();

private:
    // Starts a new image at the checked `destination` as a copy of `source`;
    // the copy replaces the destination only once committed.
    CopyResult copyFile(const QString &source, const ResolvedTarget &destination);
    void chooseDirectory(const FontGroup &group, QString &directory, QString *files, QTextEdit *list);

    friend struct MainWindowAccess; // lets the tests read the run's state

    Form *ui;
    QString largeDir;
    QString smallDir;
    QString largeFiles[largeSlotCount];
    QString smallFiles[smallSlotCount];
};

#endif // MAINWINDOW_H
