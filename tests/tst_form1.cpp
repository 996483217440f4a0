/*
 * Checks Form1 as it stands at creation: the window's title, geometry and icon, each control's
 * place, visibility, focus policy and stacking, and the timer's starting settings. Qt Test calls
 * init() and cleanup() around every test function and every data row, so each one gets a new Form1
 * that is shown and exposed, and nothing carries over between them. The buttons are driven with
 * real mouse and key events. The tests then check the resulting running flag and interval on
 * Timer1, that pageCounter stays at zero, and in some cases that the window's pixels did not
 * change. The last tests check how the backdrop is painted and that resizing moves nothing.
 */
#include "form1.h"
#include "picturebox.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void stacking();
    void timerAtCreation();
    void buttonsSetTheTimer_data();
    void buttonsSetTheTimer();
    void tabCyclesHighStopLow();
    void noButtonIsDefault_data();
    void noButtonIsDefault();
    void backdropAtItsOwnSize();
    void nothingMovesOnResize();

private:
    // Searches all of form's descendants for a push button with that object name, and returns null
    // if none matches.
    QPushButton *button(const char *name) const
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
    // Looked up again on every call rather than cached, because form is replaced for each test.
    QTimer *timer() const { return form->findChild<QTimer *>(QStringLiteral("Timer1")); }

    // Owned by the test: created in init() and deleted in cleanup().
    Form1 *form = nullptr;
};

void TestForm1::init()
{
    form = new Form1;
    form->show();
    // A failure here fails the current test before its body runs, so geometry, focus and grab()
    // calls always see a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestForm1::cleanup()
{
    // Deleting the form also deletes its descendants, Timer1 included, so a timer from one test
    // cannot tick into the next.
    delete form;
    form = nullptr;
}

void TestForm1::window()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    // For a top-level widget geometry() leaves out the frame, so this is the client area's
    // position and size on screen.
    QCOMPARE(form->geometry(), QRect(114, 122, 453, 305));
    // The built-in icon, pixel for pixel, its outer ring see-through.
    const QImage icon = QImage(QStringLiteral(":/pictures/pomby.ico"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Exactly one size, 32×32, must be on offer. The pixmap is compared in a premultiplied format
    // so that the see-through ring's alpha takes part.
    QCOMPARE(form->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(form->windowIcon().pixmap(32, 32).toImage().convertToFormat(
                 QImage::Format_ARGB32_Premultiplied),
             icon);
    // Resizable, with the ordinary decorations.
    QCOMPARE(form->minimumSize(), QSize(0, 0));
    QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The mask drops the hint flags and keeps only the window type, which must be a plain Window
    // and not a dialog or tool window.
    QCOMPARE(form->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QCOMPARE(form->windowState(), Qt::WindowNoState);
}

void TestForm1::controls_data()
{
    // Row tags are the object names that controls() looks up. kind is "picture", "label", or for a
    // button its expected text.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<Qt::FocusPolicy>("focus");

    // Image1 is 4 pixels smaller each way than Image2 to Image19. All frames sit at (8, 8) and
    // start hidden.
    QTest::newRow("Image1") << "picture" << QRect(8, 8, 192, 192) << false << Qt::NoFocus;
    for (int n = 2; n <= 19; ++n) {
        const QByteArray name = "Image" + QByteArray::number(n);
        QTest::newRow(name) << "picture" << QRect(8, 8, 196, 196) << false << Qt::NoFocus;
    }
    QTest::newRow("Label1") << "label" << QRect(224, 8, 217, 273) << true << Qt::NoFocus;
    QTest::newRow("Label2") << "label" << QRect(24, 216, 161, 49) << true << Qt::NoFocus;
    QTest::newRow("Label3") << "label" << QRect(8, 256, 193, 25) << true << Qt::NoFocus;
    // The three timer buttons take focus by Tab and by click. End takes it only by click, which is
    // why Tab never reaches it in tabCyclesHighStopLow.
    QTest::newRow("Command2") << "High" << QRect(8, 280, 41, 17) << true << Qt::StrongFocus;
    QTest::newRow("Command4") << "Low" << QRect(56, 280, 41, 17) << true << Qt::StrongFocus;
    QTest::newRow("Command3") << "Stop" << QRect(104, 280, 41, 17) << true << Qt::StrongFocus;
    QTest::newRow("Command1") << "End" << QRect(152, 280, 49, 17) << true << Qt::ClickFocus;
}

void TestForm1::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(Qt::FocusPolicy, focus);

    // The data tag doubles as the object name to search for.
    auto *control = form->findChild<QWidget *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(control);
    // Must be a direct child of the form, so its geometry is in the form's coordinates.
    QCOMPARE(control->parentWidget(), form);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isVisible(), visible);
    QCOMPARE(control->focusPolicy(), focus);
    if (kind == u"picture") {
        auto *frame = qobject_cast<PictureBox *>(control);
        QVERIFY(frame);
        // The picture must be exactly the frame's size (for example 192×192 for Image1), so
        // nothing is scaled.
        QCOMPARE(frame->picture().size(), geometry.size());
    } else if (kind != u"label") {
        auto *button = qobject_cast<QPushButton *>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), kind);
    }
}

void TestForm1::stacking()
{
    const QStringList frontToBack = {
        "Command4", "Command3", "Command2", "Command1", "Image10", "Image9",  "Label3",
        "Label2",   "Label1",   "Image19",  "Image18",  "Image17", "Image16", "Image15",
        "Image14",  "Image13",  "Image12",  "Image11",  "Image8",  "Image7",  "Image6",
        "Image5",   "Image4",   "Image3",   "Image2",   "Image1",
    };
    QStringList stacked;
    // Qt keeps sibling widgets in children() from the bottom of the stack to the top. Prepending
    // each name therefore builds the list top first, and non-widget children such as the timer are
    // skipped.
    for (QObject *child : form->children()) {
        if (child->isWidgetType())
            stacked.prepend(child->objectName());
    }
    QCOMPARE(stacked, frontToBack);
}

void TestForm1::timerAtCreation()
{
    QTimer *timer1 = timer();
    QVERIFY(timer1);
    QVERIFY(timer1->isActive());
    // A repeating six-second precise timer, with pageCounter at zero before any tick.
    QCOMPARE(timer1->interval(), 6000);
    QCOMPARE(timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer1->isSingleShot());
    QCOMPARE(form->pageCounter(), qint16(0));
}

void TestForm1::buttonsSetTheTimer_data()
{
    QTest::addColumn<QStringList>("before"); // clicks that set the state up
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("interval");

    // The four starting states pair running or stopped with either interval, and each is reached
    // by the clicks listed.
    const struct
    {
        const char *state;
        QStringList clicks;
    } states[] = {
        {"running 6000", {}},
        {"running 9000", {"Command4"}},
        {"stopped 6000", {"Command3"}},
        {"stopped 9000", {"Command4", "Command3"}},
    };
    // Each state gets a High row, a Low row and a Stop row. High always ends running at 6000 and
    // Low running at 9000. Stop keeps the state's interval, read from its name: "stopped 9000"
    // keeps 9000.
    for (const auto &state : states) {
        QTest::addRow("%s, High", state.state) << state.clicks << "Command2" << true << 6000;
        QTest::addRow("%s, Low", state.state) << state.clicks << "Command4" << true << 9000;
        const int kept = QByteArray(state.state).endsWith("9000") ? 9000 : 6000;
        QTest::addRow("%s, Stop", state.state) << state.clicks << "Command3" << false << kept;
    }
    // Three High clicks before a fourth must leave the same state as a single click.
    QTest::addRow("High many times")
        << QStringList{"Command2", "Command2", "Command2"} << "Command2" << true << 6000;
}

void TestForm1::buttonsSetTheTimer()
{
    QFETCH(QStringList, before);
    QFETCH(QString, click);
    QFETCH(bool, running);
    QFETCH(int, interval);

    // Grabbed before any click, so the final comparison shows the clicks changed nothing on
    // screen.
    const QImage screenBefore = form->grab().toImage();
    for (const QString &name : before)
        QTest::mouseClick(button(qPrintable(name)), Qt::LeftButton);
    QTest::mouseClick(button(qPrintable(click)), Qt::LeftButton);

    QCOMPARE(timer()->isActive(), running);
    QCOMPARE(timer()->interval(), interval);
    // A click never turns a page.
    QCOMPARE(form->pageCounter(), qint16(0));
    QCOMPARE(form->grab().toImage(), screenBefore);
}

void TestForm1::tabCyclesHighStopLow()
{
    // Keyboard focus exists only in an active window, and when it is activated the first focus
    // falls on Command2.
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), button("Command2"));

    // Tab goes High, Stop, Low and wraps round, skipping End, the pictures and the labels.
    // Shift+Tab walks the same cycle backwards.
    const char *forward[] = {"Command3", "Command4", "Command2", "Command3", "Command4"};
    for (const char *name : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(name));
    }
    const char *backward[] = {"Command3", "Command2", "Command4", "Command3", "Command2"};
    for (const char *name : backward) {
        // Shift+Tab arrives as Key_Backtab with the Shift modifier, so both are sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), button(name));
    }
}

void TestForm1::noButtonIsDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("High") << "Command2";
    QTest::newRow("Low") << "Command4";
    QTest::newRow("Stop") << "Command3";
    QTest::newRow("End") << "Command1";
}

void TestForm1::noButtonIsDefault()
{
    QFETCH(QString, name);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QPushButton *tested = button(qPrintable(name));

    // Drawn as an ordinary button, never highlighted as the one Enter presses...
    QVERIFY(!tested->isDefault());
    // Without autoDefault, a focused button does not become the default either.
    QVERIFY(!tested->autoDefault());
    // ...and neither Enter nor Escape presses any button, wherever the focus is.
    QList<QSignalSpy *> spies;
    // All four buttons are watched, so a press of any button is caught, not only of the focused
    // one.
    for (const char *each : {"Command1", "Command2", "Command3", "Command4"})
        spies << new QSignalSpy(button(each), &QPushButton::clicked);
    tested->setFocus();
    // Each key goes to the focused button, then Return is sent once more to the form itself.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(tested, key);
    QTest::keyClick(form, Qt::Key_Return);
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    // The spies have no parent, so they are deleted here by hand.
    qDeleteAll(spies);
    // The keys, Escape included, must not have stopped the timer.
    QVERIFY(timer()->isActive());
}

void TestForm1::backdropAtItsOwnSize()
{
    // The backdrop is larger than the 453×305 window, so it is drawn unscaled from the top-left
    // and clipped.
    const QImage backdrop(QStringLiteral(":/pictures/backdrop.bmp"));
    QCOMPARE(backdrop.size(), QSize(736, 524));
    // Converted to RGB32 so the screen's pixels compare by colour with the indexed backdrop's
    // resolved colours.
    const QImage screen = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The points include the window's corners (0,0) and (452,304) and spots inside the frames'
    // square. Each must show the backdrop's pixel at the same coordinates.
    const QPoint points[] = {{0, 0}, {452, 304}, {8, 8}, {100, 100}, {203, 203}, {210, 150}};
    for (const QPoint &p : points)
        QCOMPARE(QColor(screen.pixel(p)), QColor(backdrop.pixel(p)));
    // The whole of the frames' square shows the backdrop before the first page.
    QCOMPARE(screen.copy(8, 8, 196, 196),
             backdrop.copy(8, 8, 196, 196).convertToFormat(QImage::Format_RGB32));
}

void TestForm1::nothingMovesOnResize()
{
    // findChildren returns the same order both times, so before[i] belongs to widgets[i] after the
    // resize.
    QList<QRect> before;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        before << w->geometry();

    // 900×700 is larger than the 736×524 backdrop on both axes. QTRY_COMPARE waits until the
    // window system applies the new size.
    form->resize(900, 700);
    QTRY_COMPARE(form->size(), QSize(900, 700));
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets[i]->geometry(), before[i]);

    // Past the backdrop's edges the window's own background shows.
    const QImage screen = form->grab().toImage();
    const QColor background = form->palette().color(QPalette::Window);
    // (800,100) lies to the right of the backdrop and (100,600) below it, while (735,523) is the
    // backdrop's last pixel.
    QCOMPARE(QColor(screen.pixel(800, 100)), background);
    QCOMPARE(QColor(screen.pixel(100, 600)), background);
    const QImage backdrop(QStringLiteral(":/pictures/backdrop.bmp"));
    QCOMPARE(QColor(screen.pixel(735, 523)), QColor(backdrop.pixel(735, 523)));

    // Shrinking below the controls' extent must not move them either, and the timer keeps running
    // through both resizes.
    form->resize(300, 200);
    QTRY_COMPARE(form->size(), QSize(300, 200));
    for (int i = 0; i < widgets.size(); ++i)
        QCOMPARE(widgets[i]->geometry(), before[i]);
    QVERIFY(timer()->isActive());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
