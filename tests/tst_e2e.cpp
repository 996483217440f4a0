#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

// The real program in a real X server with a real window manager, met as a user meets it.
// e2e.sh runs it once for each screen density, set as a desktop sets it.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAtItsPlace();
    void screenShowsTheBackdrop();
    void firstPageComesOnTime();
    void devicePixelsAtThisDensity();
    void sameWindowWhateverTheArguments();
    void endButtonEndsTheProgram();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    void noDisplayFailsPlainly();

private:
    static QString run(const QString &program, const QStringList &arguments);
    static QImage backdrop();
    static QImage innerArea();
    static QRect windowGeometry(const QString &window);
    QString waitForWindow();
    void startPomby(const QStringList &arguments);
    QImage waitForFirstPage(qint64 *sinceMapped = nullptr);

    QProcess pomby;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceMapped;
    QString window;
};

namespace {

// Where the program's inner area must be on the screen, in device pixels, at every density.
const QRect innerAreaOnScreen(114, 122, 453, 305);

struct Button
{
    const char *caption;
    QRect geometry;
};

const Button buttons[] = {
    {"High", {8, 280, 41, 17}},
    {"Low", {56, 280, 41, 17}},
    {"Stop", {104, 280, 41, 17}},
    {"End", {152, 280, 49, 17}},
};

// The page is turning long before this; nothing here waits for it except on failure.
constexpr int patience = 10000;

} // namespace

QString TestEndToEnd::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(patience))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QImage TestEndToEnd::backdrop()
{
    return QImage(QStringLiteral(POMBY_ASSETS "/pictures/backdrop.bmp"))
        .convertToFormat(QImage::Format_RGB32);
}

QImage TestEndToEnd::innerArea()
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, innerAreaOnScreen.x(), innerAreaOnScreen.y(), innerAreaOnScreen.width(),
                     innerAreaOnScreen.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect TestEndToEnd::windowGeometry(const QString &window)
{
    const QString info = run("xwininfo", {"-id", window});
    const auto value = [&](const char *key) {
        const QRegularExpression re(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(key)));
        return re.match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                 value("Height"));
}

void TestEndToEnd::startPomby(const QStringList &arguments)
{
    if (pomby.state() != QProcess::NotRunning) {
        pomby.kill();
        pomby.waitForFinished();
    }
    // The program must hold its pixels by itself, so it does not get the setting that keeps this
    // test's own screenshots in device pixels; e2e.sh may add a scale variable of the toolkit's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    const QString extra = qEnvironmentVariable("POMBY_EXTRA_ENVIRONMENT");
    if (!extra.isEmpty())
        environment.insert(extra.section(QLatin1Char('='), 0, 0),
                           extra.section(QLatin1Char('='), 1));
    pomby.setProcessEnvironment(environment);
    pomby.setProgram(qEnvironmentVariable("POMBY_BINARY"));
    pomby.setArguments(arguments);
    pomby.setProcessChannelMode(QProcess::ForwardedChannels);
    sinceStart.start();
    pomby.start();
    QVERIFY(pomby.waitForStarted());
    window = waitForWindow();
    QVERIFY2(!window.isEmpty(), "no window titled Form1 was mapped");
}

QString TestEndToEnd::waitForWindow()
{
    // Mapped and managed: the window manager has given it its frame. The moment it is found is a
    // little after the moment it was mapped, never before.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < patience) {
        const QString found =
            run("xdotool", {"search", "--onlyvisible", "--name", "^Form1$"}).trimmed();
        if (!found.isEmpty()) {
            sinceMapped.start();
            return found.section(QLatin1Char('\n'), 0, 0);
        }
        QTest::qWait(20);
    }
    return {};
}

QImage TestEndToEnd::waitForFirstPage(qint64 *sinceMappedAtPage)
{
    // Until the first page the frames' square shows the backdrop.
    const QImage ground = backdrop().copy(8, 8, 196, 196);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 6000 + patience) {
        const QImage screen = innerArea();
        if (screen.copy(8, 8, 196, 196) != ground) {
            if (sinceMappedAtPage)
                *sinceMappedAtPage = sinceMapped.elapsed();
            // The square may have caught the page half drawn; the next grab has all of it.
            QTest::qWait(200);
            return innerArea();
        }
        QTest::qWait(10);
    }
    return {};
}

void TestEndToEnd::init()
{
    startPomby({});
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
    // The window manager places the frame in its own time.
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), innerAreaOnScreen, patience);
    // Decorated by the window manager: the frame lies outside the inner area.
    const QString frame = run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    QVERIFY2(frame.contains(QLatin1Char('=')), qPrintable(frame));
    QVERIFY(!run("xprop", {"-id", window, "_NET_WM_ICON"}).contains("not found"));
}

void TestEndToEnd::screenShowsTheBackdrop()
{
    // Before the first page the frames' square is the backdrop itself, and so are the corners.
    const QImage ground = backdrop();
    const auto showsBackdrop = [&] {
        const QImage screen = innerArea();
        return screen.pixel(0, 0) == ground.pixel(0, 0) &&
               screen.pixel(452, 304) == ground.pixel(452, 304) &&
               screen.copy(8, 8, 196, 196) == ground.copy(8, 8, 196, 196);
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsBackdrop(), 5000);
    const QString saveTo = qEnvironmentVariable("POMBY_SCREENSHOT");
    if (!saveTo.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(saveTo);
}

void TestEndToEnd::firstPageComesOnTime()
{
    // The timer starts before the window is mapped, so the page comes a little less than 6 s
    // after the window was found; a late or slower timer shows as more. Never early, either: the
    // process started before the timer did, and coarse timers may fire 5 % before time.
    qint64 afterMapped = -1;
    QVERIFY(!waitForFirstPage(&afterMapped).isNull());
    const qint64 afterStart = sinceStart.elapsed();
    qInfo("first page %lld ms after the window was mapped", afterMapped);
    QVERIFY2(afterStart >= 5940, qPrintable(QString::number(afterStart)));
    // Room for a busy machine to be late in drawing and in being watched; a 9 s or a doubled
    // interval is far past it.
    QVERIFY2(afterMapped <= 6000 + 1500, qPrintable(QString::number(afterMapped)));
}

void TestEndToEnd::devicePixelsAtThisDensity()
{
    qInfo("screen density %s dpi, %s", qgetenv("POMBY_DPI").constData(),
          qgetenv("POMBY_EXTRA_ENVIRONMENT").constData());
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), innerAreaOnScreen, patience);

    const QImage screen = waitForFirstPage();
    QVERIFY(!screen.isNull());
    const QImage ground = backdrop();
    QCOMPARE(screen.pixel(0, 0), ground.pixel(0, 0));
    QCOMPARE(screen.pixel(452, 304), ground.pixel(452, 304));
    const QImage page1 = QImage(QStringLiteral(POMBY_ASSETS "/pictures/image01.bmp"))
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.copy(8, 8, 192, 192), page1);

    // Each caption whole inside its button, as on a 96-dpi desktop: its dark ink keeps a clear
    // pixel from the frame at the sides and from the bevel under the top edge, and hangs no lower
    // than the row above the bottom edge, where the tail of a "g" ends. A face too large for the
    // button touches its sides or its top, or is cut off there.
    for (const Button &button : buttons) {
        const QImage face = screen.copy(button.geometry);
        QRect ink;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                const QColor c(face.pixel(x, y));
                if (qMax(c.red(), qMax(c.green(), c.blue())) < 120)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const QRect room(2, 3, face.width() - 4, face.height() - 4);
        const QString where =
            QStringLiteral("%1: ink at (%2, %3) to (%4, %5), room (2, 3) to (%6, %7)")
                .arg(QLatin1String(button.caption))
                .arg(ink.left())
                .arg(ink.top())
                .arg(ink.right())
                .arg(ink.bottom())
                .arg(room.right())
                .arg(room.bottom());
        QVERIFY2(ink.width() >= 10 && ink.height() >= 7, qPrintable(where));
        QVERIFY2(room.contains(ink), qPrintable(where));
    }
}

void TestEndToEnd::sameWindowWhateverTheArguments()
{
    // The parts of the window that no page turn touches: the titles, the credits, the buttons.
    const QRect steady(0, 216, 210, 305 - 216);
    const auto settled = [] {
        QImage last = innerArea();
        for (int same = 0; same < 3;) {
            QTest::qWait(100);
            const QImage next = innerArea();
            same = next == last ? same + 1 : 0;
            last = next;
        }
        return last;
    };
    // Both windows active, so that both show the focus on "High" alike.
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), innerAreaOnScreen, patience);
    run("xdotool", {"windowactivate", "--sync", window});
    const QImage plain = settled().copy(steady);

    startPomby({"-qwindowgeometry", "300x200+400+300", "-qwindowtitle", "Hello", "-reverse",
                "-style", "windows", "-platform", "offscreen"});
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), innerAreaOnScreen, patience);
    run("xdotool", {"windowactivate", "--sync", window});
    QTRY_COMPARE_WITH_TIMEOUT(innerArea().copy(steady), plain, patience);
}

void TestEndToEnd::endButtonEndsTheProgram()
{
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), innerAreaOnScreen, patience);
    // The middle of "End", in screen coordinates.
    run("xdotool",
        {"mousemove", "--sync", QString::number(114 + 152 + 24), QString::number(122 + 280 + 8)});
    QElapsedTimer clock;
    clock.start();
    run("xdotool", {"click", "1"});
    QVERIFY(pomby.waitForFinished(patience));
    qInfo("ended %lld ms after the click", clock.elapsed());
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
    QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(window), innerAreaOnScreen, patience);
    run("xdotool", {"windowactivate", "--sync", window});
    command.replaceInStrings(QStringLiteral("WINDOW"), window);
    run(command.takeFirst(), command);
    QVERIFY(pomby.waitForFinished(patience));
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
    QVERIFY(headless.waitForFinished(patience));
    QCOMPARE(headless.exitStatus(), QProcess::NormalExit);
    QCOMPARE(headless.exitCode(), 1);
    QVERIFY(headless.readAllStandardError().contains("could not connect to display"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
