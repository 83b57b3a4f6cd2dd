// The main toolbar, the commands' images at the screen's pixel density and
// the captions of the switch commands that tell their state.
#include "UMainToolbar.h"

#include "FMain.h"
#include "dialogs/MMain.h"

#include "UToolbarGlyphs.h"

#include "components/UScaledImages.h"
#include "components/UToggleCaptions.h"
#include "components/UToolBarSpacing.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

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
    // Callers get a reference, so an empty list that lives as long as the program stands in while
    // there is no data module.
    static const std::vector<QImage> none;
    return Data ? Data->ImageList1 : none;
}

} // namespace

TMainToolbar::TMainToolbar(TMainContext& AContext) : FContext(AContext)
{
    // The form is the parent and deletes the toolbar, so this class only keeps the pointer. The
    // object name is what QMainWindow goes by when it saves and restores toolbar positions.
    FToolBar = new TToolBar(QStringLiteral("Main"), &FContext.Form);
    FToolBar->setObjectName(QStringLiteral("MainToolBar"));
    FContext.Form.addToolBar(FToolBar);
}

QToolBar* TMainToolbar::ToolBar() const
{
    return FToolBar;
}

// Appends the painted glyphs to the data module's images and notes each one's index on its
// command. No icon is set here: UpdateToolbarImages does that from the noted index, and must run
// after this so that its scaled copies include the new glyphs.
void TMainToolbar::AddCommandGlyphs()
{
    if (!Data)
        return;
    std::vector<QImage>& images = Data->ImageList1;
    // Returns the index of the image just added: with 40 images in the list, the new one becomes
    // number 40. Indexes stay valid only as long as nothing is removed or inserted before them.
    auto add = [&images](const QImage& AGlyph) {
        images.push_back(MaskFuchsia(AGlyph));
        return int(images.size()) - 1;
    };
    for (const TCommandGlyph& glyph : CommandGlyphs())
    {
        // The surface glyphs come between the aviation data's and the map's.
        if (qstrcmp(glyph.Command, "CmdShowMap") == 0)
            for (int choice = 0; choice < SurfaceChoiceCount; ++choice)
                FSurfaceGlyph[std::size_t(choice)] = add(::SurfaceGlyph(choice));
        // The glyph is added even when its command does not exist, so the images' order does not
        // depend on which commands there are.
        const int index = add(glyph.Paint());
        if (QAction* action = FContext.Command(QString::fromLatin1(glyph.Command)))
            action->setProperty(ImageIndexProperty, index);
    }
    FAnimateGlyph[0] = add(MapAnimateGlyph());
    FAnimateGlyph[1] = add(MapAnimatingGlyph());
    // Glyph 0 is the resting picture and glyph 1 the running one; the command may be checked
    // already, so its present state decides.
    if (QAction* animate = FContext.Command(QStringLiteral("CmdMapAnimate")))
        animate->setProperty(ImageIndexProperty, FAnimateGlyph[animate->isChecked() ? 1 : 0]);
}

void TMainToolbar::AddTrailingButtons()
{
    const std::pair<const char*, const char*> buttons[] = {{"CmdConnectToFSX", "ToolButtonConnect"},
                                                           {"CmdMapAnimate", "ToolButtonPlay"}};
    for (const auto& [command, name] : buttons)
    {
        QAction* action = FContext.Command(QString::fromLatin1(command));
        // Tested before the separator is added, so a missing command leaves no stray line at the
        // toolbar's end.
        if (!action)
            continue;
        FToolBar->addSeparator();
        FToolBar->addAction(action);
        // The toolbar makes the button while the action is added, so it can be found and named
        // only now.
        if (QWidget* button = FToolBar->widgetForAction(action))
            button->setObjectName(QString::fromLatin1(name));
    }
}

QWidget* TMainToolbar::PlayButton() const
{
    QAction* animate = FContext.Command(QStringLiteral("CmdMapAnimate"));
    // Null when the command is missing or has no button on the toolbar yet; callers must allow for
    // both.
    return animate ? FToolBar->widgetForAction(animate) : nullptr;
}

void TMainToolbar::BuildToolBar(std::function<void(QMenu*)> ALayersPopup)
{
    // The runs of buttons between separators: a layer's button joins the run
    // of its group's master command (Show Map, Show Aviation Data, Show Plan
    // and Track) or, without one, the run of the Layers button.
    const std::vector<std::vector<const char*>> runs = {
        {"CmdZoomIn", "CmdZoomOut", "CmdZoom1x"},
        {"CmdModeNormal", "CmdModeMeasure", "CmdModeCircle"},
        {"", "CmdMapNightShading", "CmdMapNightTerminator", "CmdMapFreeRotation", "CmdViewOSMTiles"},
        {"CmdShowMap"},
        {"CmdShowNavData"},
        {"CmdShowPlanTrack"},
        {"CmdShowBookmarks", "CmdViewLayers"},
        {"CmdShowNetworkData"},
    };
    // Separators go before each run but the first, so the eight runs are parted by seven.
    bool first = true;
    for (const std::vector<const char*>& run : runs)
    {
        if (!first)
            FToolBar->addSeparator();
        first = false;
        for (const char* name : run)
        {
            // The empty name is the surface button.
            if (!*name)
            {
                // The surface menu must exist before the toolbar is built; without it the button
                // is left out.
                if (!FSurfaceMenu)
                    continue;
                QAction* surface = FSurfaceMenu->menuAction();
                FToolBar->addAction(surface);
                if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(surface)))
                {
                    button->setObjectName(QStringLiteral("ToolButtonSurface"));
                    // The surface button has no command of its own: a click anywhere on it opens
                    // the menu.
                    button->setPopupMode(QToolButton::InstantPopup);
                }
                continue;
            }
            QAction* action = FContext.Command(QString::fromLatin1(name));
            if (!action)
                continue;
            FToolBar->addAction(action);
            if (qstrcmp(name, "CmdViewLayers") == 0 && ALayersPopup)
            {
                FLayersMenu = new QMenu(FToolBar);
                FLayersMenu->setObjectName(QStringLiteral("PopupLayers"));
                // The menu is emptied and filled again each time it is about to show, so its
                // entries match the layers of that moment. The lambda keeps its own copy of
                // ALayersPopup, which is needed long after this method has returned.
                QObject::connect(FLayersMenu, &QMenu::aboutToShow, FToolBar, [this, ALayersPopup] {
                    FLayersMenu->clear();
                    ALayersPopup(FLayersMenu);
                });
                if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action)))
                {
                    button->setMenu(FLayersMenu);
                    // The button keeps its command on the main part, and only the arrow beside it
                    // opens the menu.
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                }
            }
        }
    }
}

// Shows the chosen surface on its button. The glyph indexes come from AddCommandGlyphs, which has
// to run first. A choice already shown returns early, so a new hint for the same choice is not
// taken over.
void TMainToolbar::ShowSurfaceChoice(int AChoice, const QString& AHint)
{
    if (!FSurfaceMenu || AChoice == FSurfaceShown)
        return;
    FSurfaceShown = AChoice;
    QAction* surface = FSurfaceMenu->menuAction();
    surface->setToolTip(AHint);
    if (QWidget* button = FToolBar->widgetForAction(surface))
        button->setToolTip(AHint);
    // The index is kept within the five glyphs: a choice of 7 shows glyph 4, and -1 shows glyph 0.
    const int index = FSurfaceGlyph[std::size_t(std::clamp(AChoice, 0, 4))];
    // The index is noted on the action as well, so that UpdateToolbarImages can set the picture
    // again at another pixel density.
    surface->setProperty(ImageIndexProperty, index);
    SetActionImage(surface, index);
}

void TMainToolbar::SetActionImage(QAction* AAction, int AIndex) const
{
    const std::vector<QImage>& images = CommandImages();
    // An index outside the list leaves the action's present icon as it is.
    if (AAction && AIndex >= 0 && AIndex < int(images.size()))
        AAction->setIcon(QIcon(QPixmap::fromImage(images[std::size_t(AIndex)])));
}

// Defined here and not in the class, because deleting FToggleCaptions needs the full type that
// this file includes.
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
        // Sets the caption for the present state once; after that the toggled signal keeps it up
        // to date.
        FToggleCaptions->Update(action);
        QObject::connect(action, &QAction::toggled, &form, [this, action] {
            if (FToggleCaptions)
                FToggleCaptions->Update(action);
        });
    }
}

const std::vector<QImage>& TMainToolbar::CommandImages() const
{
    // No scaled copies means the original images fit the screen as they are. Both lists have the
    // same order, so an index holds for either.
    return FScaledImages.empty() ? DataModuleImages() : FScaledImages;
}

void TMainToolbar::UpdateToolbarImages()
{
    // Qt sizes widgets in logical pixels already: only the images need the
    // screen's device pixels.
    const std::vector<QImage>& source = DataModuleImages();
    // The first image stands for the size of all; without images 16 is taken.
    const int logical = source.empty() ? 16 : source.front().width();
    const qreal ratio = FContext.Form.devicePixelRatioF();
    // With 16-pixel images and a ratio of 1.5 this gives 24: the copies have 24 device pixels and,
    // marked with the ratio, still take up 16 logical ones. At a ratio of 1 nothing is scaled.
    const int device = qRound(logical * ratio);
    // Cleared in any case, so that after a move back to a screen of ratio 1 the originals are used
    // again and not the enlarged copies.
    FScaledImages.clear();
    if (logical < device && !source.empty())
    {
        ScaleImageList(source, FScaledImages, device);
        for (QImage& image : FScaledImages)
            image.setDevicePixelRatio(ratio);
    }
    FToolBar->setIconSize(QSize(logical, logical));
    for (QAction* action : FContext.Form.findChildren<QAction*>())
    {
        bool ok = false;
        // An action without the property gives an invalid value, for which ok is false, so actions
        // with no image of their own keep what they have.
        const int index = action->property(ImageIndexProperty).toInt(&ok);
        if (ok)
            SetActionImage(action, index);
    }
}

void TMainToolbar::MonitorDpiChanged()
{
    UpdateToolbarImages();
}
