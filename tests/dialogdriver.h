#ifndef DIALOGDRIVER_H
#define DIALOGDRIVER_H

#include <QObject>
#include <QString>

// Answers the next directory dialog the way a user would: once it is the
// active modal widget, it either chooses `directory` or cancels.
class DialogDriver : public QObject
{
    Q_OBJECT

public:
    static DialogDriver *choose(const QString &directory);
    static DialogDriver *cancel();

    bool sawDialog() const { return m_seen; }
    QString caption() const { return m_caption; }
    QString startDirectory() const { return m_startDirectory; }

private:
    explicit DialogDriver(const QString &directory, bool accept);
    void poll();

    QString m_directory;
    bool m_accept;
    bool m_seen = false;
    QString m_caption;
    QString m_startDirectory;
    int m_polls = 0;
};

#endif // DIALOGDRIVER_H
