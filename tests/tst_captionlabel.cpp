#include "captionlabel.h"
#include "form1.h"
#include "story.h"

#include <QFontInfo>
#include <QRawFont>
#include <QTest>

#include <algorithm>

namespace {

const QColor red(255, 0, 0);
const QColor orange(255, 128, 0);
const QColor brown(128, 64, 0);

QImage screenOf(QWidget &form)
{
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage backdrop()
{
    return QImage(QStringLiteral(":/pictures/backdrop.bmp")).convertToFormat(QImage::Format_RGB32);
}

int countColor(const QImage &image, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += QColor(image.pixel(x, y)) == color;
    }
    return count;
}

} // namespace

class TestCaptionLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startCaptionsAsWritten();
    void labelLooks_data();
    void labelLooks();
    void startLines_data();
    void startLines();
    void linesOneEmApart_data();
    void linesOneEmApart();
    void everyPageFits_data();
    void everyPageFits();
    void everyCharacterHasAGlyph();

    void titleLineOverTheBackdrop();
    void overlappingLabelsBothShow();
    void shorterCaptionLeavesNothingBehind();

private:
    CaptionLabel *label(const char *name) const
    {
        return form->findChild<CaptionLabel *>(QLatin1String(name));
    }
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QVERIFY(QMetaObject::invokeMethod(form, "Timer1_Timer"));
    }

    Form1 *form = nullptr;
};

void TestCaptionLabel::init()
{
    form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestCaptionLabel::cleanup()
{
    delete form;
    form = nullptr;
}

void TestCaptionLabel::startCaptionsAsWritten()
{
    const QString ideographic(QChar(0x3000));
    const QString titleLine = QStringLiteral("豆灯村のポンビー") + QLatin1Char(' ') +
                              ideographic.repeated(7) + QStringLiteral("Ｔｗ\uFF0DＯＢＩＸ") +
                              ideographic + QString(36, QLatin1Char(' ')) +
                              QStringLiteral("Version1.0") + ideographic;
    QCOMPARE(label("Label1")->caption(), titleLine);

    const QString storyTitle =
        QStringLiteral("まめびむらの") + ideographic.repeated(7) + QStringLiteral("ポンビー");
    QCOMPARE(label("Label2")->caption(), storyTitle);

    // The credits: two parts, a run of exactly 18 spaces between them.
    const QString credits = Story::credits();
    QCOMPARE(credits.size(), 72);
    QCOMPARE(label("Label3")->caption(), credits);
    const QStringList parts = credits.split(QString(18, QLatin1Char(' ')));
    QCOMPARE(parts.size(), 2);
    QVERIFY(!parts[0].isEmpty() && !parts[1].isEmpty());
    QVERIFY(!parts[0].endsWith(QLatin1Char(' ')) && !parts[1].startsWith(QLatin1Char(' ')));
    for (QChar c : credits) {
        const bool ascii = c.unicode() >= 0x20 && c.unicode() < 0x7f;
        const bool fullWidthLetter = (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ');
        const bool fullWidthMark = c == u'\uFF0D' || c == u'（' || c == u'）';
        QVERIFY2(ascii || fullWidthLetter || fullWidthMark, qPrintable(QString(c)));
    }
    QVERIFY(credits.contains(u'\uFF0D'));
    QVERIFY(credits.contains(u'（') && credits.contains(u'）'));
    // The only caption not spelled out above: no line break, tab or ampersand in it.
    QVERIFY(!credits.contains(QLatin1Char('\n')) && !credits.contains(QLatin1Char('\t')));
    QVERIFY(!credits.contains(QLatin1Char('&')));
}

void TestCaptionLabel::labelLooks_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("color");

    QTest::newRow("Label1") << 21 << 700 << red;
    QTest::newRow("Label2") << 21 << 400 << orange;
    QTest::newRow("Label3") << 11 << 400 << brown;
}

void TestCaptionLabel::labelLooks()
{
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(QColor, color);

    const CaptionLabel *l = label(QTest::currentDataTag());
    const QFont font = l->font();
    QCOMPARE(font.families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.weight(), QFont::Weight(weight));
    QVERIFY(font.italic());
    QVERIFY(!font.underline() && !font.strikeOut());
    QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
    QCOMPARE(l->color(), color);
    QVERIFY(!l->autoFillBackground());
    QVERIFY(!l->testAttribute(Qt::WA_OpaquePaintEvent));
    // Where the story's own face is missing, the face that travels with the program stands in.
    const QString family = QFontInfo(font).family();
    QVERIFY2(family == u"ＭＳ Ｐゴシック" || family == u"MS PGothic" || family == u"Pomby Gothic",
             qPrintable(family));
}

void TestCaptionLabel::startLines_data()
{
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("Label1") << QStringList{"豆灯村のポンビー", "Ｔｗ－ＯＢＩＸ", "Version1.0"};
    QTest::newRow("Label2") << QStringList{"まめびむらの", "ポンビー"};
    QTest::newRow("Label3") << Story::credits().split(QString(18, QLatin1Char(' ')));
}

void TestCaptionLabel::startLines()
{
    QFETCH(QStringList, lines);
    QCOMPARE(label(QTest::currentDataTag())->lines(), lines);
}

void TestCaptionLabel::linesOneEmApart_data()
{
    QTest::addColumn<QString>("caption"); // empty: the label's own
    QTest::addColumn<int>("em");

    QTest::newRow("Label1") << Story::pageTexts().at(7 - 1) << 21; // the longest page
    QTest::newRow("Label2") << QString() << 21;
    QTest::newRow("Label3") << QString() << 11;
}

void TestCaptionLabel::linesOneEmApart()
{
    QFETCH(QString, caption);
    QFETCH(int, em);

    CaptionLabel *tested = label(QTest::currentDataTag());
    if (!caption.isEmpty())
        tested->setCaption(caption);
    const QStringList lines = tested->lines();
    QVERIFY(lines.size() >= 2);

    const auto drawn = [&](CaptionLabel &l, int lineNumber, QImage &on) {
        l.render(&on, QPoint(0, lineNumber * em), QRegion(), {});
    };
    QImage whole(tested->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    drawn(*tested, 0, whole);

    // Each line alone in a label of the same face, moved down i ems: together they must be
    // exactly what the label draws, so line i's glyphs start at i × em, to the pixel.
    CaptionLabel single;
    single.setFont(tested->font());
    single.setColor(tested->color());
    single.resize(tested->size());
    QImage stacked(tested->size(), QImage::Format_ARGB32_Premultiplied);
    stacked.fill(Qt::transparent);
    for (int i = 0; i < lines.size(); ++i) {
        single.setCaption(lines.at(i));
        QCOMPARE(single.lines(), QStringList{lines.at(i)});
        drawn(single, i, stacked);
    }
    // A tall glyph may reach one pixel above its line, into the line before, which the lone
    // line's label cuts off at its top: that row alone is left out.
    for (int i = 1; i < lines.size(); ++i) {
        for (QImage *image : {&whole, &stacked})
            std::fill_n(reinterpret_cast<QRgb *>(image->scanLine(i * em - 1)), image->width(), 0);
    }
    QCOMPARE(whole, stacked);
}

void TestCaptionLabel::everyPageFits_data()
{
    QTest::addColumn<QString>("text");
    const QStringList texts = Story::pageTexts();
    for (int page = 1; page <= texts.size(); ++page)
        QTest::addRow("page %d", page) << texts.at(page - 1);
}

void TestCaptionLabel::everyPageFits()
{
    QFETCH(QString, text);
    CaptionLabel *label1 = label("Label1");
    label1->setCaption(text);
    const QStringList lines = label1->lines();

    // 13 lines of 21 pixels fill the label exactly.
    QVERIFY2(lines.size() <= 13, qPrintable(lines.join(QLatin1Char('/'))));
    QString rejoined = lines.join(QString());
    QString whole = text;
    whole.remove(QChar(0x3000));
    rejoined.remove(QChar(0x3000));
    QCOMPARE(rejoined, whole);
    for (const QString &line : lines.mid(1)) {
        QVERIFY2(!QStringLiteral("。、」ー！？）").contains(line.front()),
                 qPrintable(lines.join(QLatin1Char('/'))));
    }
}

void TestCaptionLabel::everyCharacterHasAGlyph()
{
    QStringList texts = Story::pageTexts();
    texts << Story::titleLine() << Story::storyTitle() << Story::credits();
    for (const char *name : {"Label1", "Label2", "Label3"}) {
        const QRawFont raw = QRawFont::fromFont(label(name)->font());
        QVERIFY(raw.isValid());
        for (const QString &text : texts) {
            for (QChar c : text) {
                if (c != u' ' && c != u'\u3000')
                    QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
            }
        }
    }
}

void TestCaptionLabel::titleLineOverTheBackdrop()
{
    const QImage screen = screenOf(*form);
    const QImage ground = backdrop();
    const QRect label1 = label("Label1")->geometry();

    // Red glyphs in each of the first three line bands, nothing at all below them.
    for (int line = 0; line < 3; ++line) {
        const QRect band(label1.left(), label1.top() + line * 21, label1.width(), 21);
        QVERIFY2(countColor(screen, band, red) > 20, qPrintable(QString::number(line)));
    }
    const QRect below(label1.left(), label1.top() + 3 * 21 + 4, label1.width(),
                      label1.height() - 3 * 21 - 4);
    QCOMPARE(screen.copy(below), ground.copy(below));

    // Between the glyphs the backdrop shows as it is: every changed pixel leans towards red.
    int unchanged = 0;
    for (int y = label1.top(); y < label1.top() + 3 * 21; ++y) {
        for (int x = label1.left(); x <= label1.right(); ++x) {
            const QColor s(screen.pixel(x, y)), g(ground.pixel(x, y));
            if (s == g)
                ++unchanged;
            else
                QVERIFY(s.green() <= g.green() && s.blue() <= g.blue());
        }
    }
    QVERIFY(unchanged > label1.width() * 3 * 21 / 2);
}

void TestCaptionLabel::overlappingLabelsBothShow()
{
    // The band where Label3 lies over the foot of Label2. The start captions' glyphs barely
    // reach into it, so both labels get rows of a dense glyph of the book's face that fill it.
    const QRect band(24, 256, 161, 9);
    const QString dense = QString(7, u'豆');
    label("Label2")->setCaption(dense + u' ' + dense + u' ' + dense);
    label("Label3")->setCaption(QString(5, u'豆') + QString(3, u' ') + QString(5, u'豆'));
    QCOMPARE(label("Label2")->lines().size(), 3);
    label("Label3")->hide();
    const QImage label2Alone = screenOf(*form);
    label("Label3")->show();
    const QImage both = screenOf(*form);

    int orangeKept = 0, drawnOverOrange = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (QColor(label2Alone.pixel(x, y)) != orange)
                continue;
            const QColor c(both.pixel(x, y));
            orangeKept += c == orange;
            // Label3's brown, alone or blended over the orange by the glyph's edge.
            drawnOverOrange += c != orange && c.red() < 255 && c.green() < 128;
        }
    }
    // Label3 paints no background: Label2's text still shows between Label3's glyphs...
    QVERIFY(orangeKept > 0);
    // ...and where both have a glyph, Label3's lies on top: fully covered orange pixels of
    // Label2 would stay as they are if Label2 were drawn last.
    QVERIFY2(drawnOverOrange > 0, qPrintable(QString::number(drawnOverOrange)));
}

void TestCaptionLabel::shorterCaptionLeavesNothingBehind()
{
    const QImage ground = backdrop();
    const QRect label1 = label("Label1")->geometry();

    tick(20); // page 20, seven lines
    QVERIFY(label("Label1")->lines().size() >= 6);
    tick(); // page 21, one line
    QCOMPARE(label("Label1")->lines(), QStringList{QStringLiteral("おしまい。")});
    const QImage screen = screenOf(*form);
    const QRect rest(label1.left(), label1.top() + 21 + 4, label1.width(),
                     label1.height() - 21 - 4);
    QCOMPARE(screen.copy(rest), ground.copy(rest));
    QVERIFY(countColor(screen, QRect(label1.topLeft(), QSize(label1.width(), 21)), red) > 20);
}

QTEST_MAIN(TestCaptionLabel)
#include "tst_captionlabel.moc"
