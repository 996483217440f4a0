/*
 * Checks the built-in pictures both as raw bytes and as Qt loads and draws them. builtIn() reads a
 * resource's bytes, and u32, s32 and u16 pick little-endian fields out of them at the fixed
 * offsets of the BMP and ICO layouts. The same files are then loaded through QImage to confirm the
 * format, palette and alpha Qt reports. One test steps a Form1 through its pages by calling its
 * Timer1_Timer slot directly, with the timer stopped, and compares each page's picture on screen.
 * The remaining tests check the illustrations' grey palettes, the backdrop's use of its palette
 * and its darkest colour, and the icon's 16-colour pixels, mask and transparent border.
 */
#include "form1.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

// Returns an empty array when the resource cannot be opened.
QByteArray builtIn(const QString &name)
{
    QFile file(QStringLiteral(":/pictures/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a field at byte offset at. The caller must keep at plus the field's size inside data, as
// no bounds check is made.
quint32 u32(const QByteArray &data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}
qint32 s32(const QByteArray &data, int at)
{
    return qFromLittleEndian<qint32>(data.constData() + at);
}
quint16 u16(const QByteArray &data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// The 16 colours of the VGA palette, in the order icons number them.
const QRgb vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                      0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                      0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void bitmaps_data();
    void bitmaps();
    void everyPictureOnScreen();
    void illustrationsAreGreyAndAllDifferent();
    void backdropColours();
    void icon();
};

void TestPictures::bitmaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    // backdrop is 736×524, image01 alone is 192×192, and image02 to image19 are 196×196, the same
    // sizes as the frames Form1 holds.
    QTest::newRow("backdrop") << "backdrop.bmp" << QSize(736, 524);
    QTest::newRow("image01") << "image01.bmp" << QSize(192, 192);
    for (int n = 2; n <= 19; ++n) {
        // Padded to two digits, so 2 gives "image02".
        const QString name = QStringLiteral("image%1").arg(n, 2, 10, QLatin1Char('0'));
        QTest::newRow(qPrintable(name)) << name + QStringLiteral(".bmp") << QSize(196, 196);
    }
}

void TestPictures::bitmaps()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const QByteArray bmp = builtIn(name);
    QVERIFY(!bmp.isEmpty());
    // The file header holds the "BM" magic, then the total file size at offset 2 and the pixel
    // data offset at 10. The information header starts at 14 with its own size, 40.
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(u32(bmp, 2), quint32(bmp.size()));
    QCOMPARE(u32(bmp, 14), 40u); // information header
    QCOMPARE(s32(bmp, 18), size.width());
    QCOMPARE(s32(bmp, 22), size.height()); // positive: rows bottom-up
    QCOMPARE(u16(bmp, 26), quint16(1));
    QCOMPARE(u16(bmp, 28), quint16(8)); // bits per pixel
    QCOMPARE(u32(bmp, 30), 0u);         // uncompressed
    // Pixel data starts right after the 14-byte file header, the 40-byte information header and a
    // full 256-entry palette of 4 bytes each, which is 1078 bytes in.
    QCOMPARE(u32(bmp, 10), 14u + 40u + 256u * 4u);
    // At 8 bits per pixel a row is width bytes, with no padding because 736, 192 and 196 are all
    // multiples of 4. For 196×196: 1078 + 38416 = 39494 bytes.
    QCOMPARE(bmp.size(), 14 + 40 + 256 * 4 + size.width() * size.height());

    // Qt must load the file as an 8-bit indexed image that keeps all 256 palette entries.
    const QImage image = QImage::fromData(bmp, "BMP");
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 256);
}

void TestPictures::everyPictureOnScreen()
{
    // Both sides are turned into RGB32, so an indexed picture compares with the grabbed screen by
    // colour.
    const auto rgb = [](const QImage &image) {
        return image.convertToFormat(QImage::Format_RGB32);
    };
    Form1 form;
    // Only the ticks given here turn pages, however long the test takes.
    form.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Each illustration as its page shows it, pixel for pixel at its own size.
    for (int page = 1; page <= 20; ++page) {
        // Calls the timer slot by name through the meta-object, once per page. The call fails if
        // no such slot exists.
        QVERIFY(QMetaObject::invokeMethod(&form, "Timer1_Timer"));
        // Page 6 shows no picture, so pages 7 to 20 show frames 6 to 19; page 7, for example,
        // shows image06.
        if (page == 6)
            continue;
        const int frame = page < 6 ? page : page - 1;
        const QImage picture(
            QStringLiteral(":/pictures/image%1.bmp").arg(frame, 2, 10, QLatin1Char('0')));
        const QImage screen = rgb(form.grab().toImage());
        // Only the picture's own area at (8, 8) is compared: 192 square for page 1, 196 for the
        // rest.
        QVERIFY2(screen.copy(QRect(QPoint(8, 8), picture.size())) == rgb(picture),
                 qPrintable(QStringLiteral("page %1").arg(page)));
    }

    // The whole backdrop, with the controls out of the way and the window opened up to it.
    for (QWidget *control : form.findChildren<QWidget *>())
        control->hide();
    const QImage backdrop(QStringLiteral(":/pictures/backdrop.bmp"));
    // With every control hidden and the window at the backdrop's size, the whole client area must
    // match the backdrop pixel for pixel.
    form.resize(backdrop.size());
    QTRY_COMPARE(form.size(), backdrop.size());
    QCOMPARE(rgb(form.grab().toImage()), rgb(backdrop));
}

void TestPictures::illustrationsAreGreyAndAllDifferent()
{
    // Holds each illustration's pixel bytes; a repeat means two files share the same pixels.
    QSet<QByteArray> seen;
    for (int n = 1; n <= 19; ++n) {
        const QImage image(
            QStringLiteral(":/pictures/image%1.bmp").arg(n, 2, 10, QLatin1Char('0')));
        // Palette entry i must be the grey (i, i, i) for every i, so the palette is a plain grey
        // ramp.
        for (int i = 0; i < 256; ++i)
            QCOMPARE(image.color(i), qRgb(i, i, i));
        const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()),
                                image.sizeInBytes());
        QVERIFY2(!seen.contains(pixels), qPrintable(QString::number(n)));
        seen.insert(pixels);
    }
}

void TestPictures::backdropColours()
{
    const QImage backdrop(QStringLiteral(":/pictures/backdrop.bmp"));
    // Collects every palette index the backdrop's pixels use; all 256 must appear.
    QSet<int> used;
    for (int y = 0; y < backdrop.height(); ++y) {
        const uchar *line = backdrop.constScanLine(y);
        for (int x = 0; x < backdrop.width(); ++x)
            used.insert(line[x]);
    }
    QCOMPARE(used.size(), 256);

    // Starts at white so the first darker entry replaces it, with darkness judged by qGray.
    QColor darkest = Qt::white;
    for (QRgb rgb : backdrop.colorTable()) {
        // No palette entry may be pure black.
        QVERIFY(rgb != qRgb(0, 0, 0));
        if (qGray(rgb) < qGray(darkest.rgb()))
            darkest = QColor(rgb);
    }
    // A greyish brown at about a third of full brightness, or lighter: never near black.
    QVERIFY2(darkest.value() >= 80 && darkest.value() <= 160, qPrintable(darkest.name()));
    QVERIFY2(darkest.red() >= darkest.green() && darkest.green() >= darkest.blue(),
             qPrintable(darkest.name()));
}

void TestPictures::icon()
{
    // Directory header: reserved 0, type 1, count 1. The single entry at offset 6 gives width 32,
    // height 32 and 16 colours, then the image's byte size at 14 and its offset at 18.
    const QByteArray ico = builtIn(QStringLiteral("pomby.ico"));
    QCOMPARE(u16(ico, 0), quint16(0));
    QCOMPARE(u16(ico, 2), quint16(1)); // an icon
    QCOMPARE(u16(ico, 4), quint16(1)); // one image
    QCOMPARE(quint8(ico[6]), quint8(32));
    QCOMPARE(quint8(ico[7]), quint8(32));
    QCOMPARE(quint8(ico[8]), quint8(16));
    const int at = int(u32(ico, 18));
    // The image runs exactly to the end of the file, so it is the last thing in it.
    QCOMPARE(u32(ico, 14), quint32(ico.size() - at));

    // The image starts with a BMP information header. Its height of 64 counts the colour rows and
    // the mask rows together, at 4 bits per pixel.
    QCOMPARE(u32(ico, at), 40u);
    QCOMPARE(s32(ico, at + 4), 32);
    QCOMPARE(s32(ico, at + 8), 64); // colour rows and mask rows
    QCOMPARE(u16(ico, at + 14), quint16(4));
    // Palette entries are stored blue, green, red, reserved, hence the reversed byte order into
    // qRgb. Each must equal the matching vga entry with full alpha.
    for (int i = 0; i < 16; ++i) {
        const QRgb entry = qRgb(quint8(ico[at + 40 + 4 * i + 2]), quint8(ico[at + 40 + 4 * i + 1]),
                                quint8(ico[at + 40 + 4 * i]));
        QCOMPARE(entry, vga[i] | 0xff000000);
    }

    // Rows bottom-up; left pixel in the high nibble; mask bit 1 = transparent.
    const int pixelsAt = at + 40 + 64;
    // The colour data is 32 rows of 16 bytes, two pixels per byte. The 1-bit mask follows as 32
    // rows of 4 bytes and ends the file.
    const int maskAt = pixelsAt + 32 * 16;
    QCOMPARE(ico.size(), maskAt + 32 * 4);
    int transparent = 0;
    QHash<int, int> counts;
    for (int y = 0; y < 32; ++y) {
        // 31 - y turns the file's bottom-up rows into top-down y.
        const int row = 31 - y;
        for (int x = 0; x < 32; ++x) {
            const quint8 packed = quint8(ico[pixelsAt + row * 16 + x / 2]);
            const int colour = x % 2 ? packed & 0x0f : packed >> 4;
            // Bit 7 of each mask byte is the leftmost of its eight pixels.
            const bool masked = quint8(ico[maskAt + row * 4 + x / 8]) & (0x80 >> (x % 8));
            const bool ring = x == 0 || y == 0 || x == 31 || y == 31;
            // The masked pixels must be exactly the one-pixel border, and each must carry colour
            // index 0.
            QCOMPARE(masked, ring);
            if (masked) {
                ++transparent;
                QCOMPARE(colour, 0);
            } else {
                ++counts[colour];
            }
        }
    }
    // The border of a 32×32 square holds 4×32 − 4 = 124 pixels.
    QCOMPARE(transparent, 124);

    // Green the most, then the greys, red, white, black and a few of magenta; nothing else.
    const QSet<int> seven = {10, 8, 7, 9, 15, 0, 13};
    // Exactly these seven vga indices occur among the opaque pixels. Index 10 must outnumber each
    // of the others, and index 13 must appear fewer than 30 times.
    QCOMPARE(QSet<int>(counts.keyBegin(), counts.keyEnd()), seven);
    for (int colour : seven) {
        if (colour != 10)
            QVERIFY(counts[10] > counts[colour]);
    }
    QVERIFY(counts[13] < 30);

    // The window takes it with its ring see-through.
    const QImage image(QStringLiteral(":/pictures/pomby.ico"));
    // Loaded through Qt, the mask becomes alpha: border pixels such as (0,0) and (31,16) are fully
    // transparent, and the centre is fully opaque.
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(31, 16)), 0);
    QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
