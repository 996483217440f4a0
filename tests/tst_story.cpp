/*
 * Checks the story's 21 page texts and how Form1 shows them. pageTexts() tests each text against
 * one row of counts and markers, and wholeStory() tests the full set's size, distinctness and
 * character range. The remaining tests drive Form1 by calling its Timer1_Timer slot directly
 * through tick(), then read the visible frames, Label1's caption and pageCounter. One cycle is 22
 * ticks: steps 1 to 21 show pages 1 to 21, and step 22 leaves page 21 on screen and sets the
 * counter back to 0. Clicking Stop and then High or Low leaves the counter where it stood, and the
 * next tick carries on from it.
 */
#include "captionlabel.h"
#include "form1.h"
#include "story.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// Three middle dots counted as one pause; wholeStory() rejects a middle dot anywhere else.
const QString ellipsis = QStringLiteral("・・・");
const QString friendName = QStringLiteral("ポンビー");

bool isKana(QChar c)
{
    // Hiragana U+3041 to U+3096 and katakana U+30A1 to U+30FA. The middle dot U+30FB and the
    // long-vowel mark U+30FC lie outside both ranges, so neither counts as kana.
    return (c >= u'\u3041' && c <= u'\u3096') || (c >= u'\u30A1' && c <= u'\u30FA');
}

// Katakana words in the order they stand; a lone long-vowel mark stretches hiragana, no word.
QStringList katakanaWords(const QString &text)
{
    QStringList words;
    // A run of katakana letters and long-vowel marks, compiled once because it is static.
    static const QRegularExpression run(QStringLiteral("[\\x{30A1}-\\x{30FA}ー]+"));
    for (const QRegularExpressionMatch &m : run.globalMatch(text)) {
        // Only runs of exactly one or two bare marks are dropped; any other run counts as a word.
        if (m.captured() != u"ー" && m.captured() != u"ーー")
            words << m.captured();
    }
    return words;
}

} // namespace

class TestStory : public QObject
{
    Q_OBJECT

private slots:
    void pageTexts_data();
    void pageTexts();
    void wholeStory();

    void sequence();
    void stopAndResume_data();
    void stopAndResume();
    void framesOnScreen();

private:
    // Steps pages without waiting 6 s per tick. A failing QVERIFY returns from this helper only,
    // so the calling test carries on.
    static void tick(Form1 &form, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QVERIFY(QMetaObject::invokeMethod(&form, "Timer1_Timer"));
    }
    // Numbers of the frames 1 to 19 that are visible, in ascending order; empty when no frame
    // shows.
    static QList<int> visibleFrames(const Form1 &form)
    {
        QList<int> visible;
        for (int n = 1; n <= 19; ++n) {
            // Widget names are unpadded, for example Image7, unlike the two-digit resource file
            // names.
            if (form.findChild<QWidget *>(QStringLiteral("Image%1").arg(n))->isVisible())
                visible << n;
        }
        return visible;
    }
    static QString label1(const Form1 &form)
    {
        return form.findChild<CaptionLabel *>(QStringLiteral("Label1"))->caption();
    }
};

void TestStory::pageTexts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("ellipses");
    QTest::addColumn<bool>("quoted");              // one pair of corner brackets
    QTest::addColumn<int>("exclamations");         // -1: not fixed
    QTest::addColumn<int>("questions");            // -1: not fixed
    QTest::addColumn<QList<int>>("ideographicAt"); // 1-based places of U+3000
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing"); // "kana": ends on a kana letter
    QTest::addColumn<QStringList>("katakana");
    QTest::addColumn<bool>("village");

    // An empty opening or closing skips that check. A closing of "kana" asks for a kana last
    // character instead of a literal ending.
    const QList<int> none;
    const QString any;
    // clang-format off
    QTest::newRow("page 1") << 39 << 0 << false << -1 << -1 << none << any << "kana" << QStringList{} << false;
    QTest::newRow("page 2") << 49 << 1 << false << -1 << -1 << none << any << any << QStringList{} << false;
    QTest::newRow("page 3") << 61 << 0 << false << -1 << -1 << none << any << any << QStringList{"コビト"} << false;
    QTest::newRow("page 4") << 43 << 1 << false << -1 << -1 << none << any << any << QStringList{} << false;
    QTest::newRow("page 5") << 40 << 1 << false << -1 << -1 << none << any << any << QStringList{} << true;
    QTest::newRow("page 6") << 16 << 0 << true << 0 << 0 << none << "だいいちわ「まめびむらのオバケ」" << "だいいちわ「まめびむらのオバケ」" << QStringList{"オバケ"} << true;
    QTest::newRow("page 7") << 110 << 0 << false << -1 << -1 << none << any << any << QStringList{"ザーザー", "ドア", "トントン", "オバケ"} << true;
    QTest::newRow("page 8") << 26 << 1 << false << -1 << -1 << none << any << ellipsis << QStringList{} << false;
    QTest::newRow("page 9") << 53 << 1 << false << 1 << -1 << none << ellipsis << any << QStringList{friendName} << false;
    QTest::newRow("page 10") << 47 << 1 << true << 1 << 1 << QList<int>{19} << any << "kana" << QStringList{} << false;
    QTest::newRow("page 11") << 22 << 0 << false << 0 << 0 << none << any << any << QStringList{} << false;
    QTest::newRow("page 12") << 13 << 0 << false << 2 << -1 << none << "（" << "！" << QStringList{"トントン"} << false;
    QTest::newRow("page 13") << 65 << 3 << true << 1 << -1 << none << any << any << QStringList{friendName} << false;
    QTest::newRow("page 14") << 60 << 2 << true << 2 << -1 << QList<int>{6} << "「" << ellipsis << QStringList{friendName, "オバケ", friendName} << false;
    QTest::newRow("page 15") << 42 << 0 << true << 2 << 2 << none << "「" << "！" << QStringList{"ドア"} << false;
    QTest::newRow("page 16") << 50 << 1 << true << -1 << -1 << none << any << "」" << QStringList{} << false;
    QTest::newRow("page 17") << 69 << 0 << true << -1 << -1 << none << "「" << any << QStringList{friendName, friendName} << false;
    QTest::newRow("page 18") << 48 << 0 << false << -1 << -1 << none << any << any << QStringList{friendName} << false;
    QTest::newRow("page 19") << 53 << 0 << false << -1 << -1 << none << any << "kana" << QStringList{friendName} << false;
    QTest::newRow("page 20") << 64 << 1 << true << 3 << -1 << none << any << any << QStringList{friendName, "キャンバス"} << false;
    QTest::newRow("page 21") << 5 << 0 << false << 0 << 0 << none << "おしまい。" << "おしまい。" << QStringList{} << false;
    // clang-format on
}

void TestStory::pageTexts()
{
    QFETCH(int, length);
    QFETCH(int, ellipses);
    QFETCH(bool, quoted);
    QFETCH(int, exclamations);
    QFETCH(int, questions);
    QFETCH(QList<int>, ideographicAt);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QStringList, katakana);
    QFETCH(bool, village);

    // Skips the five characters "page " of the tag, so "page 14" gives 14, then indexes the
    // 0-based list.
    const int page = QByteArray(QTest::currentDataTag()).mid(5).toInt();
    const QString text = Story::pageTexts().at(page - 1);

    QCOMPARE(text.size(), length);
    QCOMPARE(text.count(ellipsis), ellipses);
    // quoted means exactly one opening and one closing corner bracket, with the opening one first.
    QCOMPARE(text.count(u'「'), quoted ? 1 : 0);
    QCOMPARE(text.count(u'」'), quoted ? 1 : 0);
    if (quoted)
        QVERIFY(text.indexOf(u'「') < text.indexOf(u'」'));
    // A value of -1 in either count column leaves that count unchecked.
    if (exclamations >= 0)
        QCOMPARE(text.count(u'！'), exclamations);
    if (questions >= 0)
        QCOMPARE(text.count(u'？'), questions);

    // Collects the 1-based positions of ideographic spaces. Only page 10 (at 19) and page 14 (at
    // 6) may have one.
    QList<int> spaces;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\u3000')
            spaces << i + 1;
    }
    QCOMPARE(spaces, ideographicAt);
    if (page == 10) {
        // The reply holds the space, inside its brackets.
        QVERIFY(text.indexOf(u'「') < ideographicAt.first() - 1);
        QVERIFY(text.indexOf(u'」') > ideographicAt.first() - 1);
    }

    if (!opening.isEmpty())
        QVERIFY2(text.startsWith(opening), qPrintable(text));
    if (closing == u"kana")
        QVERIFY2(isKana(text.back()), qPrintable(text));
    else if (!closing.isEmpty())
        QVERIFY2(text.endsWith(closing), qPrintable(text));

    // Katakana words must match in order and number, so a name used twice appears twice in the
    // row, as on page 17.
    QCOMPARE(katakanaWords(text), katakana);
    QCOMPARE(text.contains(QStringLiteral("まめびむら")), village);

    if (page == 11) {
        // Page 11 may hold only kana, the long-vowel mark, the comma and the full stop.
        for (QChar c : text)
            QVERIFY2(isKana(c) || c == u'ー' || c == u'、' || c == u'。', qPrintable(text));
    }
    if (page == 12) {
        // The knock, in full-width parentheses.
        QVERIFY(text.startsWith(QStringLiteral("（トントン）")));
    }
    if (page == 20)
        QVERIFY(QRegularExpression(QStringLiteral("「[^」]*！！[^」]*」")).match(text).hasMatch());
}

void TestStory::wholeStory()
{
    const QStringList texts = Story::pageTexts();
    QCOMPARE(texts.size(), 21);
    // Building a set from the list checks that no two pages share a text.
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 21);

    // Kana, the long-vowel mark, the full-width punctuation of the book, the ideographic space.
    static const QRegularExpression allowed(
        QStringLiteral("^[\\x{3041}-\\x{3096}\\x{30A1}-\\x{30FA}ー。、・「」！？（）\\x{3000}]+$"));
    for (const QString &text : texts) {
        // The pattern needs one or more characters, so every page must be non-empty and made only
        // of the allowed set.
        QVERIFY2(allowed.match(text).hasMatch(), qPrintable(text));
        // Middle dots come only as three-dot pauses.
        QString rest = text;
        // Once every three-dot pause is removed, any middle dot left over was not part of such a
        // pause.
        rest.remove(ellipsis);
        QVERIFY2(!rest.contains(u'・'), qPrintable(text));
    }
}

void TestStory::sequence()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList texts = Story::pageTexts();

    // Before any tick no frame shows and Label1 holds the title line.
    QCOMPARE(visibleFrames(form), QList<int>{});
    QCOMPARE(label1(form), Story::titleLine());

    // Tick 22k + n applies step n, over a hundred passes.
    for (int tickNumber = 1; tickNumber <= 22 * 100; ++tickNumber) {
        tick(form);
        // Maps the ticks of each cycle to steps 1 to 22. Tick 45, for example, gives (44 % 22) + 1
        // = 1, the first step of the third pass.
        const int step = (tickNumber - 1) % 22 + 1;
        // Step 22 keeps page 21 on screen.
        const int page = qMin(step, 21);
        QList<int> frame;
        // Pages 1 to 5 show frames 1 to 5, pages 7 to 20 show frames 6 to 19, and pages 6 and 21
        // show none.
        if (page <= 5)
            frame << page;
        else if (page >= 7 && page <= 20)
            frame << page - 1;
        QCOMPARE(visibleFrames(form), frame);
        QCOMPARE(label1(form), texts.at(page - 1));
        // The counter equals the step, except after step 22 when it is back at 0.
        QCOMPARE(form.pageCounter(), qint16(step == 22 ? 0 : step));
    }
    // The ticks leave the timer as it was.
    auto *timer1 = form.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer1->isActive());
    QCOMPARE(timer1->interval(), 6000);
}

void TestStory::stopAndResume_data()
{
    QTest::addColumn<int>("ticksBeforeStop");
    QTest::addColumn<QString>("resume");
    QTest::addColumn<QList<int>>("pagesAfter"); // page on screen after each later tick

    QTest::newRow("stop on page 7, High") << 7 << "Command2" << QList<int>{8, 9};
    QTest::newRow("stop on page 3, Low") << 3 << "Command4" << QList<int>{4};
    // After 21 ticks the next tick is step 22, which keeps page 21 showing before pages 1 and 2
    // follow.
    QTest::newRow("stop on page 21 before the silent step")
        << 21 << "Command2" << QList<int>{21, 1, 2};
    // After step 22 the counter is 0, so the next tick shows page 1.
    QTest::newRow("stop after the silent step") << 22 << "Command4" << QList<int>{1};
    QTest::newRow("stop before the first tick") << 0 << "Command2" << QList<int>{1, 2};
}

void TestStory::stopAndResume()
{
    QFETCH(int, ticksBeforeStop);
    QFETCH(QString, resume);
    QFETCH(QList<int>, pagesAfter);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *timer1 = form.findChild<QTimer *>(QStringLiteral("Timer1"));
    tick(form, ticksBeforeStop);
    const QString before = label1(form);
    const qint16 counter = form.pageCounter();

    // Stop must halt the timer; High or Low must then restart it.
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    QVERIFY(!timer1->isActive());
    QTest::mouseClick(form.findChild<QPushButton *>(resume), Qt::LeftButton);
    QVERIFY(timer1->isActive());
    // Neither click moved the story on.
    QCOMPARE(form.pageCounter(), counter);
    QCOMPARE(label1(form), before);
    // With no ticks yet, Label1 must still show the title line.
    if (ticksBeforeStop == 0)
        QCOMPARE(before, Story::titleLine());

    // Each later tick must show the next listed page, counting on from where the story stood
    // before Stop.
    for (int page : pagesAfter) {
        tick(form);
        QCOMPARE(label1(form), Story::pageTexts().at(page - 1));
    }
}

void TestStory::framesOnScreen()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage backdrop =
        QImage(QStringLiteral(":/pictures/backdrop.bmp")).convertToFormat(QImage::Format_RGB32);

    // Page 1 shows the 192×192 picture at (8, 8).
    tick(form); // page 1
    QImage screen = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image1 =
        QImage(QStringLiteral(":/pictures/image01.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.copy(8, 8, 192, 192), image1);
    // The backdrop's 4-pixel bands to the right of and below the smaller first picture.
    QCOMPARE(screen.copy(200, 8, 4, 196), backdrop.copy(200, 8, 4, 196));
    QCOMPARE(screen.copy(8, 200, 192, 4), backdrop.copy(8, 200, 192, 4));

    // Six more ticks reach page 7, the first page to show image06, since page 6 has no picture.
    tick(form, 6); // page 7
    screen = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image6 =
        QImage(QStringLiteral(":/pictures/image06.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.copy(8, 8, 196, 196), image6);
}

QTEST_MAIN(TestStory)
#include "tst_story.moc"
