/*
 * Checks Bitmaps::fromBmp and fromIco against Qt's own readers on the backdrop, image01 to image19
 * and the icon. It then feeds them broken or unsupported copies and expects a null image from
 * each. Every broken copy is a built-in file either cut short or with one little-endian field
 * overwritten by with(), so each row changes a single thing.
 */
#include "bitmaps.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray builtIn(const QString &name)
{
    QFile file(QStringLiteral(":/pictures/") + name);
    // A missing resource gives an empty array, which readsAsQtDoes then fails on, since Qt reads
    // nothing from it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same data with a little-endian value put in at the given place.
template <typename T> QByteArray with(QByteArray data, qsizetype at, T value)
{
    // The data arrives by value, so the caller's copy is untouched; at plus the size of T must lie
    // inside the data, since nothing checks it.
    qToLittleEndian<T>(value, data.data() + at);
    return data;
}

} // namespace

// The program reads its pictures itself: what it reads must be what Qt's own readers read, and
// anything but the two plain forms it knows must be refused, never read past its end.
class TestBitmaps : public QObject
{
    Q_OBJECT

private slots:
    void readsAsQtDoes_data();
    void readsAsQtDoes();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
};

void TestBitmaps::readsAsQtDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("backdrop") << "backdrop.bmp";
    for (int n = 1; n <= 19; ++n) {
        const QString name = QStringLiteral("image%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
        QTest::newRow(qPrintable(name)) << name;
    }
    QTest::newRow("icon") << "pomby.ico";
}

void TestBitmaps::readsAsQtDoes()
{
    QFETCH(QString, name);
    const QByteArray data = builtIn(name);
    const bool icon = name.endsWith(u".ico");
    const QImage read = icon ? Bitmaps::fromIco(data) : Bitmaps::fromBmp(data);
    const QImage byQt = QImage::fromData(data, icon ? "ICO" : "BMP");
    QVERIFY(!byQt.isNull());
    if (icon) {
        // See-through pixels compare as see-through, whatever colour they hold.
        QCOMPARE(read.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 byQt.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    } else {
        // A BMP must stay 8-bit indexed and carry Qt's colour table exactly, not merely look the
        // same.
        QCOMPARE(read.format(), QImage::Format_Indexed8);
        QCOMPARE(read.colorTable(), byQt.colorTable());
        QCOMPARE(read, byQt);
    }
}

void TestBitmaps::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("icon");

    const QByteArray bmp = builtIn(QStringLiteral("image02.bmp"));
    QTest::newRow("empty") << QByteArray() << false;
    // 54 bytes are the 14-byte file header and the 40-byte info header, with no colour table or
    // pixels after them.
    QTest::newRow("header only") << bmp.left(54) << false;
    QTest::newRow("cut short") << bmp.left(bmp.size() - 1) << false;
    // BMP offsets: 0 the signature, 10 the pixel data offset, 18 the width, 22 the height
    // (negative means top-down), 28 bits a pixel, 30 compression, 46 colours used.
    QTest::newRow("not a BMP") << with<quint16>(bmp, 0, 0x4d42 + 1) << false;
    QTest::newRow("24 bits a pixel") << with<quint16>(bmp, 28, 24) << false;
    QTest::newRow("compressed") << with<quint32>(bmp, 30, 1) << false;
    QTest::newRow("top-down") << with<qint32>(bmp, 22, -196) << false;
    QTest::newRow("huge") << with<qint32>(bmp, 18, 1 << 30) << false;
    // An offset equal to the size puts the first pixel at the very end, and 20 lies inside the 54
    // header bytes.
    QTest::newRow("pixels past the end") << with<quint32>(bmp, 10, quint32(bmp.size())) << false;
    QTest::newRow("pixels in the header") << with<quint32>(bmp, 10, 20) << false;
    QTest::newRow("too many colours") << with<quint32>(bmp, 46, 257) << false;

    const QByteArray ico = builtIn(QStringLiteral("pomby.ico"));
    QTest::newRow("icon, empty") << QByteArray() << true;
    QTest::newRow("icon, cut short") << ico.left(ico.size() - 1) << true;
    // Icon offsets: 4 the image count, 18 the first entry's data offset, and 22 the start of that
    // image's own bitmap header, whose width is at 22 + 4 and bits a pixel at 22 + 14.
    QTest::newRow("icon, header past the end") << with<quint32>(ico, 18, 0x7fffffff) << true;
    QTest::newRow("icon, two images") << with<quint16>(ico, 4, 2) << true;
    QTest::newRow("icon, 8 bits a pixel") << with<quint16>(ico, 22 + 14, 8) << true;
    QTest::newRow("icon, huge") << with<qint32>(ico, 22 + 4, 1 << 30) << true;
}

void TestBitmaps::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, icon);
    QVERIFY((icon ? Bitmaps::fromIco(data) : Bitmaps::fromBmp(data)).isNull());
}

QTEST_MAIN(TestBitmaps)
#include "tst_bitmaps.moc"
