// components-demo: shows one control of the component library filled with
// demo data, to look at and try by hand, or writes its picture to a PNG.
//
//   components-demo --show grid --rows 1000000 --size 1024x768
//   components-demo --show tree --size 400x300 --out tree.png
//   components-demo --show colorpicker --look dark
//   components-demo --print-sample sample.pdf
#include "DemoColorPicker.h"
#include "DemoShows.h"
#include "foundation/UExceptions.h"

#include <QApplication>
#include <QThread>
#include <QCommandLineParser>
#include <QImage>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

// The desktop bus library that Qt's platform integration loads keeps a few
// allocations to the end; a sanitizer build of the demo must not fail for
// that.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

bool ParseSize(const QString& AText, QSize& ASize)
{
    const QStringList parts = AText.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okWidth = false, okHeight = false;
    const int w = parts[0].toInt(&okWidth), h = parts[1].toInt(&okHeight);
    if (!okWidth || !okHeight || w < 16 || h < 16)
        return false;
    ASize = QSize(w, h);
    return true;
}

int Fail(const QString& AMessage)
{
    std::fprintf(stderr, "components-demo: %s\n", qPrintable(AMessage));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("components-demo"));

    QStringList showNames;
    QString showHelp;
    for (const TDemoShow& show : DemoShows()) {
        showNames << show.Name;
        showHelp += QStringLiteral("\n  %1: %2").arg(show.Name, show.Help);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a control of the component library.") + showHelp);
    parser.addHelpOption();
    parser.addOption({QStringLiteral("show"), QStringLiteral("The control: ") + showNames.join(QStringLiteral(", ")),
                      QStringLiteral("NAME"), QStringLiteral("grid")});
    parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows of the list or grid, regions of the tree."),
                      QStringLiteral("N"), QStringLiteral("1000000")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Window size, at least 16x16."), QStringLiteral("WxH"),
                      QStringLiteral("800x600")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Write the picture to this PNG file and quit."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("look"), QStringLiteral("The colour picker's look: ") + DemoLookNames().join(QStringLiteral(", ")),
                      QStringLiteral("LOOK"), QStringLiteral("light")});
    parser.addOption({QStringLiteral("print-sample"), QStringLiteral("Write a sample report to this PDF file and quit."),
                      QStringLiteral("FILE")});
    parser.process(app);

    const QString sample = parser.value(QStringLiteral("print-sample"));
    if (!sample.isEmpty()) {
        try {
            const int pages = WritePrintSample(sample);
            QTextStream(stdout) << "Wrote " << sample << " (" << pages << " pages)\n";
            return 0;
        } catch (const Exception& e) {
            return Fail(e.Message());
        }
    }

    TDemoArgs args;
    bool ok = false;
    args.Rows = parser.value(QStringLiteral("rows")).toInt(&ok);
    if (!ok || args.Rows < 0)
        return Fail(QStringLiteral("--rows needs a whole number of 0 or more"));
    if (!ParseSize(parser.value(QStringLiteral("size")), args.Size))
        return Fail(QStringLiteral("--size needs WxH, both at least 16"));
    args.Look = parser.value(QStringLiteral("look"));
    if (!DemoLookNames().contains(args.Look))
        return Fail(QStringLiteral("--look needs one of ") + DemoLookNames().join(QStringLiteral(", ")));
    const QString name = parser.value(QStringLiteral("show"));
    const auto it = std::find_if(DemoShows().begin(), DemoShows().end(),
                                 [&](const TDemoShow& AShow) { return AShow.Name == name; });
    if (it == DemoShows().end())
        return Fail(QStringLiteral("--show needs one of ") + showNames.join(QStringLiteral(", ")));

    std::unique_ptr<QWidget> widget = it->Make(args);
    widget->setWindowTitle(QStringLiteral("components-demo: ") + name);
    widget->resize(args.Size);
    widget->show();
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty())
        return app.exec();

    // The picture shows the control focused, as a user working in it sees it.
    QApplication::setActiveWindow(widget.get());
    widget->setFocus();
    // Scroll bars appear and lay the control out again once the window is
    // mapped: let that settle before the picture is taken.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    const QImage picture = widget->grab().toImage();
    if (!picture.save(out, "PNG"))
        return Fail(QStringLiteral("cannot write ") + out);
    QTextStream(stdout) << "Wrote " << out << " (" << picture.width() << "x" << picture.height() << ")\n";
    return 0;
}
