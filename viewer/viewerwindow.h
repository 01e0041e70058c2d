#ifndef VIEWERWINDOW_H
#define VIEWERWINDOW_H

#include "slotsource.h"

#include <QMainWindow>

class GlyphDelegate;
class GlyphModel;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QSpinBox;

// Looks inside a built font image: its slots, each slot's glyphs as a
// zoomable grid, and a sample text drawn in every font of the image.
class ViewerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ViewerWindow(QWidget *parent = nullptr);

    // Opens ziku.bin or ziku48.bin; false, with the reason, when it cannot.
    bool openImage(const QString &path, QString *error);
    void showSlot(int slot);

    GlyphModel *glyphModel() const { return m_model; }
    QListWidget *slotList() const { return m_slots; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void chooseImage();
    void openOrComplain(const QString &path);
    void warnIfShort(const QString &path);
    void setZoom(int zoom);
    void drawSample();

    QVector<SlotSource> m_sources;
    GlyphModel *m_model;
    GlyphDelegate *m_delegate;
    QListWidget *m_slots;
    QListView *m_view;
    QSpinBox *m_zoom;
    QLineEdit *m_text;
    QLabel *m_sample;
    QLabel *m_summary;
};

#endif // VIEWERWINDOW_H
