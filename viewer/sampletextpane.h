#ifndef SAMPLETEXTPANE_H
#define SAMPLETEXTPANE_H

#include <QWidget>

class EditableDocument;
class QLabel;
class QLineEdit;

// A line of text to type and that text drawn in every font of the document,
// one line each, at about half the grid's zoom.
class SampleTextPane : public QWidget
{
    Q_OBJECT

public:
    explicit SampleTextPane(EditableDocument *document, QWidget *parent = nullptr);

    // The grid's zoom; the sample is drawn again.
    void setZoom(int zoom);
    // Draws the sample again from the document as it is now.
    void redraw();

signals:
    // Fonts that could not be read, and so were left out.
    void message(const QString &text);

private:
    EditableDocument *m_document;
    QLineEdit *m_text;
    QLabel *m_picture;
    int m_zoom = 1;
};

#endif // SAMPLETEXTPANE_H
