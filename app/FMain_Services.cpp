// What the secondary windows ask of the main window, installed for them as
// IMainWindowServices while the main window exists.
#include "FMain.h"


#include "dialogs/FProgress.h"
#include "dialogs/UMainWindowServices.h"

namespace {

// The main window's services, forwarded to its concerns; calls made after the
// window went do nothing. The windows still to come are stand-ins here.
class TMainWindowServices : public IMainWindowServices
{
public:
    explicit TMainWindowServices(TFormMain* AForm) : FForm(AForm) {}

    void BookmarkCenterMap(double ALat, double ALon) override
    {
        if (FForm)
            FForm->MapCommands().BookmarkCenterMap(ALat, ALon);
    }
    void NewBookmarkAt(double ALat, double ALon, QWidget* AOwner) override
    {
        if (FForm)
            FForm->MapCommands().NewBookmarkAt(ALat, ALon, AOwner);
    }
    void NewBookmarkDialog(QWidget* AOwner) override
    {
        if (FForm)
            FForm->MapCommands().NewBookmarkDialog(AOwner);
    }
    void EditBookmark(int AIndex) override
    {
        if (FForm)
            FForm->MapCommands().EditBookmark(AIndex);
    }
    void LayerListCenterMap(double ALat, double ALon) override
    {
        if (FForm)
            FForm->Layers().LayerListCenterMap(ALat, ALon);
    }
    void MapFeaturePropertiesOf(const QString& AKey, int AFeature) override
    {
        if (FForm)
            FForm->Layers().MapFeaturePropertiesOf(AKey, AFeature);
    }
    void LayerFillsChanged(const QString& AKey, bool AAdded) override
    {
        if (FForm)
            FForm->Layers().LayerFillsChanged(AKey, AAdded);
    }
    void FillItemClick() override
    {
        if (FForm)
            FForm->Layers().FillItemClick();
    }
    void EditAirportProperties(const INodePtr& AAirport, QWidget* AParentForm, const INodePtr& ARunwayEnd) override
    {
        if (FForm)
            FForm->Records().EditAirportProperties(AAirport, AParentForm, ARunwayEnd);
    }
    void ShowAirportCharts(const INodePtr& AAirport, const INodePtr& ARunwayEnd) override
    {
        if (FForm)
            FForm->Records().ShowAirportCharts(AAirport, ARunwayEnd);
    }
    void ShowFlightProgress() override
    {
        if (FForm)
            TFormProgress::ShowFlightProgress(FForm);
    }
    void ShowPlanEditor() override
    {
        if (FForm)
            FForm->Plans().ShowPlanEditor();
    }
    void PrintFlightPlan(const INodePtr& APlan, QWidget* AOwner) override
    {
        if (FForm)
            FForm->Plans().PrintFlightPlan(APlan, AOwner);
    }
    QObject* MainWindow() override { return FForm.data(); }
    void CmdMapDataExecute() override
    {
        if (FForm)
            FForm->Layers().CmdMapDataExecute();
    }
    void CmdViewBookmarksExecute() override
    {
        if (FForm)
            FForm->MapCommands().CmdViewBookmarksExecute();
    }
    void BuildToolsMenu() override
    {
        if (FForm)
            FForm->Options().BuildToolsMenu();
    }
    QMessageBox::StandardButton MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                           const QString& AText, QMessageBox::StandardButtons AButtons) override
    {
        // Through the main window's boxes, which a test answers.
        return TFormMain::MessageBox(AParent, AIcon, ACaption, AText, AButtons);
    }

private:
    QPointer<TFormMain> FForm;
};

} // namespace

void TFormMain::InstallMainWindowServices()
{
    SetMainWindowServices(std::make_shared<TMainWindowServices>(this));
}
