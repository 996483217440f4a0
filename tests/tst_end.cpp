#include "form1.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// "End" stops everything for good, so it has a process of its own.
class TestEnd : public QObject
{
    Q_OBJECT

private slots:
    void endLeavesNothingPending();
};

void TestEnd::endLeavesNothingPending()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *timer1 = form.findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *high = form.findChild<QPushButton *>(QStringLiteral("Command2"));
    auto *end = form.findChild<QPushButton *>(QStringLiteral("Command1"));

    // Ticks as fast as the loop can take them, and a click already queued behind "End".
    timer1->start(0);
    QSignalSpy ticks(timer1, &QTimer::timeout);
    QSignalSpy highClicks(high, &QPushButton::clicked);
    QTimer::singleShot(20, end, [&] {
        QTest::mouseClick(end, Qt::LeftButton);
        QMetaObject::invokeMethod(high, &QPushButton::click, Qt::QueuedConnection);
    });
    // A broken "End" leaves the loop running: fail in seconds, not at the test runner's limit.
    bool endedByDeadline = false;
    QTimer::singleShot(5000, [&] {
        endedByDeadline = true;
        QCoreApplication::exit(1);
    });
    const int status = QCoreApplication::exec();
    QVERIFY2(!endedByDeadline, "\"End\" did not end the program within 5 s");
    QCOMPARE(status, 0);

    // Ticks were handled before "End", and none after it: the counter wraps every 22 ticks, so
    // the ticks themselves are counted.
    const qsizetype ticksAtEnd = ticks.count();
    const qint16 counterAtEnd = form.pageCounter();
    QVERIFY(ticksAtEnd > 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCOMPARE(ticks.count(), ticksAtEnd);
    QCOMPARE(form.pageCounter(), counterAtEnd);
    QCOMPARE(highClicks.count(), 0);
}

QTEST_MAIN(TestEnd)
#include "tst_end.moc"
