// The options window over any configuration and a colour theme's export and
// import. The input up to its first NUL byte is the configuration, the rest
// a colour theme; the first byte of the configuration picks the view (by
// group or by type). Every page of the tree is shown and stored. The window's
// own export, imported into a fresh window over the same configuration,
// leaves every colour as it was; the theme may change the values of existing
// colour options, and nothing else.
#include "FuzzSupport.h"
#include "components/VGrids.h"
#include "dialogs/FOptions.h"
#include "foundation/CorXML.h"
#include "foundation/UConfig.h"

#include <QApplication>
#include <QRadioButton>

void FuzzInitWidgetApp()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "halvex-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// The font configuration library keeps its caches for the life of the
// process; they are no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

INodePtr GlobalOf(TFormOptions& AWindow)
{
    const INodePtr root = AWindow.Config()->Root();
    return root ? root->GetNodeList()->FindByAttr(u"Name", u"Global", false) : INodePtr();
}

// The Global section's options as name, type and (for other types than
// colours) value: what a theme may not change.
QStringList Fixed(TFormOptions& AWindow)
{
    QStringList result;
    const INodePtr global = GlobalOf(AWindow);
    if (!global)
        return result;
    for (const INodePtr& option : global->Instance()->ChildNodes()) {
        QString line = option->GetNodeName() + u'|' + option->GetAttr(u"Name") + u'|' + option->GetAttr(u"Type");
        if (OptionTypeOf(option->GetAttr(u"Type")) != otColor)
            line += u'|' + option->GetAttr(u"Value");
        result << line;
    }
    return result;
}

QStringList Colors(TFormOptions& AWindow)
{
    QStringList result;
    if (const INodePtr global = GlobalOf(AWindow))
        for (const INodePtr& option : global->Instance()->ChildNodes())
            if (OptionTypeOf(option->GetAttr(u"Type")) == otColor)
                result << option->GetAttr(u"Name") + u'=' + option->GetAttr(u"Value");
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    const QByteArray input = FuzzInput(AData + 1, ASize - 1);
    const qsizetype nul = input.indexOf('\0');
    INodePtr config;
    try {
        config = TXMLParser::LoadFromBytes(nul < 0 ? input : input.left(nul), QStringLiteral("fuzz.config"));
    } catch (const Exception&) {
        return 0;
    }
    if (!config)
        return 0;
    TConfig live;
    live.SetRoot(config);
    TConfig* const old = Config;
    Config = &live;

    TFormOptions window;
    window.LoadData(config);
    (AData[0] % 2 ? window.SelByType : window.SelByGroup)->setChecked(true);
    window.RebuildTree();
    for (int i = 0; i < window.Tree->NumRows(); ++i) {
        window.Tree->SetItemIndex(i);
        window.TreeChange();
        window.StorePage();
    }

    const QString theme = FuzzTempFile("export.color");
    window.ExportColors(theme);
    if (GlobalOf(window)) {
        TFormOptions fresh;
        fresh.LoadData(window.Config()->Root());
        const QStringList before = Colors(fresh);
        try {
            fresh.ImportColors(theme);
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            FuzzCheck(false, "the window's own export did not import");
        }
        if (Colors(fresh) != before)
            std::fprintf(stderr, "before:\n%s\nafter:\n%s\n", qPrintable(before.join(u'\n')),
                         qPrintable(Colors(fresh).join(u'\n')));
        FuzzCheck(Colors(fresh) == before, "importing the window's own export changed a colour");
    }

    // The window imports only into a configuration with a "Global" section.
    if (nul >= 0 && GlobalOf(window)) {
        const QString file = FuzzTempFile("fuzz.color");
        if (FuzzWriteFile(file, input.mid(nul + 1))) {
            const QStringList fixed = Fixed(window);
            try {
                window.ImportColors(file);
            } catch (const Exception&) {
            }
            FuzzCheck(Fixed(window) == fixed, "a colour theme changed something else than a colour");
        }
    }
    Config = old;
    return 0;
}
