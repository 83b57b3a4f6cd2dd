// The property windows of VORs, NDBs, fixes, airways and FIRs.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "components/VGrids.h"
#include "dialogs/FAirwayProperties.h"
#include "dialogs/FFIRDetails.h"
#include "dialogs/FFixProperties.h"
#include "dialogs/FNDBProperties.h"
#include "dialogs/FVORProperties.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UFlightInfoRegions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

// Drives the property windows through their public boxes and methods and then reads the record
// behind them. Record builds the attribute node that the VOR, NDB, fix and airway tests edit,
// while the FIR test fills a region object by hand. The path is PopulateForm from record to boxes,
// an edit in the boxes, Validate to accept or refuse it, and SaveForm to write it back; until
// SaveForm the record keeps its old values. Tests that look for messages to the main window
// install the recording services before they open a window.
INodePtr Record(const char* AName, std::initializer_list<std::pair<const char*, const char*>> AAttributes)
{
    INodePtr node = NewNode(QString::fromLatin1(AName), ntElement);
    for (const auto& [name, value] : AAttributes)
        node->SetAttr(QLatin1String(name), QString::fromUtf8(value));
    return node;
}

} // namespace

TEST(VORWindow, ShowsAndStoresClassDMEAndTrimmedIdentifier)
{
    const INodePtr vor = Record("VOR", {{"ID", "OKC"}, {"Name", "Okay"}, {"Freq", "115.00"}, {"Class", "H"},
                                        {"DME", "D"}, {"Lat", "35.5"}, {"Lon", "-97.6"}});
    TFormVORProps window;
    window.PopulateForm(vor);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VOR Properties"));
    EXPECT_EQ(window.LstClass->currentText(), QStringLiteral("High-Altitude/Long-Range"));
    EXPECT_TRUE(window.ChkDME->isChecked());
    window.EdICAO->setText(QStringLiteral("  OKX "));
    // Entry 0 of the class list is stored as an empty text, and so is an unticked DME, so neither
    // the H nor the D may survive the save.
    window.LstClass->setCurrentIndex(0);
    window.ChkDME->setChecked(false);
    ASSERT_TRUE(window.Validate());
    window.SaveForm();
    EXPECT_EQ(vor->GetAttr(u"ID"), QStringLiteral("OKX"));
    EXPECT_EQ(vor->GetAttr(u"Class"), QString());
    EXPECT_EQ(vor->GetAttr(u"DME"), QString());
    // The position was not edited, so saving has to give back the same text.
    EXPECT_EQ(vor->GetAttr(u"Lat"), QStringLiteral("35.5"));
}

TEST(RecordWindows, RefuseABlankIdentifierAndAnOutOfRangeLatitude)
{
    const INodePtr ndb = Record("NDB", {{"ID", "AB"}, {"Lat", "10"}, {"Lon", "20"}});
    TFormNDBProps window;
    window.show();
    window.PopulateForm(ndb);
    // Three blanks instead of an empty box show that the identifier is judged after trimming.
    window.EdICAO->setText(QStringLiteral("   "));
    EXPECT_FALSE(window.Validate());
    EXPECT_EQ(window.focusWidget(), window.EdICAO);
    // The identifier is made valid again first, so that the latitude of 95, past the limit of 90,
    // is the only reason left to refuse.
    window.EdICAO->setText(QStringLiteral("AB"));
    window.EdLat->setText(QStringLiteral("95"));
    EXPECT_FALSE(window.Validate());
    EXPECT_TRUE(TFormRecordProps::IsMarkedRefused(window.EdLat));
    EXPECT_EQ(window.focusWidget(), window.EdLat);
    EXPECT_FALSE(TFormRecordProps::IsMarkedRefused(window.EdLon));
    window.EdLat->setText(QStringLiteral("45"));
    EXPECT_TRUE(window.Validate());
}

TEST(RecordWindows, DegreeTextsAreStoredAsNumbersAndCenterMapUsesTheStoredPosition)
{
    auto services = TRecordingMainWindowServices::Install();
    const INodePtr fix = Record("FIX", {{"ID", "ABCDE"}, {"Lat", "1.5"}, {"Lon", "2.5"}});
    TFormFixProps window;
    window.PopulateForm(fix);
    window.EdLat->setText(QStringLiteral("N42 30 00"));
    window.EdLon->setText(QStringLiteral("W071 15 00"));
    // The boxes changed, the record not yet: Center Map uses the record.
    window.BtnCenterMapClick();
    ASSERT_EQ(services->MessagesOf(UM_CENTERMAP).size(), 1u);
    ASSERT_TRUE(window.Validate());
    window.SaveForm();
    double lat = 0, lon = 0;
    ASSERT_TRUE(TryStrToFloatInv(fix->GetAttr(u"Lat"), lat)) << fix->GetAttr(u"Lat").toStdString();
    ASSERT_TRUE(TryStrToFloatInv(fix->GetAttr(u"Lon"), lon));
    // 42 degrees and 30 minutes are 42 + 30/60 = 42.5; 71 degrees and 15 minutes are 71.25,
    // negative because west. Both are exact in binary.
    EXPECT_DOUBLE_EQ(lat, 42.5);
    EXPECT_DOUBLE_EQ(lon, -71.25);
}

TEST(AirwayWindow, CountsItsFixesAndSelectsNoneBeforeTheUsersClick)
{
    const INodePtr airway = Record("Airway", {{"ID", "J80"}});
    // The fixes are added before PopulateForm, which takes the count from the node. They are
    // identical, so rows can be told apart only by their index.
    for (int i = 0; i < 12; ++i)
        airway->GetNodeList()->Add(Record("FIX", {{"ID", "FX"}, {"Lat", "10"}, {"Lon", "20"}, {"Dist", "12"}}));
    TFormAirwayProps window;
    window.PopulateForm(airway);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The label shows the row index plus one, so no selection (-1) reads as 0 and row 2 reads as
    // 3.
    EXPECT_EQ(window.LblLstFixes->text(), QStringLiteral("Fix 0 of 12"));
    QTabBar* tabs = window.Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.LstFixes->isVisible(); }));
    EXPECT_EQ(window.LstFixes->ItemIndex(), -1);
    EXPECT_EQ(window.LblLstFixes->text(), QStringLiteral("Fix 0 of 12"));

    // The fix identifiers are drawn bold, the other columns plain.
    std::map<int, bool> boldColumns;
    const auto style = window.LstFixes->OnBeforeDrawItem;
    window.LstFixes->OnBeforeDrawItem = [&](int ARow, int AColumn, const TRect& ARect, TAlignment AAlign,
                                            TOwnerDrawState AState) {
        // The window's own handler has to run first, because it sets the font for this cell; read
        // earlier, the flag could be that of the cell drawn before.
        if (style)
            style(ARow, AColumn, ARect, AAlign, AState);
        boldColumns[AColumn] = window.LstFixes->Canvas().Font.bold();
    };
    // The picture is thrown away: grab paints at once and so calls the handler for the cells on
    // show. The handler is put back right after, since the lambda refers to boldColumns, which is
    // destroyed before the window.
    window.LstFixes->grab();
    window.LstFixes->OnBeforeDrawItem = style;
    EXPECT_TRUE(boldColumns[0]);
    EXPECT_FALSE(boldColumns[1]);
    EXPECT_FALSE(boldColumns[3]);

    // ItemRect is relative to the viewport, so the click goes there and not to the list itself.
    const QRect third = window.LstFixes->ItemRect(2).ToQRect();
    QTest::mouseClick(window.LstFixes->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(window.LblLstFixes->text(), QStringLiteral("Fix 3 of 12"));
    EXPECT_EQ(window.LstFixes->OnQueryItem(2, 3), QStringLiteral("12"));
}

TEST(FIRWindow, TogglesPointsOnlyInTheSelectedColumnAndRedrawsTheMap)
{
    auto services = TRecordingMainWindowServices::Install();
    TFlightInfoRegionVector vector(1);
    vector.AddPoint(MakeLatLon(50, 10));
    vector.AddPoint(MakeLatLon(51, 11));
    TFlightInfoRegion fir;
    fir.SetICAO(QStringLiteral("EDMM"));
    fir.SetName(QStringLiteral("Munich"));
    fir.SetCountry(QStringLiteral("Germany"));
    fir.SetVector(&vector);
    fir.SetLatLon(MakeLatLon(48.5, 11.5));
    auto* window = new TFormFIRProperties();
    window->PopulateForm(&fir);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("FIR Data: EDMM (Munich, Germany)"));
    EXPECT_EQ(TFormFIRProperties::OpenWindows().size(), 1u);
    // The arguments are row and column. Only column 0 toggles a point; column 1 must neither
    // select it nor ask for a redraw.
    window->ListCellClick(1, 1);
    EXPECT_FALSE(window->GetSelected(1));
    EXPECT_TRUE(services->MessagesOf(UM_REDRAWMAP).empty());
    window->ListCellClick(1, 0);
    EXPECT_TRUE(window->GetSelected(1));
    EXPECT_EQ(window->LstData->OnQueryItem(1, 0), QStringLiteral("YES"));
    window->ListCellClick(1, 0);
    EXPECT_FALSE(window->GetSelected(1));
    // Delivers anything still queued before counting: two toggles, on and off, make two redraws.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(services->MessagesOf(UM_REDRAWMAP).size(), 2u);
    window->Pages->setCurrentIndex(1);
    // Ticking a point in column 0 is separate from the list's current row, which is still none
    // here.
    EXPECT_EQ(window->StatBar->text(), QStringLiteral("Point 0 of 2"));
    window->EdLat->setText(QStringLiteral("N47 30"));
    ASSERT_TRUE(window->Validate());
    window->SaveForm();
    EXPECT_DOUBLE_EQ(fir.LatLon().Latitude, 47.5);
    delete window;
    EXPECT_TRUE(TFormFIRProperties::OpenWindows().empty());
    // The region holds the address of a local vector, so it is detached before both go out of
    // scope.
    fir.SetVector(nullptr);
}
