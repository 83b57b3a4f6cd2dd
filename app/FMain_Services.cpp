// What the secondary windows ask of the main window, installed for them as
// IMainWindowServices while the main window exists.
#include "FMain.h"

#include "UStandIns.h"

#include "dialogs/UMainWindowServices.h"

namespace {

// The main window's services; calls made after the window went do nothing.
class TMainWindowServices : public IMainWindowServices
{
public:
    explicit TMainWindowServices(TFormMain* AForm) : FForm(AForm) {}

    void BookmarkCenterMap(double ALat, double ALon) override
    {
        if (FForm)
            FForm->BookmarkCenterMap(ALat, ALon);
    }
    void NewBookmarkAt(double ALat, double ALon, QWidget* AOwner) override
    {
        if (FForm)
            FForm->NewBookmarkAt(ALat, ALon, AOwner);
    }
    void NewBookmarkDialog(QWidget* AOwner) override
    {
        if (FForm)
            FForm->NewBookmarkDialog(AOwner);
    }
    void EditBookmark(int AIndex) override
    {
        if (FForm)
            FForm->EditBookmark(AIndex);
    }
    void LayerListCenterMap(double ALat, double ALon) override
    {
        if (FForm)
            FForm->LayerListCenterMap(ALat, ALon);
    }
    void MapFeaturePropertiesOf(const QString& AKey, int AFeature) override
    {
        if (FForm)
            FForm->MapFeaturePropertiesOf(AKey, AFeature);
    }
    void LayerFillsChanged(const QString& AKey, bool AAdded) override
    {
        if (FForm)
            FForm->LayerFillsChanged(AKey, AAdded);
    }
    void FillItemClick() override
    {
        if (FForm)
            FForm->FillItemClick();
    }
    void EditAirportProperties(const INodePtr& AAirport, QWidget* AParentForm, const INodePtr& ARunwayEnd) override
    {
        if (FForm)
            FForm->EditAirportProperties(AAirport, AParentForm, ARunwayEnd);
    }
    void ShowAirportCharts(const INodePtr& AAirport, const INodePtr& ARunwayEnd) override
    {
        if (FForm)
            FForm->ShowAirportCharts(AAirport, ARunwayEnd);
    }
    void ShowFlightProgress() override
    {
        if (FForm)
            FForm->ShowFlightProgress();
    }
    void ShowPlanEditor() override
    {
        if (FForm)
            FForm->ShowPlanEditor();
    }
    void CmdMapDataExecute() override
    {
        if (FForm)
            FForm->CmdMapDataExecute();
    }
    void CmdViewBookmarksExecute() override
    {
        if (FForm)
            FForm->CmdViewBookmarksExecute();
    }
    void BuildToolsMenu() override
    {
        if (FForm)
            FForm->BuildToolsMenu();
    }

private:
    QPointer<TFormMain> FForm;
};

} // namespace

void TFormMain::InstallMainWindowServices()
{
    SetMainWindowServices(std::make_shared<TMainWindowServices>(this));
}

// ---------------------------------------------------------------------------
// The windows still to come

void TFormMain::EditAirportProperties(const INodePtr& AAirport, QWidget*, const INodePtr&)
{
    if (AAirport)
        StandInWindow(QStringLiteral("Airport Properties"));
}

void TFormMain::ShowAirportCharts(const INodePtr& AAirport, const INodePtr&)
{
    if (AAirport)
        StandInWindow(QStringLiteral("Airport Charts"));
}

void TFormMain::ShowFlightProgress()
{
    StandInWindow(QStringLiteral("Flight Progress"));
}

void TFormMain::ShowPlanEditor()
{
    StandInWindow(QStringLiteral("Flight Plan"));
}
