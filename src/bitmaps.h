#ifndef BITMAPS_H
#define BITMAPS_H

#include <QByteArrayView>
#include <QImage>

// The book's pictures are of two plain kinds, read here straight from where the program holds
// them, so that no image reader or format plugin is loaded to show them.
namespace Bitmaps {

// An uncompressed 8-bit BMP with its 256-colour table, as an indexed image; null if the data is
// anything else.
QImage fromBmp(QByteArrayView data);

// A one-image 4-bit icon with its transparency mask; null if the data is anything else.
QImage fromIco(QByteArrayView data);

} // namespace Bitmaps

#endif // BITMAPS_H
