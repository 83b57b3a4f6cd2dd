// The main toolbar, the commands' images at the screen's pixel density and
// the captions of the switch commands that tell their state.
#include "UMainToolbar.h"

#include "FMain.h"
#include "dialogs/MMain.h"

#include "components/UScaledImages.h"
#include "components/UToggleCaptions.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

namespace {

// The switch commands whose menu captions tell their state, in this order.
const char* const ToggleCommandNames[] = {
    "CmdDrawGrid",          "CmdDrawCoastlines",    "CmdShowFlightPlan",     "CmdShowTour",
    "CmdDrawCrosshairs",    "CmdViewOSMTiles",      "CmdShowBookmarks",      "CmdMapNightShading",
    "CmdMapNightTerminator", "CmdShowAircraftPos",  "CmdShowFlightTrack",    "CmdShowFIRs",
    "CmdShowCTRRadar",      "CmdShowATCAppDep",     "CmdShowATCObservers",   "CmdShowATCTowers",
    "CmdShowATCGndDel",     "CmdShowATCFSS",        "CmdShowNetworkData",    "CmdShowPilots",
    "CmdShowPilotLabels",   "CmdShowAllFIRs",       "CmdShowMap",            "CmdShowPlanTrack",
    "CmdShowNavData",       "CmdMapAnimate",        "CmdMapAnimateReverse",  "CmdMapFreeRotation",
    "CmdMapNorthDown"};

// The data module's command images at their own size (none without it).
const std::vector<QImage>& DataModuleImages()
{
    static const std::vector<QImage> none;
    return Data ? Data->ImageList1 : none;
}

} // namespace

TMainToolbar::TMainToolbar(TMainContext& AContext) : FContext(AContext)
{
    FToolBar = FContext.Form.addToolBar(QStringLiteral("Main"));
    FToolBar->setObjectName(QStringLiteral("MainToolBar"));
}

TMainToolbar::~TMainToolbar() = default;

void TMainToolbar::CreateToggleCaptions()
{
    TFormMain& form = FContext.Form;
    FToggleCaptions = std::make_unique<TToggleCaptions>();
    for (const char* name : ToggleCommandNames)
        FToggleCaptions->AddAction(form.findChild<QAction*>(QString::fromLatin1(name)));
    FToggleCaptions->Attach(&form);
    for (QAction* action : FToggleCaptions->Items())
    {
        FToggleCaptions->Update(action);
        QObject::connect(action, &QAction::toggled, &form, [this, action] {
            if (FToggleCaptions)
                FToggleCaptions->Update(action);
        });
    }
}

const std::vector<QImage>& TMainToolbar::CommandImages() const
{
    return FScaledImages.empty() ? DataModuleImages() : FScaledImages;
}

void TMainToolbar::UpdateToolbarImages()
{
    // Qt sizes widgets in logical pixels already: only the images need the
    // screen's device pixels.
    const std::vector<QImage>& source = DataModuleImages();
    const int logical = source.empty() ? 16 : source.front().width();
    const qreal ratio = FContext.Form.devicePixelRatioF();
    const int device = qRound(logical * ratio);
    FScaledImages.clear();
    if (logical < device && !source.empty())
    {
        ScaleImageList(source, FScaledImages, device);
        for (QImage& image : FScaledImages)
            image.setDevicePixelRatio(ratio);
    }
    FToolBar->setIconSize(QSize(logical, logical));
    const std::vector<QImage>& images = CommandImages();
    for (QAction* action : FContext.Form.findChildren<QAction*>())
    {
        bool ok = false;
        const int index = action->property(ImageIndexProperty).toInt(&ok);
        if (ok && index >= 0 && index < int(images.size()))
            action->setIcon(QIcon(QPixmap::fromImage(images[std::size_t(index)])));
    }
}

void TMainToolbar::MonitorDpiChanged()
{
    UpdateToolbarImages();
}
