// bench-colorpicker (run under Xvfb): the median time of one hue-ring drag
// step of TColorWheel, a mouse move on the ring that changes the hue, remakes
// the saturation-value square and paints the wheel, at device pixel ratio 1
// and (in a child run with QT_SCALE_FACTOR=2) 2. The reference is the same
// square filled pixel by pixel through QColor::fromHsvF, in the same run.
#include "components/ColorPicker_Controls.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kSteps = 240;

// The wheel's drag steps; returns the median ms and the reference's.
std::pair<double, double> Measure()
{
    TColorWheel wheel;
    wheel.show();
    if (!QTest::qWaitForWindowExposed(&wheel))
        std::fprintf(stderr, "bench-colorpicker: the wheel was not shown\n");
    wheel.SetState(TColorState::OfColor(0xFFFF0000));
    wheel.repaint();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(125 - 119, 125), wheel.mapToGlobal(QPointF(6, 125)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&wheel, &press);
    std::vector<double> steps, reference;
    QElapsedTimer timer;
    for (int i = 1; i <= kSteps; ++i) {
        const double angle = i * 1.5 * std::numbers::pi / 180;
        const QPointF at(125 - 119 * std::cos(angle), 125 - 119 * std::sin(angle));
        QMouseEvent move(QEvent::MouseMove, at, wheel.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        timer.start();
        QApplication::sendEvent(&wheel, &move);
        wheel.repaint();
        steps.push_back(timer.nsecsElapsed() / 1e6);

        // The reference: the square alone, through QColor.
        const QRect square = wheel.SquareRect();
        QImage pixels(square.size(), QImage::Format_ARGB32);
        timer.start();
        for (int y = 0; y < square.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < square.width(); ++x)
                line[x] = QColor::fromHsvF(float(wheel.State().Hue / 360), float((x + 0.5) / square.width()),
                                           float(1 - (y + 0.5) / square.height()))
                              .rgba();
        }
        reference.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {Percentile(steps, 0.5), Percentile(reference, 0.5)};
}

} // namespace

int main(int argc, char** argv)
{
    const bool child = argc > 1 && QByteArray(argv[1]) == "--child";
    QApplication app(argc, argv);
    const auto [step, reference] = Measure();
    const double ratio = qApp->devicePixelRatio();
    if (child) {
        std::printf("%.4f %.4f %.1f\n", step, reference, ratio);
        return 0;
    }
    std::printf("device pixel ratio %.1f: %.2f ms/hue step (square fill through QColor alone: %.2f ms, ratio %.2f)\n",
                ratio, step, reference, step / reference);
    double worst = step;
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    second.setProcessEnvironment(environment);
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    if (second.waitForFinished(120000) && second.exitCode() == 0) {
        const QList<QByteArray> parts = second.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 3) {
            const double step2 = parts[0].toDouble(), reference2 = parts[1].toDouble();
            std::printf("device pixel ratio %.1f: %.2f ms/hue step (square fill through QColor alone: %.2f ms, "
                        "ratio %.2f)\n",
                        parts[2].toDouble(), step2, reference2, step2 / reference2);
            worst = std::max(worst, step2);
        }
    } else {
        std::printf("device pixel ratio 2: the child run failed\n");
    }
    std::printf("result: %.2f ms/hue step\n", worst);
    return 0;
}
