// The selected row of the pilot and controller lists stays readable whether
// or not the list has the focus: its text stands out from its background in
// the picture the list draws.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "components/VGrids.h"
#include "dialogs/FATCList.h"
#include "dialogs/FPilotList.h"
#include "livedata/UOnlineNetworks.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

int Lightness(QRgb APixel)
{
    return qGray(APixel);
}

// The largest difference in lightness between the row's background (the
// colour at its right end, past any text) and any pixel of the row.
int RowContrast(TFormTrafficList& AList)
{
    TVirtGrid* grid = AList.List;
    const TRect row = grid->ItemRect(grid->ItemIndex());
    const QImage picture = grid->viewport()->grab().toImage();
    const QRgb background = picture.pixel(std::min(row.Right, picture.width()) - 3, (row.Top + row.Bottom) / 2);
    int contrast = 0;
    for (int y = row.Top + 1; y < row.Bottom - 1; ++y)
        for (int x = row.Left + 1; x < std::min(row.Right, picture.width()) - 1; ++x)
            contrast = std::max(contrast, std::abs(Lightness(picture.pixel(x, y)) - Lightness(background)));
    return contrast;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(TrafficListSelection, TheSelectedRowIsReadableWithAndWithoutTheFocus)
{
    const auto services = TRecordingMainWindowServices::Install();
    OnlineATCWorld = new TOnlineATCWorld(nullptr);
    TOnlineATCNetwork* network = OnlineATCWorld->NewNetwork(QStringLiteral("whazzup.txt"), QString());
    network->SetLiveNetwork(false);
    network->LoadFromFile(testsupport::FixturePath(QStringLiteral("livedata/whazzup.txt")));

    const std::pair<const char*, std::function<TFormTrafficList*()>> lists[] = {
        {"pilots", [] { return TFormPilotList::CreateAndShow(nullptr); }},
        {"controllers", [] { return TFormATCList::CreateAndShow(nullptr); }},
    };
    for (const auto& [name, open] : lists) {
        QPointer<TFormTrafficList> list = open();
        ASSERT_TRUE(list) << name;
        ASSERT_GT(list->RowCount(), 0) << name;
        list->activateWindow();
        list->SetSelectedRow(0);
        list->List->setFocus();
        Settle();
        EXPECT_GE(RowContrast(*list), 128) << name << ": focused";
        // The focus leaves the list (another window of the program is
        // activated only as the window system gets round to it).
        list->List->clearFocus();
        Settle();
        ASSERT_FALSE(list->List->hasFocus()) << name;
        EXPECT_GE(RowContrast(*list), 128) << name << ": without the focus";
        delete list.data();
    }
    delete OnlineATCWorld;
    OnlineATCWorld = nullptr;
}
