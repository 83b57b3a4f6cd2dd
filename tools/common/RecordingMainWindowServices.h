#pragma once
// A stand-in of the main window's services for the windows of the dialogs
// library, used where there is no main window: the dialogs' tests and
// dialogs-demo. It records every call, every message box and every message
// that a window posts or sends to MainWindow(), and answers with what the
// test (or the demo's fixture) put in: the buttons of the message boxes in
// order (Ok when none are left) and the results of sent messages by number.
//
//   auto services = TRecordingMainWindowServices::Install();
//   services->BoxAnswers = {QMessageBox::Yes};
//   ... the window runs ...
//   EXPECT_EQ(services->Calls, QStringList{"ShowFlightProgress"});
//
// Main thread only. Header-only, so that a tool and a test can share it
// without a library of their own.
#include "dialogs/UMainWindowServices.h"
#include "platform/UMessages.h"

#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

class TRecordingMainWindowServices : public IMainWindowServices
{
public:
    // One message that reached MainWindow().
    struct TMessage
    {
        unsigned Msg = 0;
        WPARAM WParam = 0;
        LPARAM LParam = 0;
    };
    // One message box that a window asked for.
    struct TBox
    {
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QString Caption;
        QString Text;
        QMessageBox::StandardButtons Buttons;
    };

    TRecordingMainWindowServices() : FReceiver(std::make_unique<TReceiver>(*this)) {}

    // Makes a stand-in and installs it as the main window's services; the
    // services are removed again when the last reference goes.
    static std::shared_ptr<TRecordingMainWindowServices> Install()
    {
        auto services = std::shared_ptr<TRecordingMainWindowServices>(new TRecordingMainWindowServices(),
                                                                      [](TRecordingMainWindowServices* AServices) {
                                                                          if (MainWindowServices() == AServices)
                                                                              SetMainWindowServices(nullptr);
                                                                          delete AServices;
                                                                      });
        // The registry keeps a non-owning view: the caller's reference decides
        // the stand-in's life.
        SetMainWindowServices(std::shared_ptr<IMainWindowServices>(services, services.get()));
        return services;
    }

    void BookmarkCenterMap(double ALat, double ALon) override { Record(u"BookmarkCenterMap", ALat, ALon); }
    void NewBookmarkAt(double ALat, double ALon, QWidget*) override { Record(u"NewBookmarkAt", ALat, ALon); }
    void NewBookmarkDialog(QWidget*) override { Calls << QStringLiteral("NewBookmarkDialog"); }
    void EditBookmark(int AIndex) override { Calls << QStringLiteral("EditBookmark %1").arg(AIndex); }
    void LayerListCenterMap(double ALat, double ALon) override { Record(u"LayerListCenterMap", ALat, ALon); }
    void MapFeaturePropertiesOf(const QString& AKey, int AFeature) override
    {
        Calls << QStringLiteral("MapFeaturePropertiesOf %1 %2").arg(AKey).arg(AFeature);
    }
    void LayerFillsChanged(const QString& AKey, bool AAdded) override
    {
        Calls << QStringLiteral("LayerFillsChanged %1 %2").arg(AKey).arg(AAdded ? 1 : 0);
    }
    void FillItemClick() override { Calls << QStringLiteral("FillItemClick"); }
    void EditAirportProperties(const INodePtr& AAirport, QWidget*, const INodePtr&) override
    {
        Calls << QStringLiteral("EditAirportProperties %1").arg(AAirport ? AAirport->GetAttr(QStringLiteral("ID")) : QString());
    }
    void ShowAirportCharts(const INodePtr& AAirport, const INodePtr&) override
    {
        Calls << QStringLiteral("ShowAirportCharts %1").arg(AAirport ? AAirport->GetAttr(QStringLiteral("ID")) : QString());
    }
    void ShowFlightProgress() override { Calls << QStringLiteral("ShowFlightProgress"); }
    void ShowPlanEditor() override { Calls << QStringLiteral("ShowPlanEditor"); }
    void PrintFlightPlan(const INodePtr& APlan, QWidget*) override
    {
        Calls << QStringLiteral("PrintFlightPlan %1").arg(APlan ? APlan->GetNodeList()->GetCount() : -1);
    }
    void CmdMapDataExecute() override { Calls << QStringLiteral("CmdMapDataExecute"); }
    void CmdViewBookmarksExecute() override { Calls << QStringLiteral("CmdViewBookmarksExecute"); }
    void BuildToolsMenu() override { Calls << QStringLiteral("BuildToolsMenu"); }

    QObject* MainWindow() override { return FReceiver.get(); }

    QMessageBox::StandardButton MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                           const QString& AText, QMessageBox::StandardButtons AButtons) override
    {
        Boxes.push_back({AIcon, ACaption, AText, AButtons});
        if (ShowBoxes)
            return ShowMessageBox(AParent, AIcon, ACaption, AText, AButtons);
        if (BoxAnswers.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = BoxAnswers.front();
        BoxAnswers.pop_front();
        return answer;
    }

    // The messages of one number, in order of arrival.
    std::vector<TMessage> MessagesOf(unsigned AMsg) const
    {
        std::vector<TMessage> result;
        for (const TMessage& m : Messages)
            if (m.Msg == AMsg)
                result.push_back(m);
        return result;
    }

    QStringList Calls;
    std::vector<TMessage> Messages;
    std::vector<TBox> Boxes;
    std::deque<QMessageBox::StandardButton> BoxAnswers;
    // The boxes are shown on the screen, as the program shows them, and the
    // user answers them (the demo run by hand).
    bool ShowBoxes = false;
    QHash<unsigned, LRESULT> SendResults;

private:
    class TReceiver : public TMessageReceiver<QObject>
    {
    public:
        explicit TReceiver(TRecordingMainWindowServices& AOwner) : FOwner(AOwner) {}
        LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override
        {
            FOwner.Messages.push_back({Msg, wParam, lParam});
            return FOwner.SendResults.value(Msg, 0);
        }

    private:
        TRecordingMainWindowServices& FOwner;
    };

    void Record(QStringView AName, double ALat, double ALon)
    {
        Calls << AName.toString() + QStringLiteral(" %1 %2").arg(ALat).arg(ALon);
    }

    std::unique_ptr<TReceiver> FReceiver;
};
