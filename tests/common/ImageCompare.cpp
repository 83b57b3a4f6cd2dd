/*
 * Compares rendered pictures with reference PNGs and keeps evidence when they differ. A comparison
 * loads the reference from the fixtures, counts the pixels beyond a colour tolerance and passes
 * while that count stays within the allowance. On a mismatch the rendered picture and a diff
 * picture go to the diff folder, and the assertion message names both. With
 * HALVEX_UPDATE_REFERENCES=1 the same call writes the reference instead of comparing. Separate
 * helpers capture widgets as pictures in the same RGB32 form.
 */
#include "common/ImageCompare.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

// The largest difference of the three colour channels, not their sum; alpha is ignored. For
// (10,20,30) and (12,15,30) the result is 5.
int ChannelDelta(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// HALVEX_IMAGE_DIFFS picks the folder; unset or empty, it falls back to one under the system's
// temporary folder. The folder is made on each call, so callers can save into it at once.
QString DiffFolder()
{
    QString folder = qEnvironmentVariable("HALVEX_IMAGE_DIFFS");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("halvex-image-diffs"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

int CountDifferingPixels(const QImage& A, const QImage& B, int AColorTolerance, int* AMaxDelta)
{
    if (AMaxDelta)
        *AMaxDelta = 0;
    // Pictures of different sizes count as wholly different, by the larger area: 16x16 against
    // 16x20 gives 320. The largest difference then stays 0, which is why the failure message also
    // prints both sizes.
    if (A.size() != B.size())
        return std::max(A.width() * A.height(), B.width() * B.height());
    // RGB32 guarantees four bytes a pixel, which the casts of the scan lines to QRgb below rely
    // on.
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = ChannelDelta(ra[x], rb[x]);
            if (AMaxDelta)
                *AMaxDelta = std::max(*AMaxDelta, d);
            if (d > AColorTolerance)
                ++count;
        }
    }
    return count;
}

QImage DiffImage(const QImage& AActual, const QImage& AReference, int AColorTolerance)
{
    const QImage a = AActual.convertToFormat(QImage::Format_RGB32);
    const QImage b = AReference.convertToFormat(QImage::Format_RGB32);
    const int w = std::max(a.width(), b.width()), h = std::max(a.height(), b.height());
    QImage diff(w, h, QImage::Format_RGB32);
    diff.fill(Qt::black);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inA = x < a.width() && y < a.height(), inB = x < b.width() && y < b.height();
            // The canvas spans the larger width and height, so a pixel may lie outside one
            // picture; fuchsia marks it, and neither picture is read out of range.
            if (!inA || !inB) {
                diff.setPixel(x, y, qRgb(255, 0, 255));
                continue;
            }
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            const int d = ChannelDelta(pa, pb);
            // Differences start at half-bright red, so even d = 1 shows (128) and d = 255 gives
            // 255. Matching pixels become the reference in grey of at most 85, a dim backdrop.
            if (d > AColorTolerance)
                diff.setPixel(x, y, qRgb(128 + d / 2, 0, 0));
            else {
                const int g = qGray(pb) / 3;
                diff.setPixel(x, y, qRgb(g, g, g));
            }
        }
    return diff;
}

::testing::AssertionResult MatchesReference(const QImage& AActual, const QString& AName, int AAllowedPixels,
                                            int AColorTolerance)
{
    return MatchesFixtureImage(AActual, QStringLiteral("globe/") + AName, AAllowedPixels, AColorTolerance);
}

::testing::AssertionResult MatchesFixtureImage(const QImage& AActual, const QString& ARelativeName,
                                               int AAllowedPixels, int AColorTolerance)
{
    const QString refPath = FixturePath(ARelativeName + QStringLiteral(".png"));
    const QString name = QFileInfo(ARelativeName).fileName();
    // This comes before the reference is loaded, so a missing one can be created. Nothing is
    // compared in this mode.
    if (qEnvironmentVariable("HALVEX_UPDATE_REFERENCES") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(refPath).absolutePath());
        if (!AActual.save(refPath, "PNG"))
            return ::testing::AssertionFailure() << "cannot write the reference " << refPath.toStdString();
        return ::testing::AssertionSuccess() << "reference written: " << refPath.toStdString();
    }
    if (AActual.isNull())
        return ::testing::AssertionFailure() << "no picture was rendered for " << name.toStdString();
    QImage reference;
    if (!reference.load(refPath))
        return ::testing::AssertionFailure() << "reference picture missing: " << refPath.toStdString()
                                             << " (run with HALVEX_UPDATE_REFERENCES=1 to make it)";
    int maxDelta = 0;
    const int differing = CountDifferingPixels(AActual, reference, AColorTolerance, &maxDelta);
    if (differing <= AAllowedPixels)
        return ::testing::AssertionSuccess();

    const QString folder = DiffFolder();
    // Only the last part of the relative name is used, so fixtures of equal name in different
    // folders share these output files, and a later failure overwrites an earlier one.
    const QString actualPath = QDir(folder).filePath(name + QStringLiteral(".actual.png"));
    const QString diffPath = QDir(folder).filePath(name + QStringLiteral(".diff.png"));
    AActual.save(actualPath, "PNG");
    DiffImage(AActual, reference, AColorTolerance).save(diffPath, "PNG");
    return ::testing::AssertionFailure()
           << name.toStdString() << ": " << differing << " pixels differ by more than " << AColorTolerance
           << " (allowed " << AAllowedPixels << ", largest difference " << maxDelta << "; sizes "
           << AActual.width() << "x" << AActual.height() << " and " << reference.width() << "x"
           << reference.height() << "). Rendered: " << actualPath.toStdString()
           << ", diff: " << diffPath.toStdString();
}

QString SaveFailurePicture(const QImage& AImage, const QString& AName)
{
    const QString path = DiffFolder() + u'/' + AName + QStringLiteral(".png");
    AImage.save(path, "PNG");
    return path;
}

// Reads the pixels off the screen, so whatever covers the widget there is in the picture too.
// ARect is in the widget's own coordinates.
QImage ScreenPicture(const QWidget* AWidget, const QRect& ARect)
{
    const QPoint at = AWidget->mapToGlobal(ARect.topLeft());
    return AWidget->screen()
        ->grabWindow(0, at.x(), at.y(), ARect.width(), ARect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Has the widget paint itself into a picture, independent of what the screen shows at that place.
QImage PaintedPicture(QWidget* AWidget, const QRect& ARect)
{
    return AWidget->grab(ARect).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace testsupport
