/*
 * Decodes the two picture kinds declared in bitmaps.h straight from a byte view: an uncompressed
 * 8-bit BMP becomes an indexed image, and a one-image 4-bit icon with its mask becomes ARGB32.
 * Small little-endian readers pull header fields at fixed offsets. Each decoder checks the header
 * fields and the data's length before reading pixels, and returns a null QImage on any mismatch.
 * Both share the colour-table reader and the row stride, and flip the stored bottom-up rows.
 */
#include "bitmaps.h"

#include <QtEndian>

#include <cstring>

namespace {

quint32 u32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.data() + at);
}

qint32 s32(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<qint32>(data.data() + at);
}

quint16 u16(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.data() + at);
}

// Both formats require exactly this header size in the header's first field.
constexpr qsizetype infoHeaderSize = 40;

// A colour table of blue, green, red and a reserved byte each.
QList<QRgb> colorTable(QByteArrayView data, qsizetype at, int count)
{
    QList<QRgb> table;
    table.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto *entry = reinterpret_cast<const uchar *>(data.data() + at + 4 * i);
        table << qRgb(entry[2], entry[1], entry[0]);
    }
    return table;
}

// Rows are stored bottom-up, each padded to a multiple of four bytes.
qsizetype stride(int width, int bitsPerPixel)
{
    // Rounds the row's bits up to whole 32-bit words: width 217 at 8 bits gives (1736 + 31) / 32 =
    // 55 words, so 220 bytes.
    return (qsizetype(width) * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

namespace Bitmaps {

QImage fromBmp(QByteArrayView data)
{
    constexpr qsizetype fileHeaderSize = 14;
    // The minimum counts a full 256-entry table, so any accepted file is at least 14 + 40 + 1024 =
    // 1078 bytes, whatever its colour count.
    if (data.size() < fileHeaderSize + infoHeaderSize + 256 * 4 || !data.startsWith("BM"))
        return {};
    const qsizetype info = fileHeaderSize;
    const qint32 width = s32(data, info + 4);
    const qint32 height = s32(data, info + 8);
    // A stored colour count of 0 means all 256.
    const quint32 colors = u32(data, info + 32) ? u32(data, info + 32) : 256;
    if (u32(data, info) != infoHeaderSize || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096 || u16(data, info + 14) != 8 || u32(data, info + 16) != 0 || colors > 256) {
        return {};
    }
    // The pixel offset must lie past the colour table, and every padded row must fit inside the
    // data.
    const qsizetype pixels = u32(data, 10);
    const qsizetype rowBytes = stride(width, 8);
    if (pixels < info + infoHeaderSize + qsizetype(colors) * 4 ||
        pixels + rowBytes * height > data.size()) {
        return {};
    }

    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(colorTable(data, info + infoHeaderSize, int(colors)));
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data.data() + pixels + (height - 1 - y) * rowBytes, width);
    return image;
}

QImage fromIco(QByteArrayView data)
{
    // A six-byte header with a reserved zero, type 1 and a count of 1, followed by one 16-byte
    // entry.
    constexpr qsizetype directorySize = 6 + 16;
    if (data.size() < directorySize || u16(data, 0) != 0 || u16(data, 2) != 1 ||
        u16(data, 4) != 1) {
        return {};
    }
    // Offset 18 is the one entry's offset to its image header.
    const qsizetype info = u32(data, 18);
    if (info < directorySize || info + infoHeaderSize + 16 * 4 > data.size())
        return {};
    const qint32 width = s32(data, info + 4);
    const qint32 height = s32(data, info + 8) / 2; // the colour rows, then the mask rows
    if (u32(data, info) != infoHeaderSize || width <= 0 || height <= 0 || width > 256 ||
        height > 256 || u16(data, info + 14) != 4 || u32(data, info + 16) != 0) {
        return {};
    }
    const qsizetype colorRows = info + infoHeaderSize + 16 * 4;
    // The mask follows the colour rows at one bit a pixel, its rows padded the same way.
    const qsizetype maskRows = colorRows + stride(width, 4) * height;
    if (maskRows + stride(width, 1) * height > data.size())
        return {};

    const QList<QRgb> table = colorTable(data, info + infoHeaderSize, 16);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const auto *color = reinterpret_cast<const uchar *>(data.data() + colorRows +
                                                            (height - 1 - y) * stride(width, 4));
        const auto *mask = reinterpret_cast<const uchar *>(data.data() + maskRows +
                                                           (height - 1 - y) * stride(width, 1));
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The high nibble is the left pixel: x = 0 reads color[0] >> 4, and x = 1 reads
            // color[0] & 0x0f.
            const int index = x % 2 ? color[x / 2] & 0x0f : color[x / 2] >> 4;
            // A set bit, counted from the most significant bit, makes the pixel transparent.
            const bool transparent = mask[x / 8] & (0x80 >> (x % 8));
            line[x] = transparent ? qRgba(0, 0, 0, 0) : table.at(index);
        }
    }
    return image;
}

} // namespace Bitmaps
