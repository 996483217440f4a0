#include "picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    // The picture covers the whole control: nothing beneath it needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage &picture)
{
    m_bitmap = picture;
    m_onScreen = QPixmap();
    update();
}

QImage PictureBox::picture() const
{
    return m_onScreen.isNull() ? m_bitmap : m_onScreen.toImage();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_onScreen.isNull() && !m_bitmap.isNull()) {
        // Held once: from now on as the screen needs it.
        m_onScreen = QPixmap::fromImage(std::move(m_bitmap));
        m_bitmap = QImage();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_onScreen);
}
