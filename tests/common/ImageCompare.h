#pragma once
// Compares a rendered picture with a reference picture kept beside the tests
// (tests/data/globe/<name>.png), with a tolerance: a pixel differs when one of
// its colour channels is off by more than AColorTolerance, and the pictures
// match when at most AAllowedPixels differ. On a mismatch the rendered picture
// and a diff (differing pixels in red over a faded reference) are written
// into the folder of $HALVEX_IMAGE_DIFFS (default: <temp>/halvex-image-diffs)
// and named in the failure message.
//
// With HALVEX_UPDATE_REFERENCES=1 the rendered picture replaces the reference
// (look at it before committing it).
#include <QImage>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

class QWidget;

namespace testsupport {

::testing::AssertionResult MatchesReference(const QImage& AActual, const QString& AName, int AAllowedPixels,
                                            int AColorTolerance);
// The same against tests/data/<ARelativeName>.png, for the pictures of other
// folders' tests ("components/demo-grid").
::testing::AssertionResult MatchesFixtureImage(const QImage& AActual, const QString& ARelativeName,
                                               int AAllowedPixels, int AColorTolerance);

// Counts the pixels that differ by more than AColorTolerance in a channel;
// AMaxDelta receives the largest channel difference. Pictures of different
// sizes differ in every pixel.
int CountDifferingPixels(const QImage& A, const QImage& B, int AColorTolerance, int* AMaxDelta = nullptr);

// What the screen shows of ARect of AWidget (its coordinates): the display's
// pixels, not a new painting, so a window that was not painted again shows
// what it showed before (or what lay over it). RGB32.
QImage ScreenPicture(const QWidget* AWidget, const QRect& ARect);
// The widget's own painting of ARect as it is now, RGB32: what ScreenPicture
// shows once the widget is painted on the screen as it is.
QImage PaintedPicture(QWidget* AWidget, const QRect& ARect);

// Writes a picture of a failed check as AName + ".png" into the folder of
// the failing comparisons (see above); its path.
QString SaveFailurePicture(const QImage& AImage, const QString& AName);

// A picture in which the differing pixels are red, scaled by the size of the
// difference, over a faded copy of AReference.
QImage DiffImage(const QImage& AActual, const QImage& AReference, int AColorTolerance);

} // namespace testsupport
