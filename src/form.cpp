#include "form.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Stands between the event loop and every object once the program is ending, so that a tick or
// click already queued when "End" was pressed is dropped rather than handled.
class EventSink : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *) override { return true; }
};

} // namespace

Form::Form(QWidget *parent)
    : QWidget(parent)
{
}

void Form::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void Form::endProgram()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new EventSink(app));
    QCoreApplication::exit(0);
}

void Form::paintEvent(QPaintEvent *event)
{
    // Unscaled and untiled; beyond the picture the toolkit's own window background shows.
    // Rectangle by rectangle: a page turn repaints two apart, and one copy across a region of
    // that shape is blended line by line on a pool of threads woken for the purpose.
    QPainter painter(this);
    for (const QRect &rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawPixmap(rect, m_picture, rect);
    }
}
