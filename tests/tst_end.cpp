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
    QSignalSpy highClicks(high, &QPushButton::clicked);
    QTimer::singleShot(20, end, [&] {
        QTest::mouseClick(end, Qt::LeftButton);
        QMetaObject::invokeMethod(high, &QPushButton::click, Qt::QueuedConnection);
    });
    QCOMPARE(QCoreApplication::exec(), 0);

    const qint16 counterAtEnd = form.pageCounter();
    QVERIFY(counterAtEnd > 0);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCOMPARE(form.pageCounter(), counterAtEnd);
    QCOMPARE(highClicks.count(), 0);
}

QTEST_MAIN(TestEnd)
#include "tst_end.moc"
