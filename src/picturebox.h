#ifndef PICTUREBOX_H
#define PICTUREBOX_H

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture control: shows its bitmap at its own size from its top left, with no border, and
// nothing while it is hidden. It holds the bitmap as the program carries it, 8 bits a pixel, and
// makes the screen's copy the first time it is drawn, so the window opens without converting the
// pictures of pages not yet turned to.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    // The picture it shows, in whichever form it holds it now.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_bitmap;
    QPixmap m_onScreen;
};

#endif // PICTUREBOX_H
