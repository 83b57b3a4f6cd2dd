/*
 * Turns a picture into a hand-built DIB byte block or hands it to the Qt clipboard; the two paths
 * share no data. Both first turn away pictures without pixels, so a null result from the later
 * conversion is treated as lack of memory. The header is written byte by byte, which keeps it
 * little-endian on any host.
 */
#include "UClipboardImage.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <limits>
#include <new>

namespace {

const QString kNoMemory = QStringLiteral("Not enough memory to copy the picture to the clipboard.");

void PutLE32(char* ADest, quint32 AValue)
{
    for (int i = 0; i < 4; ++i)
        ADest[i] = char((AValue >> (8 * i)) & 0xFF);
}

void PutLE16(char* ADest, quint16 AValue)
{
    ADest[0] = char(AValue & 0xFF);
    ADest[1] = char(AValue >> 8);
}

} // namespace

QByteArray PictureToDIB(const QImage& APicture)
{
    const int width = APicture.width(), height = APicture.height();
    if (width <= 0 || height <= 0)
        return QByteArray();
    const QImage picture = APicture.convertToFormat(QImage::Format_BGR888);
    if (picture.isNull())
        throw EOutOfMemory(kNoMemory);
    // Rounds up to a multiple of 4: width 5 gives 15 bytes, (15 + 3) / 4 * 4 = 16.
    const qint64 rowSize = (qint64(width) * 3 + 3) / 4 * 4;
    const qint64 imageSize = rowSize * height;
    // Checked in 64 bits, before the size is narrowed for the header.
    if (imageSize + 40 > std::numeric_limits<int>::max() - 64)
        throw EOutOfMemory(kNoMemory);
    QByteArray block;
    try {
        block = QByteArray(qsizetype(imageSize + 40), '\0');
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(kNoMemory);
    }
    char* data = block.data();
    PutLE32(data, 40);
    PutLE32(data + 4, quint32(width));
    PutLE32(data + 8, quint32(height));
    PutLE16(data + 12, 1);
    PutLE16(data + 14, 24);
    PutLE32(data + 16, 0); // BI_RGB
    PutLE32(data + 20, quint32(imageSize));
    // Copies only the pixel bytes, so the padding keeps its zeros from the block's construction.
    for (int i = 0; i < height; ++i)
        std::memcpy(data + 40 + rowSize * i, picture.constScanLine(height - 1 - i), size_t(width) * 3);
    return block;
}

void CopyPictureToClipboard(const QImage& APicture)
{
    if (APicture.width() <= 0 || APicture.height() <= 0)
        return;
    const QImage picture = APicture.convertToFormat(QImage::Format_RGB888);
    if (picture.isNull())
        throw EOutOfMemory(kNoMemory);
    QGuiApplication::clipboard()->setImage(picture);
}
