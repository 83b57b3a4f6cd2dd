// dialogs-demo: shows one window of the dialogs library filled with demo
// data, to look at and try by hand, or writes its picture to a PNG.
//
//   dialogs-demo --list
//   dialogs-demo --show about --fixture no-notices --dpi 144 --out about.png
//   dialogs-demo --show flighttrack --fixture details
#include "DemoWindows.h"

#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/UApplicationTheme.h"

#include <QApplication>
#include <QFileInfo>
#include <QCommandLineParser>
#include <QImage>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The desktop bus library that Qt's platform integration loads keeps a few
// allocations to the end; a sanitizer build of the demo must not fail for
// that.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

int Fail(const QString& AMessage)
{
    std::fprintf(stderr, "dialogs-demo: %s\n", qPrintable(AMessage));
    return 2;
}

// --dpi has to act before the application object exists: Qt reads its
// scale factor once.
bool ApplyDpiArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dpi") == 0) {
            bool ok = false;
            const int dpi = QString::fromLocal8Bit(argv[i + 1]).toInt(&ok);
            if (!ok || dpi < 48 || dpi > 480)
                return false;
            qputenv("QT_SCALE_FACTOR", QByteArray::number(dpi / 96.0));
        }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool dpiOk = ApplyDpiArgument(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dialogs-demo"));
    ApplyTheme();
    const auto services = TRecordingMainWindowServices::Install();

    QStringList names;
    QString help;
    for (const TDemoWindow& window : DemoWindows()) {
        names << window.Name;
        help += QStringLiteral("\n  %1: %2 (fixtures: %3)").arg(window.Name, window.Help, window.Fixtures.join(u", "));
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a window of the dialogs library.") + help);
    parser.addHelpOption();
    parser.addOption({QStringLiteral("list"), QStringLiteral("Names every window and its fixtures, and quits.")});
    parser.addOption({QStringLiteral("show"), QStringLiteral("The window: ") + names.join(QStringLiteral(", ")),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("fixture"), QStringLiteral("The window's demo data (default: its first)."),
                      QStringLiteral("F")});
    parser.addOption({QStringLiteral("dpi"), QStringLiteral("The screen's density, 48 to 480 (default 96)."),
                      QStringLiteral("N"), QStringLiteral("96")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Write the picture to this PNG file and quit."),
                      QStringLiteral("FILE")});
    parser.process(app);
    // Run by hand, the windows ask their questions in the program's box.
    services->ShowBoxes = !parser.isSet(QStringLiteral("out"));
    if (!dpiOk)
        return Fail(QStringLiteral("--dpi needs a whole number from 48 to 480"));

    if (parser.isSet(QStringLiteral("list"))) {
        QTextStream out(stdout);
        for (const TDemoWindow& window : DemoWindows())
            out << window.Name << ": " << window.Fixtures.join(u' ') << '\n';
        return 0;
    }
    const QString name = parser.value(QStringLiteral("show"));
    const auto it = std::find_if(DemoWindows().begin(), DemoWindows().end(),
                                 [&](const TDemoWindow& AWindow) { return AWindow.Name == name; });
    if (it == DemoWindows().end())
        return Fail(QStringLiteral("--show needs one of ") + names.join(QStringLiteral(", ")));
    const QString fixture = parser.isSet(QStringLiteral("fixture")) ? parser.value(QStringLiteral("fixture"))
                                                                    : it->Fixtures.value(0);
    if (it->FixtureIsFile ? !QFileInfo(fixture).isFile() : !it->Fixtures.contains(fixture))
        return Fail(QStringLiteral("--fixture of %1 needs one of %2").arg(name, it->Fixtures.join(u", ")));

    std::unique_ptr<QWidget> window = ShowDemoWindow(*it, fixture);
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty()) {
        window->activateWindow(); // shown for a person to use
        return app.exec();
    }

    const QImage picture = window->grab().toImage();
    if (!picture.save(out, "PNG"))
        return Fail(QStringLiteral("cannot write ") + out);
    QTextStream(stdout) << "Wrote " << out << " (" << picture.width() << "x" << picture.height() << ")\n";
    return 0;
}
