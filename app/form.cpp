/*
 * Builds the window's widgets by hand at fixed positions, then fills in their texts and connects
 * the slots. The order matters: setTexts() uses the pointers that setUp() has just filled, and
 * connectSlotsByName() finds only children that exist and have their object names. Every widget
 * gets a parent, so none has to be deleted here.
 */
#include "app/form.h"

#include "app/windowtext.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace {

const char buttonStyle[] = "font: 11pt \"Courier New\";";

// Creates a child of `parent` with its object name, geometry and style sheet.
template<typename Widget>
Widget *place(QWidget *parent, const char *name, const QRect &geometry, const char *styleSheet = nullptr)
{
    auto *widget = new Widget(parent);
    // connectSlotsByName() matches this name against slots called on_<name>_<signal>, so renaming
    // a widget cuts off its slot.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    if (styleSheet)
        widget->setStyleSheet(QString::fromUtf8(styleSheet));
    return widget;
}

} // namespace

void Form::setUp(QMainWindow *window)
{
    // A name the caller set beforehand is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(619, 443);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));

    // Positions count from the central widget's top left corner, and no layout moves these widgets
    // when the window is resized.
    pushButton = place<QPushButton>(centralwidget, "pushButton", QRect(340, 110, 141, 51), buttonStyle);
    textEdit = place<QTextEdit>(centralwidget, "textEdit", QRect(150, 90, 131, 91));
    pushButton_2 = place<QPushButton>(centralwidget, "pushButton_2", QRect(150, 300, 331, 51), buttonStyle);
    pushButton_3 = place<QPushButton>(centralwidget, "pushButton_3", QRect(340, 220, 141, 51), buttonStyle);
    textEdit_2 = place<QTextEdit>(centralwidget, "textEdit_2", QRect(150, 200, 131, 91));
    plainTextEdit = place<QPlainTextEdit>(centralwidget, "plainTextEdit", QRect(10, 10, 541, 71),
                                          "font: 11pt \"Courier\";\nbackground-color: rgb(240, 240, 240);");
    label = place<QLabel>(centralwidget, "label", QRect(490, 370, 91, 20));
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(QRect(0, 0, 619, 22));
    window->setMenuBar(menubar);

    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);

    setTexts(window);
    // Connects, for example, pushButton's clicked() to the window's on_pushButton_clicked().
    QMetaObject::connectSlotsByName(window);
}

// Looks the texts up once, so a translation installed later does not change them.
void Form::setTexts(QMainWindow *window)
{
    window->setWindowTitle(WindowText::tr("MainWindow"));
    pushButton->setText(WindowText::tr("打开小字库目录"));
    pushButton_2->setText(WindowText::tr("生成文件"));
    pushButton_3->setText(WindowText::tr("打开大字库目录"));
    plainTextEdit->setPlainText(WindowText::tr("1.ziku.bin 大小为1912832\n"
                                               "2.更新ziku.bin后需要重新刷下载工程，因boot部分被擦掉\n"
                                               "3.72/96号字体由于出现偏移，需要适当往左往上偏移几个点"));
    label->setText(WindowText::tr("云杉岭工坊制作"));
}
