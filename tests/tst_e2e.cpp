#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

// The real program in a real X server with a real window manager, met as a user meets it.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAtItsPlace();
    void screenShowsTheBackdrop();
    void firstPageComesOnTime();
    void endButtonEndsTheProgram();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    void noDisplayFailsPlainly();

private:
    static QString run(const QString &program, const QStringList &arguments);
    QString windowId() const;

    QProcess pomby;
    QElapsedTimer sinceStart;
    QString window;
};

QString TestEndToEnd::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void TestEndToEnd::init()
{
    pomby.setProgram(qEnvironmentVariable("POMBY_BINARY"));
    pomby.setProcessChannelMode(QProcess::ForwardedChannels);
    sinceStart.start();
    pomby.start();
    QVERIFY(pomby.waitForStarted());
    // Mapped and managed: the window manager has given it its frame.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = run("xdotool", {"search", "--onlyvisible", "--name", "^Form1$"}).trimmed())
             .isEmpty(),
        5000);
    window = window.section(QLatin1Char('\n'), 0, 0);
}

void TestEndToEnd::cleanup()
{
    if (pomby.state() != QProcess::NotRunning) {
        pomby.kill();
        pomby.waitForFinished();
    }
}

void TestEndToEnd::windowAtItsPlace()
{
    // Give the window manager its moment to place the frame.
    QTest::qWait(300);
    const QString info = run("xwininfo", {"-id", window});
    const auto value = [&](const char *key) {
        const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(key)));
        return re.match(info).captured(1).toInt();
    };
    QCOMPARE(value("Absolute upper-left X"), 114);
    QCOMPARE(value("Absolute upper-left Y"), 122);
    QCOMPARE(value("Width"), 453);
    QCOMPARE(value("Height"), 305);
    // Decorated by the window manager: the frame lies outside the inner area.
    const QString frame = run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    QVERIFY2(frame.contains(QLatin1Char('=')), qPrintable(frame));
    QVERIFY(!run("xprop", {"-id", window, "_NET_WM_ICON"}).contains("not found"));
}

void TestEndToEnd::screenShowsTheBackdrop()
{
    QTest::qWait(500);
    QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString saveTo = qEnvironmentVariable("POMBY_SCREENSHOT");
    if (!saveTo.isEmpty())
        screen.save(saveTo);
    screen = screen.copy(114, 122, 453, 305).convertToFormat(QImage::Format_RGB32);
    const QImage backdrop = QImage(QStringLiteral(POMBY_ASSETS "/pictures/backdrop.bmp"))
                                .copy(0, 0, 453, 305)
                                .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(screen.pixel(0, 0)), QColor(backdrop.pixel(0, 0)));
    QCOMPARE(QColor(screen.pixel(452, 304)), QColor(backdrop.pixel(452, 304)));
    // Before the first page, the frames' square is the backdrop itself.
    QCOMPARE(screen.copy(8, 8, 196, 196), backdrop.copy(8, 8, 196, 196));
}

void TestEndToEnd::firstPageComesOnTime()
{
    // The frames' square shows the backdrop until the first page, 6 s after start-up, and a
    // page must never come early (coarse timers may fire 5 % before time).
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage start = screen->grabWindow(0, 114 + 8, 122 + 8, 196, 196).toImage();
    qint64 changedAt = -1;
    // The upper bound leaves room for a slow start-up (a sanitizer build takes longer).
    while (sinceStart.elapsed() < 9000) {
        if (screen->grabWindow(0, 114 + 8, 122 + 8, 196, 196).toImage() != start) {
            changedAt = sinceStart.elapsed();
            break;
        }
        QTest::qWait(10);
    }
    qInfo("first page %lld ms after start-up", changedAt);
    QVERIFY2(changedAt >= 5940, qPrintable(QString::number(changedAt)));
    QVERIFY2(changedAt <= 8000, qPrintable(QString::number(changedAt)));
}

void TestEndToEnd::endButtonEndsTheProgram()
{
    QTest::qWait(300);
    // The middle of "End", in screen coordinates.
    run("xdotool",
        {"mousemove", "--sync", QString::number(114 + 152 + 24), QString::number(122 + 280 + 8)});
    QElapsedTimer clock;
    clock.start();
    run("xdotool", {"click", "1"});
    QVERIFY(pomby.waitForFinished(1000));
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(pomby.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pomby.exitCode(), 0);
}

void TestEndToEnd::closingTheWindowEndsTheProgram_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("close button (wmctrl)") << QStringList{"wmctrl", "-c", "Form1"};
    QTest::newRow("Alt+F4") << QStringList{"xdotool", "key", "--window", "WINDOW", "alt+F4"};
}

void TestEndToEnd::closingTheWindowEndsTheProgram()
{
    QFETCH(QStringList, command);
    QTest::qWait(300);
    run("xdotool", {"windowactivate", "--sync", window});
    command.replaceInStrings(QStringLiteral("WINDOW"), window);
    run(command.takeFirst(), command);
    QVERIFY(pomby.waitForFinished(2000));
    QCOMPARE(pomby.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pomby.exitCode(), 0);
}

void TestEndToEnd::noDisplayFailsPlainly()
{
    QProcess headless;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    headless.setProcessEnvironment(environment);
    headless.start(qEnvironmentVariable("POMBY_BINARY"), {});
    QVERIFY(headless.waitForFinished(10000));
    QCOMPARE(headless.exitStatus(), QProcess::NormalExit);
    QCOMPARE(headless.exitCode(), 1);
    QVERIFY(headless.readAllStandardError().contains("could not connect to display"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
