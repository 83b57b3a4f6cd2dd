// The main window's options, tools manager, alerts and record windows.
#include "MainWindowTest.h"

#include "app/UMainAlerts.h"

#include "components/UVoice.h"
#include "dialogs/FOptions.h"
#include "dialogs/FShowAlert.h"
#include "dialogs/FToolsManager.h"
#include "dialogs/FVORProperties.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTimer>

namespace {

// Runs AInspect on the modal window that opens next, then closes it with
// Cancel (reject).
void OnNextModal(const std::function<void(QWidget*)>& AInspect)
{
    // The shared pointer lets the lambda schedule itself again after OnNextModal has returned.
    // Call OnNextModal before the action that opens the window: a modal window holds its caller,
    // and the timer then fires inside the window's own event loop.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, AInspect] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            AInspect(modal);
            // AInspect may already have closed the window, hence the visibility test. A modal
            // window that is not a QDialog is inspected but left open.
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
            // No new timer is set here, so one call serves one window.
            return;
        }
        QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(20, *poll);
}

} // namespace

TEST_F(MainWindowTest, ToolsOptionsAndManageToolsOpenTheirWindows)
{
    // The configuration name has to be the one passed to Start. With LoadNavData off, the enabled
    // checks below show that these commands do not depend on a loaded database.
    WriteConfig(QStringLiteral("dialogs"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("dialogs"));
    QAction* options = Form->Command(QStringLiteral("CmdOptions"));
    QAction* manager = Form->Command(QStringLiteral("CmdToolsManager"));
    ASSERT_TRUE(options && manager);
    EXPECT_TRUE(options->isEnabled());
    EXPECT_TRUE(manager->isEnabled());
    for (QAction* item : Form->Options().ToolsMenu()->actions())
        EXPECT_TRUE(item->isSeparator() || item->isEnabled()) << item->text().toStdString();

    bool sawOptions = false;
    // Capturing the local by reference works because trigger() comes back only once the window has
    // been rejected, so the flag is set before it is read.
    OnNextModal([&sawOptions](QWidget* AWindow) { sawOptions = dynamic_cast<TFormOptions*>(AWindow) != nullptr; });
    options->trigger();
    EXPECT_TRUE(sawOptions);

    // Cancel in the manager leaves the configuration as it was; the
    // "Tools" element is made when missing.
    bool sawManager = false;
    // The inspection adds a "Tool" element to the window's own list just before the reject, to
    // give Cancel something to discard.
    OnNextModal([&sawManager](QWidget* AWindow) {
        auto* window = dynamic_cast<TFormToolsManager*>(AWindow);
        sawManager = window != nullptr;
        if (window)
            window->Tools()->GetNodeList()->AddNew(QStringLiteral("Tool"), ntElement)->SetAttr(u"Caption", QStringLiteral("Gone"));
    });
    manager->trigger();
    EXPECT_TRUE(sawManager);
    const INodePtr tools = Config->Root()->FindChild(u"Tools");
    ASSERT_TRUE(tools);
    // Zero children means the "Gone" tool never reached the configuration.
    EXPECT_EQ(tools->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(Form->Options().ToolsMenu()->actions().size(), 4) << "Options, Manage Tools, Convert Coordinates and the separator";
    EXPECT_FALSE(Boxes.join(u'\n').contains(QStringLiteral("is not implemented yet")));
}

TEST_F(MainWindowTest, ATriggeredAlertPopsUpOnceAndSpeaksItsMessage)
{
    WriteConfig(QStringLiteral("alerts"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("alerts"));
    const QString wave = testsupport::TempFolder() + QStringLiteral("/main-alert.wav");
    SetVoiceOutputFile(wave);
    // The alert has to be in DB_Alerts, as the last step of the test shows with one that is not.
    const INodePtr alert = NavData->DB_Alerts->GetNodeList()->AddNew(QStringLiteral("Alert"), ntElement);
    alert->SetAttr(u"Type", QStringLiteral("1"));
    alert->SetAttr(u"Enabled", QStringLiteral("-1"));
    alert->SetAttr(u"Message", QStringLiteral("Top of descent"));
    bool popped = false;
    // This runs inside the outer SendMessage, while the pop-up is still open, so the raise in it
    // is a nested one.
    OnNextModal([&popped, alert, this](QWidget* AWindow) {
        auto* popup = dynamic_cast<TFormAlert*>(AWindow);
        popped = popup && popup->Alert() == alert;
        // A second raise while the pop-up is open is dropped.
        SendMessage(Form.get(), UM_TRIGGERALERT, 1, LPARAM(alert.get()));
        EXPECT_EQ(TFormAlert::Instance(), popup);
    });
    SendMessage(Form.get(), UM_TRIGGERALERT, 1, LPARAM(alert.get()));
    EXPECT_TRUE(popped);
    // Raising the alert turns it off: Enabled goes from "-1" to "0".
    EXPECT_EQ(alert->GetAttr(u"Enabled"), QStringLiteral("0"));
    // Speech goes on after the pop-up has closed, so the file is complete only once the voices are
    // idle.
    ASSERT_TRUE(WaitForVoicesIdle(60000));
    QFile file(wave);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain WAV header takes 44 bytes, so a larger file holds sound data too.
    EXPECT_GT(file.size(), 44);
    SetVoiceOutputFile(QString());
    // An element that is not in the alert list is never shown.
    const INodePtr stranger = NewNode(QStringLiteral("Alert"), ntElement);
    // OnNextModal is not armed for this message, so nothing would close a pop-up if one came.
    SendMessage(Form.get(), UM_TRIGGERALERT, 0, LPARAM(stranger.get()));
    EXPECT_EQ(TFormAlert::Instance(), nullptr);
}

TEST_F(MainWindowTest, SpeakNowSpeaksEachPhraseWithoutWaitingAndAsksAgain)
{
    WriteConfig(QString(), NoDatabaseNorShippedLayerFiles);
    Start();
    const QString wave = testsupport::TempFolder() + QStringLiteral("/speak-now.wav");
    SetVoiceOutputFile(wave);
    struct TCase
    {
        const char* Name;
        // The box's answers in turn; nullptr is Cancel.
        std::vector<const char*> Answers;
        // Counts the call that ends the loop as well: one phrase followed by an empty answer makes
        // 2.
        int Asked;
        bool Spoken;
    };
    // "never asked" stands behind an answer that must end the loop. If the command asked once
    // more, the count would be 2 instead of 1.
    const TCase cases[] = {
        {"cancelled at once", {nullptr, "never asked"}, 1, false},
        {"empty answer", {"", "never asked"}, 1, false},
        {"a phrase, then empty", {"Gear down and locked. Three green. Cleared to land on runway three four right.", ""}, 2, true},
        {"two phrases, then cancelled", {"Flaps fifteen.", "Flaps thirty.", nullptr}, 3, true},
    };
    TMainAlerts& alerts = Form->Alerts();
    QAction* command = Form->Command(QStringLiteral("CmdSpeakNow"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Speak Now..."));
    for (const TCase& c : cases)
    {
        // The previous case may still be writing its speech; removing the file before that ends
        // would mix the two cases.
        ASSERT_TRUE(WaitForVoicesIdle(60000));
        QFile::remove(wave);
        std::size_t asked = 0;
        alerts.SpeakTextInput = [&](QWidget*, QString& AText) {
            EXPECT_TRUE(AText.isEmpty()) << c.Name << ": the box starts empty";
            // Past the end of the list the answer is Cancel, so a command that asks too often
            // still stops and shows up in the count.
            const char* answer = asked < c.Answers.size() ? c.Answers[asked] : nullptr;
            ++asked;
            AText = QString::fromUtf8(answer ? answer : "");
            // Cancel returns false, while an empty answer returns true with an empty text; the
            // command has to stop on both.
            return answer != nullptr;
        };
        command->trigger();
        EXPECT_EQ(int(asked), c.Asked) << c.Name;
        // Back from the command while the speech thread still works.
        EXPECT_EQ(alerts.Voice() && alerts.Voice()->Speaking(), c.Spoken) << c.Name;
        ASSERT_TRUE(WaitForVoicesIdle(60000));
        QFile file(wave);
        EXPECT_EQ(file.exists(), c.Spoken) << c.Name;
        if (c.Spoken)
        {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The division is done in integers, so the file must be larger than 44 + 11025 = 11069
            // bytes.
            EXPECT_GT(file.size(), 44 + 22050 / 2) << c.Name << ": half a second of speech at least";
        }
    }
    SetVoiceOutputFile(QString());
    Close();
}

TEST_F(MainWindowTest, ARecordsPropertiesOpenOneWindowPerRecord)
{
    WriteConfig(QStringLiteral("records"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    });
    Start(QStringLiteral("records"));
    // The message carries only the raw pointer, so this reference keeps the record alive for the
    // whole test.
    const INodePtr vor = NewNode(QStringLiteral("VOR"), ntElement);
    vor->SetAttr(u"ID", QStringLiteral("OKC"));
    vor->SetAttr(u"Lat", QStringLiteral("35.3"));
    vor->SetAttr(u"Lon", QStringLiteral("-97.6"));
    EXPECT_EQ(SendMessage(Form.get(), UM_PROPERTIES, WPARAM(vor.get()), 0), 0);
    // The windows are kept by record pointer. QPointer turns null when the window is deleted,
    // which the check after OK relies on.
    QPointer<QWidget> window = Form->Records().FPropertyWindows.value(vor.get());
    ASSERT_TRUE(window);
    auto* vorWindow = dynamic_cast<TFormVORProps*>(window.data());
    ASSERT_TRUE(vorWindow);
    EXPECT_EQ(vorWindow->VOR(), vor);
    EXPECT_TRUE(vorWindow->isVisible());
    // The same record again: the map must still hold one window.
    SendMessage(Form.get(), UM_PROPERTIES, WPARAM(vor.get()), 0);
    EXPECT_EQ(Form->Records().FPropertyWindows.size(), 1);
    // OK saves and closes the modeless window.
    vorWindow->EdICAO->setText(QStringLiteral("OKX"));
    vorWindow->Button1->click();
    // Deferred deletes wait for the event loop, which this test does not enter again, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The edit was written to the record itself, "OKC" to "OKX", and outlives the window.
    EXPECT_EQ(vor->GetAttr(u"ID"), QStringLiteral("OKX"));
    EXPECT_FALSE(Boxes.join(u'\n').contains(QStringLiteral("is not implemented yet")));
}
