// The picture put on the clipboard, and an empty picture that puts nothing.
#include "components/UClipboardImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

// Copies a small picture with one differing corner pixel to the application's clipboard and reads
// it back, then passes two empty pictures.
TEST(ClipboardImage, PutsThePictureOnTheClipboardAndIgnoresAnEmptyOne)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 255));
    picture.setPixel(4, 2, qRgba(250, 0, 120, 255));
    CopyPictureToClipboard(picture);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(5, 3));
    EXPECT_EQ(copied.pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_EQ(copied.pixel(4, 2), qRgb(250, 0, 120));

    CopyPictureToClipboard(QImage());
    CopyPictureToClipboard(QImage(0, 4, QImage::Format_RGB32));
    // The size is still 5 x 3, so neither empty picture replaced or cleared the first one.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(5, 3));
}
