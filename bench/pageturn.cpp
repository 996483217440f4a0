// CPU time of a page turn: the real story window on the X display, ticked by hand, each tick
// painted and flushed by the event loop as a timer tick would be.
// Usage: pageturn [TURNS]  (default 440, twenty times round the 22 ticks of the story)
#include "form1.h"

#include <QApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts); // every thread of the process
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Ends a wait as soon as any widget of the window is painted; the loop then returns only once
// the whole repaint, flush to the X server included, is done.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *window, QEventLoop *loop) : m_window(window), m_loop(loop) {}
    int paints = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()
            && static_cast<QWidget *>(object)->window() == m_window) {
            ++paints;
            m_loop->quit();
        }
        return false;
    }

private:
    QWidget *m_window;
    QEventLoop *m_loop;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int turns = argc > 1 ? std::atoi(argv[1]) : 440;
    constexpr int ticksPerLap = 22;

    Form1 form;
    // Only the ticks given here turn pages.
    if (auto *timer = form.findChild<QTimer *>(QStringLiteral("Timer1")))
        timer->stop();
    form.show();

    QEventLoop loop;
    PaintWatch watch(&form, &loop);
    app.installEventFilter(&watch);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    // Exposed and painted once, so the first turn pays for nothing of the start.
    deadline.start(5000);
    while (!(form.windowHandle() && form.windowHandle()->isExposed() && watch.paints > 0)
           && deadline.isActive())
        loop.exec();
    if (!watch.paints) {
        std::fprintf(stderr, "pageturn: the window was never painted\n");
        return 1;
    }
    QThread::msleep(50);
    app.processEvents();

    double firstLap = 0;
    int painted = 0;
    const double begin = cpuMs();
    for (int turn = 1; turn <= turns; ++turn) {
        const int before = watch.paints;
        QMetaObject::invokeMethod(&form, "Timer1_Timer");
        // A silent tick paints nothing; the deadline ends its wait.
        deadline.start(100);
        loop.exec();
        deadline.stop();
        painted += watch.paints > before;
        // Room for the X server's answers, handled before the next tick.
        QThread::msleep(2);
        app.processEvents();
        if (turn == ticksPerLap)
            firstLap = cpuMs() - begin;
    }
    const double total = cpuMs() - begin;

    std::printf("turns %d painted %d cpu_ms_per_turn %.3f first_lap_ms_per_turn %.3f "
                "later_ms_per_turn %.3f\n",
                turns, painted, total / turns, firstLap / ticksPerLap,
                turns > ticksPerLap ? (total - firstLap) / (turns - ticksPerLap) : 0.0);
    return painted ? 0 : 1;
}
