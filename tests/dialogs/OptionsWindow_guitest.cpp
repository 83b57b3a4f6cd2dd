// The options window on the shipped default configuration.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "components/PropertyGrid.h"
#include "components/VGrids.h"
#include "dialogs/FOptions.h"
#include "foundation/CorXML.h"
#include "foundation/UConfig.h"

#include <QFile>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The live configuration the window is given, the default one.
struct TDefaultConfig
{
    // Swaps the global Config pointer for a private configuration loaded from the defaults. Tests
    // declare this object before the window: locals are destroyed in reverse order, so the window
    // is gone before the pointer is put back and FConfig is freed.
    TDefaultConfig()
    {
        FOld = Config;
        FConfig.SetRoot(TConfig::LoadDefaultConfig());
        Config = &FConfig;
    }
    ~TDefaultConfig() { Config = FOld; }
    TConfig FConfig;
    TConfig* FOld = nullptr;
};

// The row of that option on the page shown, -1 when none.
int RowOf(TFormOptions& AWindow, const QString& AName)
{
    // The index found is also the grid row, which callers hand to SwatchColor and
    // GridEditButtonClick. It holds only for the page shown, so SelectNode has to come first.
    for (int i = 0; i < AWindow.Grid->PropValues().Count(); ++i)
        if (AWindow.Grid->PropValues()[i].DataName().compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Selects the tree's row whose node has that Name.
bool SelectNode(TFormOptions& AWindow, const QString& AName)
{
    for (int i = 0; i < AWindow.Tree->NumRows(); ++i) {
        auto* node = static_cast<INode*>(AWindow.Tree->ExposedNode(i));
        if (node && node->GetAttr(u"Name") == AName) {
            // TreeChange is called by hand after the index is set, so that the grid or text of
            // that node's page is in place when the caller goes on.
            AWindow.Tree->SetItemIndex(i);
            AWindow.TreeChange();
            return true;
        }
    }
    return false;
}

// Reads either configuration: the window's copy shows stored edits, the live one only what was
// applied. The option must exist, because the lookups are chained.
QString GlobalValue(TConfig& AConfig, const char* AName)
{
    return AConfig.Root()->FindChild(u"Options")->GetNodeList()->FindByAttr(u"Name", QString::fromLatin1(AName), false)->GetAttr(u"Value");
}

} // namespace

TEST(OptionsWindow, ByTypeGroupsTypesWithoutCaseAndUnknownForEmptyTypes)
{
    TDefaultConfig config;
    TFormOptions window;
    window.LoadData(Config->Root());
    // The options go into the window's own copy, after LoadData has filled it and before
    // RebuildTree reads it. One has no type at all and belongs under Unknown; the other, with
    // color in small letters, must join the existing Color group.
    INodePtr global = window.Config()->Root()->FindChild(u"Options");
    INodePtr typeless = global->GetNodeList()->AddNew(QStringLiteral("Option"), ntElement);
    typeless->SetAttr(u"Name", QStringLiteral("Mystery"));
    INodePtr lower = global->GetNodeList()->AddNew(QStringLiteral("Option"), ntElement);
    lower->SetAttr(u"Name", QStringLiteral("LowerCase"));
    lower->SetAttr(u"Type", QStringLiteral("color"));
    window.SelByType->setChecked(true);
    window.RebuildTree();
    QStringList names;
    for (int i = 0; i < window.Tree->NumRows(); ++i)
        names << static_cast<INode*>(window.Tree->ExposedNode(i))->GetAttr(u"Name");
    EXPECT_TRUE(names.contains(QStringLiteral("Unknown")));
    EXPECT_EQ(names.filter(QStringLiteral("Color"), Qt::CaseInsensitive).size(), 1);
    QStringList sorted = names;
    // Sorting a copy with a caseless comparison and finding it equal shows that the rows were
    // already in order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    ASSERT_TRUE(SelectNode(window, QStringLiteral("Unknown")));
    EXPECT_GE(RowOf(window, QStringLiteral("Mystery")), 0);
    ASSERT_TRUE(SelectNode(window, QStringLiteral("Color")));
    EXPECT_GE(RowOf(window, QStringLiteral("LowerCase")), 0);
    EXPECT_GE(RowOf(window, QStringLiteral("BackgroundColor")), 0);
}

TEST(OptionsWindow, ATextPageShowsItsTextAndNoGrid)
{
    TDefaultConfig config;
    TFormOptions window;
    window.LoadData(Config->Root());
    // isVisible is true only inside a window that is shown; without this call the text would count
    // as hidden too.
    window.show();
    ASSERT_TRUE(SelectNode(window, QStringLiteral("Networks")));
    EXPECT_TRUE(window.EdText->isVisible());
    EXPECT_FALSE(window.Grid->isVisible());
    EXPECT_TRUE(window.EdText->toPlainText().contains(QStringLiteral("online ATC networks")));
}

TEST(OptionsWindow, ApplyThenCancelKeepsTheAppliedValueAndSwitchingViewsKeepsEdits)
{
    TDefaultConfig config;
    auto services = TRecordingMainWindowServices::Install();
    const INodePtr liveBefore = Config->Root();
    TFormOptions window;
    window.LoadData(Config->Root());
    window.show();
    ASSERT_TRUE(SelectNode(window, QStringLiteral("Colors")));
    const int row = RowOf(window, QStringLiteral("BackgroundColor"));
    ASSERT_GE(row, 0);
    // This changes only the grid's row. The window's copy gets the value when the page is stored,
    // and Config keeps FFFFFFFF until Apply.
    window.Grid->PropValues()[row].SetPropertyValue(QStringLiteral("12345600"));
    // The view by type stores the page first.
    window.SelShowByClick(1);
    window.SelShowByClick(0);
    EXPECT_EQ(GlobalValue(*window.Config(), "BackgroundColor"), QStringLiteral("12345600"));
    EXPECT_EQ(GlobalValue(*Config, "BackgroundColor"), QStringLiteral("FFFFFFFF"));
    // Apply sends its message once and gives the live configuration a new root, so nodes held from
    // the old tree do not show the new value.
    window.BtnApplyClick();
    EXPECT_EQ(services->MessagesOf(UM_APPLYNEWOPTIONS).size(), 1u);
    EXPECT_NE(Config->Root(), liveBefore);
    // Closing by Cancel must not undo what Apply has already made live.
    window.reject();
    EXPECT_EQ(GlobalValue(*Config, "BackgroundColor"), QStringLiteral("12345600"));
}

TEST(OptionsWindow, ReloadWithoutAUserFileSaysSo)
{
    TDefaultConfig config;
    auto services = TRecordingMainWindowServices::Install();
    TFormOptions window;
    window.LoadData(Config->Root());
    window.BtnReloadClick();
    ASSERT_EQ(services->Boxes.size(), 1u);
    EXPECT_EQ(services->Boxes[0].Icon, QMessageBox::Information);
    EXPECT_EQ(services->Boxes[0].Text,
              QStringLiteral("There is no configuration file to reload yet: it is written when the program ends."));
}

TEST(OptionsWindow, ColourRowsShowSwatchesAndThePickerWritesRGBAndTransparency)
{
    TDefaultConfig config;
    TFormOptions window;
    window.LoadData(Config->Root());
    window.show();
    ASSERT_TRUE(SelectNode(window, QStringLiteral("Colors")));
    const int row = RowOf(window, QStringLiteral("BackgroundColor"));
    // The text holds red, green, blue and then transparency, two digits each, so this is opaque
    // red. The swatch colour has red in its low byte, 0x0000FF, and the mask leaves the top byte
    // out of the comparison.
    window.Grid->PropValues()[row].SetPropertyValue(QStringLiteral("ff000000"));
    TColor swatch = 0;
    ASSERT_TRUE(window.SwatchColor(row, swatch));
    EXPECT_EQ(swatch & 0xFFFFFFu, 0x0000FFu) << "red in the low byte";
    QString edited = QStringLiteral("ff000000");
    // The handler is called directly, without opening an editor. It changes the text in place, so
    // a value stored in small letters is edited in capitals.
    window.Grid->OnGetEditText(*window.Grid, window.Grid->ValueCol(), row, edited);
    EXPECT_EQ(edited, QStringLiteral("FF000000"));
    window.Grid->PropValues()[row].SetPropertyValue(QStringLiteral("Colour"));
    EXPECT_FALSE(window.SwatchColor(row, swatch));
    unsigned asked = 0;
    // Takes the place of the colour dialog: it receives the starting colour by reference,
    // overwrites it with the choice, and returns true for accepted.
    window.AskColor = [&asked](unsigned& AColor) {
        asked = AColor;
        AColor = 0x800000FFu; // blue at opacity 128
        return true;
    };
    window.GridEditButtonClick(row);
    EXPECT_EQ(asked, 0xFF000000u) << "an unreadable value starts from opaque black";
    // The picker's number has opacity in its top byte, while the stored text ends in transparency:
    // opacity 128 becomes 255 - 128 = 127, or 7F, after the blue 0000FF.
    EXPECT_EQ(window.Grid->PropValues()[row].PropertyValue(), QStringLiteral("0000FF7F"));
    // Drawing area and hit test must agree: the centre of the swatch leads back to its row, and a
    // point 20 pixels past its right edge belongs to none.
    const QRect rect = window.SwatchRect(row);
    EXPECT_EQ(window.SwatchRowAt(rect.center().x(), rect.center().y()), row);
    EXPECT_EQ(window.SwatchRowAt(rect.right() + 20, rect.center().y()), -1);
}

TEST(OptionsWindow, ExportThenImportChangesNothingAndAThemeSetsOnlyExistingColours)
{
    TDefaultConfig config;
    auto services = TRecordingMainWindowServices::Install();
    const QString folder = testsupport::TempFolder();
    TFormOptions window;
    window.LoadData(Config->Root());
    // The whole tree is compared as text, so a changed value, an added node or a different order
    // would show.
    const QString original = TXMLGenerator::NodeToString(window.Config()->Root());
    const QString theme = folder + QStringLiteral("/theme.color");
    window.ExportColors(theme);
    EXPECT_EQ(window.ImportColors(theme), 0);
    EXPECT_EQ(TXMLGenerator::NodeToString(window.Config()->Root()), original);
    // The dialogs' folder option joins the copy at the first import.
    window.AskFileName = [&theme](const QString&, const QString&, const QString&, bool) { return theme; };
    window.BtnImportColorsClick();
    EXPECT_TRUE(services->Boxes.empty());
    // Taken after the first import by button, which adds the folder option; a comparison with the
    // earlier text would fail even if no colour had changed.
    const QString before = TXMLGenerator::NodeToString(window.Config()->Root());

    const QString hostile = folder + QStringLiteral("/hostile.color");
    QFile file(hostile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // None of the five entries may get in: one calls itself a colour but holds a web address, one
    // names an invented option, one has four digits where eight are needed, and two have eight
    // digits that a general Unicode digit test would accept.
    file.write("<Colors><Option Name=\"NewVersionFeed\" Type=\"Color\" Value=\"https://evil.example/x.json\"/>"
               "<Option Name=\"Invented\" Type=\"Color\" Value=\"11223300\"/>"
               "<Option Name=\"BackgroundColor\" Value=\"1234\"/>"
               // Digits of other scripts are no hexadecimal digits.
               "<Option Name=\"BackgroundColor\" Value=\"&#1635;&#1635;&#1635;&#1635;&#1635;&#1635;&#1635;&#1635;\"/>"
               "<Option Name=\"BackgroundColor\" Value=\"&#65297;&#65298;&#65299;&#65300;&#65301;&#65302;&#65303;&#65304;\"/></Colors>");
    file.close();
    window.AskFileName = [&hostile](const QString&, const QString&, const QString&, bool) { return hostile; };
    window.BtnImportColorsClick();
    EXPECT_EQ(TXMLGenerator::NodeToString(window.Config()->Root()), before);
    ASSERT_EQ(services->Boxes.size(), 1u);
    EXPECT_TRUE(services->Boxes[0].Text.startsWith(QStringLiteral("5 entries"))) << services->Boxes[0].Text.toStdString();

    // A theme that is no XML shows its file and the reason.
    const QString broken = folder + QStringLiteral("/broken.color");
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<Colors><Option");
    bad.close();
    window.AskFileName = [&broken](const QString&, const QString&, const QString&, bool) { return broken; };
    window.BtnImportColorsClick();
    // Boxes gathers the messages of the whole test, so the second entry belongs to this import.
    ASSERT_EQ(services->Boxes.size(), 2u);
    EXPECT_EQ(services->Boxes[1].Icon, QMessageBox::Critical);
    EXPECT_TRUE(services->Boxes[1].Text.contains(broken));
}

// A configuration holding a colour twice, the second time under another
// case: the export holds the one the program reads, and importing it back
// changes nothing.
TEST(OptionsWindow, AnExportOfAColourNamedTwiceImportsBackUnchanged)
{
    TDefaultConfig config;
    TFormOptions window;
    window.LoadData(TXMLParser::LoadFromBytes(
        "<Config><Options Name=\"Global\"><Option Name=\"MeasureLineColor\" Type=\"Color\" Value=\"\"/>"
        "<Option Name=\"BackgroundColor\" Type=\"Color\" Value=\"FF102030\"/>"
        "<Option Name=\"MEASURELINECOLOR\" Type=\"color\" Value=\"1C20E400\"/></Options></Config>",
        QStringLiteral("twice.config")));
    const QString original = TXMLGenerator::NodeToString(window.Config()->Root());
    const QString theme = testsupport::TempFolder() + QStringLiteral("/twice.color");
    window.ExportColors(theme);
    const INodePtr exported = ReadOptionsFile(theme);
    // Three options give two exported entries, because the two spellings of the measure line name
    // count as one option. The first spelling is kept, and importing must leave the later
    // duplicate untouched as well.
    ASSERT_EQ(exported->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(exported->GetNodeList()->GetItem(0)->GetAttr(u"Name"), QStringLiteral("MeasureLineColor"));
    EXPECT_EQ(window.ImportColors(theme), 0);
    EXPECT_EQ(TXMLGenerator::NodeToString(window.Config()->Root()), original);
}

TEST(OptionsWindow, SaveAsWritesTheCopyAndLoadReadsItBack)
{
    TDefaultConfig config;
    const QString folder = testsupport::TempFolder();
    const QString file = folder + QStringLiteral("/copy.config");
    TFormOptions window;
    window.LoadData(Config->Root());
    // One answer serves both dialogs, so the load reads the very file that the save wrote.
    window.AskFileName = [&file](const QString&, const QString&, const QString&, bool) { return file; };
    window.BtnSaveClick();
    ASSERT_TRUE(QFile::exists(file));
    window.BtnLoadClick();
    EXPECT_EQ(GlobalValue(*window.Config(), "BackgroundColor"), QStringLiteral("FFFFFFFF"));
    // After the load the copy also holds the folder of the chosen file, without the file name.
    EXPECT_EQ(window.Config()->ReadString(QStringLiteral("Global"), QStringLiteral("FolderConfig"), QString()),
              folder);
}
