#ifndef FORM_H
#define FORM_H

class QLabel;
class QMainWindow;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QWidget;

// The main window's fixed content: widgets at fixed pixel positions, their
// style sheets and texts, and the connection of the window's slots by name.
// The pointers do not own their widgets; the window does, as their parent.
class Form
{
public:
    QWidget *centralwidget = nullptr;
    QPushButton *pushButton = nullptr;       // choose the small group's folder
    QTextEdit *textEdit = nullptr;           // small group's found files
    QPushButton *pushButton_2 = nullptr;     // generate
    QPushButton *pushButton_3 = nullptr;     // choose the large group's folder
    QTextEdit *textEdit_2 = nullptr;         // large group's found files
    QPlainTextEdit *plainTextEdit = nullptr; // notes
    QLabel *label = nullptr;                 // maker
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;

    void setUp(QMainWindow *window);

private:
    void setTexts(QMainWindow *window);
};

#endif // FORM_H
