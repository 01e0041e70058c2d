#ifndef SAMPLETEXTPANE_H
#define SAMPLETEXTPANE_H

#include <QWidget>

class EditableDocument;
class QLabel;
class QLineEdit;
class QScrollArea;

// A line of text to type and that text drawn at about half the grid's zoom:
// first as the device draws it with the slot shown and its pair (c16 with
// e16: full-width characters from the Chinese font, the rest from the code
// font), then in every font of the document, one line each. The pane is
// always tall enough for the first line.
class SampleTextPane : public QWidget
{
    Q_OBJECT

public:
    explicit SampleTextPane(EditableDocument *document, QWidget *parent = nullptr);

    // The grid's zoom; the sample is drawn again.
    void setZoom(int zoom);
    // The slot shown in the grid (the document's numbering); the sample is
    // drawn again.
    void setShownSlot(int source);
    // Draws the sample again from the document as it is now.
    void redraw();
    // The lines drawn, by their fonts: "c48.DZK+e48.DZK", "e48.DZK", ...
    QStringList lines() const { return m_lines; }

signals:
    // Fonts that could not be read, and so were left out.
    void message(const QString &text);

private:
    EditableDocument *m_document;
    QLineEdit *m_text;
    QLabel *m_picture;
    QScrollArea *m_area;
    int m_zoom = 1;
    int m_shown = -1;
    QStringList m_lines;
};

#endif // SAMPLETEXTPANE_H
