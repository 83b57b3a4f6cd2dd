#pragma once
// Pictures for the clipboard.
//
// The clipboard receives the picture itself (offered to other programs as
// PNG and BMP); PictureToDIB gives the classic device-independent bitmap of
// a picture for callers that need those bytes.
#include "foundation/UExceptions.h"

#include <QByteArray>
#include <QImage>

HALVEX_DECLARE_EXCEPTION(EOutOfMemory, Exception);

// The picture as a 24-bit device-independent bitmap: a 40-byte information
// header (width, positive height, 1 plane, 24 bits, no compression, image
// size) and the rows bottom-up, blue-green-red, each padded with zeros to a
// multiple of 4 bytes. Empty for a picture without pixels. Raises
// EOutOfMemory when the block cannot be allocated.
QByteArray PictureToDIB(const QImage& APicture);

// Puts the picture on the clipboard; a picture without pixels puts nothing.
void CopyPictureToClipboard(const QImage& APicture);
