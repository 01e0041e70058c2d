#ifndef TAKEGLYPHDIALOG_H
#define TAKEGLYPHDIALOG_H

#include <QDialog>
#include <QPoint>
#include <QTimer>
#include <QVector>

class ViewerSession;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// Asks which font the selected glyphs are drawn again from, at which size
// and shift, and shows them as they are and as that font draws them. The
// session draws them, as `typeloom-cli render` does; the window takes them.
class TakeGlyphDialog : public QDialog
{
    Q_OBJECT

public:
    TakeGlyphDialog(ViewerSession *session, int source, const QVector<int> &indexes, QWidget *parent = nullptr);

    QString fontName() const;
    int pixels() const; // 0: fitted to the cell
    QPoint shift() const;
    void setChoice(const QString &font, int pixels, const QPoint &shift);
    // The font, size and shift it starts from: those that drew the first
    // glyph, where its render recorded them; else the last ones taken for a
    // slot of the same font file, in this session or an earlier one; else
    // the installed font the slot was drawn from, where the glyphs tell
    // (ViewerSession::fontThatDrew()), fitted to the cell.
    void startFromLikeliestChoice();
    // Keeps the choice made for the slot's font file, for the next time.
    void rememberChoice() const;

    // Draws the preview now; false when the font cannot draw them, with the
    // reason shown and the dialog's Take button off.
    bool preview();
    // What the dialog says under the preview.
    QString said() const;

private:
    ViewerSession *m_session;
    int m_source;
    QVector<int> m_indexes;
    QComboBox *m_font;
    QSpinBox *m_size;
    QSpinBox *m_dx;
    QSpinBox *m_dy;
    QLabel *m_picture;
    QLabel *m_said;
    QDialogButtonBox *m_buttons;
    QTimer m_later; // the preview follows typing once it pauses
};

#endif // TAKEGLYPHDIALOG_H
