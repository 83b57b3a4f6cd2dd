// The alert editor, the alert list and the alert pop-up with its speech.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "components/UVoice.h"
#include "components/VGrids.h"
#include "dialogs/FAlertList.h"
#include "dialogs/FAlertProperties.h"
#include "dialogs/FShowAlert.h"
#include "navdb/UNavData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Puts each time on the same fixed day, so tests can spell out expected dates in full. A TDateTime
// counts days, so adding 1 to a result gives the same clock time on the next day.
TDateTime At(int AHour, int AMinute)
{
    TDateTime value = 0;
    TryEncodeDateTime(2026, 3, 14, AHour, AMinute, 0, 0, value);
    return value;
}

// Attributes that are not listed stay absent rather than empty. Tests rely on that to reach the
// defaults, as with an alert that has no Type or no Speak.
INodePtr NewAlert(std::initializer_list<std::pair<const char*, const char*>> AAttributes)
{
    INodePtr alert = NewNode(QStringLiteral("Alert"), ntElement);
    for (const auto& [name, value] : AAttributes)
        alert->SetAttr(QLatin1String(name), QString::fromUtf8(value));
    return alert;
}

// The navigation database with alerts, for the list.
struct TAlertData
{
    // The alert list reads its rows through the global NavData, so the fixture points that at its
    // own database and remembers the previous one. It must exist before the list is queried or
    // shown.
    TAlertData()
    {
        FOld = NavData;
        NavData = &FData;
    }
    // The destructor body runs before FData is destroyed, so the global never points at a dead
    // database. Nested fixtures must end in reverse order for the right pointer to come back.
    ~TAlertData() { NavData = FOld; }
    INodeCollectionPtr Alerts() { return FData.DB_Alerts->GetNodeList(); }

private:
    TNavData FData;
    TNavData* FOld = nullptr;
};

} // namespace

TEST(AlertEditor, NewAlertShowsTheDefaultsAndRefusesEmptyMinutes)
{
    TFormAlertProperties editor;
    const INodePtr alert = NewAlert({});
    editor.SetNode(alert);
    EXPECT_TRUE(editor.ChkEnabled->isChecked());
    EXPECT_TRUE(editor.ChkSpeak->isChecked());
    EXPECT_EQ(editor.EdMessage->text(), QString());
    EXPECT_EQ(editor.LstAlertType->currentText(), QStringLiteral("Minute Timer"));
    EXPECT_EQ(editor.EdAltitude->text(), QStringLiteral("18000"));
    EXPECT_EQ(editor.LstMslAgl->currentText(), QStringLiteral("MSL"));
    EXPECT_EQ(editor.LstUpDown->currentText(), QStringLiteral("Always"));
    EXPECT_FALSE(editor.BtnTestVoice->isEnabled());
    // The blank minutes cause the refusal, not the blank message: the clock test below validates
    // with no message set.
    EXPECT_FALSE(editor.Validate());
    // The voice button depends on both the message text and the Speak box, and follows each change
    // at once without a call to Validate.
    editor.EdMessage->setText(QStringLiteral("  Check fuel  "));
    EXPECT_TRUE(editor.BtnTestVoice->isEnabled());
    editor.ChkSpeak->setChecked(false);
    EXPECT_FALSE(editor.BtnTestVoice->isEnabled());
}

TEST(AlertEditor, ClockTimesAreReadAsTheNextOccurrence)
{
    struct TCase
    {
        const char* Typed;
        int NowHour, NowMinute;
        bool Accepted;
        int DayOffset;
        int Hour, Minute;
    };
    // A time that has been reached counts as passed. At 20:29 the entry 20:30 means today, but at
    // 20:30 exactly it means tomorrow, and so does 2030 typed at 21:00. A full date is refused
    // although it can be read as a time. In refused rows the last three numbers are fillers that
    // are not checked.
    const TCase cases[] = {
        {"2030", 21, 0, true, 1, 20, 30},  {"20:30", 20, 29, true, 0, 20, 30},
        {"20:30", 20, 30, true, 1, 20, 30}, {"00:00", 12, 0, true, 1, 0, 0},
        {"2026-03-14 20:30", 12, 0, false, 0, 0, 0}, {"late", 12, 0, false, 0, 0, 0},
        {"25:00", 12, 0, false, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        TFormAlertProperties editor;
        editor.SetNode(NewAlert({{"Type", "1"}}));
        // The clock is replaced before Validate, which compares the typed time with it. Capturing
        // by reference is sound because the editor is destroyed before the loop moves to the next
        // case.
        editor.Now = [&c] { return At(c.NowHour, c.NowMinute); };
        editor.EdClockTime->setText(QString::fromLatin1(c.Typed));
        ASSERT_EQ(editor.Validate(), c.Accepted) << c.Typed;
        if (c.Accepted) {
            // Validate leaves the resolved moment in FTime, date included. For 2030 typed at 21:00
            // this is 20:30 on the fixed day plus 1.
            EXPECT_DOUBLE_EQ(editor.FTime, At(c.Hour, c.Minute) + c.DayOffset) << c.Typed;
        }
    }
}

TEST(AlertEditor, DistancesOfZeroAreAcceptedAndNegativesRefused)
{
    TFormAlertProperties editor;
    editor.SetNode(NewAlert({{"Type", "2"}}));
    // The first entry names std::pair so that the element type can be deduced; the bare braces
    // after it then convert to that type. One editor serves all entries, so a refusal must not
    // affect the next check.
    for (const auto& [text, accepted] : {std::pair{"0", true}, {"-1", false}, {"far", false}, {"12", true}}) {
        editor.EdDistToDest->setText(QString::fromLatin1(text));
        EXPECT_EQ(editor.Validate(), accepted) << text;
    }
    editor.LstAlertType->setCurrentIndex(3);
    editor.EdAltitude->setText(QStringLiteral("0"));
    EXPECT_TRUE(editor.Validate());
}

TEST(AlertEditor, SavingAClockAlertKeepsTheOtherTypesAttributesAndShowsHoursAndMinutes)
{
    TFormAlertProperties editor;
    const INodePtr alert = NewAlert({{"Type", "0"}, {"Minutes", "20"}});
    editor.SetNode(alert);
    editor.Now = [] { return At(21, 0); };
    // Changing the type must not drop what belonged to the old one: Minutes is still 20 after the
    // save.
    editor.LstAlertType->setCurrentIndex(1);
    editor.EdClockTime->setText(QStringLiteral("2030"));
    editor.EdMessage->setText(QStringLiteral("  Descend now "));
    ASSERT_TRUE(editor.Validate());
    editor.SaveForm();
    EXPECT_EQ(alert->GetAttr(u"Type"), QStringLiteral("1"));
    EXPECT_EQ(alert->GetAttr(u"Minutes"), QStringLiteral("20"));
    EXPECT_EQ(alert->GetAttr(u"Message"), QStringLiteral("Descend now"));
    // Typed as 2030 at 21:00 on the 14th, the alert is stored with the full date of the 15th,
    // while Start takes the moment returned by Now.
    EXPECT_EQ(alert->GetAttr(u"Clock"), QStringLiteral("2026-03-15 20:30:00"));
    EXPECT_EQ(alert->GetAttr(u"Start"), QStringLiteral("2026-03-14 21:00:00"));
    EXPECT_EQ(alert->GetAttr(u"Enabled"), QStringLiteral("-1"));

    TFormAlertProperties again;
    again.SetNode(alert);
    // Only hours and minutes come back into the field, because Validate refuses text that includes
    // a date.
    EXPECT_EQ(again.EdClockTime->text(), QStringLiteral("20:30"));
    EXPECT_EQ(again.LstAlertType->currentIndex(), 1);
}

TEST(AlertList, CellsFollowTheAlerts)
{
    TAlertData data;
    data.Alerts()->Add(NewAlert({{"Type", "0"}, {"Enabled", "-1"}, {"Speak", "0"}, {"Minutes", "20"},
                                 {"Start", "2026-03-14 08:05:00"}, {"Message", "Stretch"}}));
    data.Alerts()->Add(NewAlert({{"Message", "No type"}}));
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 0), QStringLiteral("Minute"));
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 1), QStringLiteral("+"));
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 2), QString());
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 3), QStringLiteral("08:05 UTC"));
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 4), QStringLiteral("20 min"));
    EXPECT_EQ(TFormAlerts::ListQueryItem(0, 5), QStringLiteral("Stretch"));
    // An absent Type reads as Unknown here, whereas the editor presents the same alert as a Minute
    // Timer.
    EXPECT_EQ(TFormAlerts::ListQueryItem(1, 0), QStringLiteral("Unknown"));
    EXPECT_EQ(TFormAlerts::ListQueryItem(1, 3), QString());
    // Row 2 is past the end of the two alerts and must yield an empty cell instead of failing.
    EXPECT_EQ(TFormAlerts::ListQueryItem(2, 5), QString());
}

TEST(AlertList, AsksTheMainWindowAndTellsItWhenShownAndGone)
{
    TAlertData data;
    for (int i = 0; i < 5; ++i)
        data.Alerts()->Add(NewAlert({{"Message", "x"}}));
    // Installed before the list is created, since showing the list already sends the first
    // notification.
    auto services = TRecordingMainWindowServices::Install();
    QPointer<TFormAlerts> list = TFormAlerts::CreateAndShow(nullptr);
    // A second call hands back the open list and sends no further notification, as the count of
    // one below confirms.
    EXPECT_EQ(TFormAlerts::CreateAndShow(nullptr), list.data());
    EXPECT_EQ(list->List->NumRows(), 5);
    ASSERT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY).size(), 1u);
    EXPECT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY)[0].WParam, FORMID_ALERTS);
    EXPECT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY)[0].LParam, 1);

    list->List->SetItemIndex(3);
    list->CmdAlertPropsExecute();
    ASSERT_EQ(services->MessagesOf(UM_EDITALERT).size(), 1u);
    // The message carries the address of the alert node itself, not its row, so the check is on
    // identity.
    EXPECT_EQ(services->MessagesOf(UM_EDITALERT)[0].WParam, WPARAM(data.Alerts()->GetItem(3).get()));

    // The main window deletes on 1041; the stand-in only records it.
    services->BoxAnswers = {QMessageBox::Yes};
    list->CmdDelAlertExecute();
    ASSERT_EQ(services->MessagesOf(UM_ALERTDELETE).size(), 1u);
    EXPECT_EQ(services->MessagesOf(UM_ALERTDELETE)[0].WParam, 3u);
    // The selection steps from the deleted row 3 to row 2, even though the recorded message leaves
    // all five alerts in place.
    EXPECT_EQ(list->List->ItemIndex(), 2);
    services->BoxAnswers = {QMessageBox::No};
    list->CmdDelAlertExecute();
    EXPECT_EQ(services->MessagesOf(UM_ALERTDELETE).size(), 1u);

    // The reply to UM_ALERTNEW is the row to select. A negative reply leaves the selection at 2,
    // and 4 moves it to the last of the five rows.
    services->SendResults[UM_ALERTNEW] = -1;
    list->CmdNewAlertExecute();
    EXPECT_EQ(list->List->ItemIndex(), 2);
    services->SendResults[UM_ALERTNEW] = 4;
    list->CmdNewAlertExecute();
    EXPECT_EQ(list->List->ItemIndex(), 4);

    list->close();
    // Closing only schedules the deletion. No event loop runs here, so the deferred delete has to
    // be delivered by hand before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(TFormAlerts::Instance(), nullptr);
    ASSERT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY).size(), 2u);
    EXPECT_EQ(services->MessagesOf(UM_SHOWFORMNOTIFY)[1].LParam, 0);
}

TEST(AlertPopup, EscapeDismissesAndOnlyAClockAlertIsDisabled)
{
    const QString wave = testsupport::TempFolder() + QStringLiteral("/popup.wav");
    SetVoiceOutputFile(wave);
    for (const char* type : {"0", "1", "2", "3"}) {
        const INodePtr alert = NewAlert({{"Type", type}, {"Enabled", "-1"}, {"Speak", "0"}, {"Message", "Gear"}});
        // Allocated on the heap because dismissing the pop-up deletes it; the QPointer then shows
        // that it has gone.
        QPointer<TFormAlert> popup = new TFormAlert();
        popup->SetAlert(alert);
        popup->show();
        EXPECT_EQ(TFormAlert::Instance(), popup.data());
        EXPECT_EQ(popup->EdMsg->toPlainText(), QStringLiteral("Gear"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(popup.isNull()) << type;
        // Type 1 goes from -1 to 0 on dismissal, while types 0, 2 and 3 keep their -1.
        EXPECT_EQ(alert->GetAttr(u"Enabled"), QLatin1String(type) == QLatin1String("1") ? "0" : "-1") << type;
    }
    SetVoiceOutputFile(QString());
}

TEST(AlertPopup, SpeaksIntoAWaveFileOnceAtATimeAndNeverBlankOrSilencedAlerts)
{
    const QString wave = testsupport::TempFolder() + QStringLiteral("/alert.wav");
    SetVoiceOutputFile(wave);
    {
        TFormAlert popup;
        // Speak is absent, which counts as on, so the blank message alone must keep this one
        // quiet.
        popup.SetAlert(NewAlert({{"Type", "0"}, {"Message", "  "}}));
        popup.SpeakUp();
        EXPECT_EQ(popup.Utterances(), 0);
        TFormAlert silent;
        silent.SetAlert(NewAlert({{"Type", "0"}, {"Speak", "0"}, {"Message", "Quiet"}}));
        silent.SpeakUp();
        EXPECT_EQ(silent.Utterances(), 0);
    }
    TFormAlert popup;
    // Without a Speak attribute the alert is spoken; a long message is not
    // queued again while it is still being spoken.
    popup.SetAlert(NewAlert({{"Type", "0"}, {"Message", QString(QStringLiteral("Check the fuel, then the gear. ").repeated(40)).toUtf8().constData()}}));
    popup.SpeakUp();
    // Called while the first utterance is still running, so it must add nothing and the count
    // stays at 1.
    popup.SpeakUp();
    EXPECT_EQ(popup.Utterances(), 1);
    // Speech runs on after SpeakUp returns. Without this wait the next call could be ignored as a
    // repeat, and the later wait likewise lets the file be completed before it is read.
    ASSERT_TRUE(WaitForVoicesIdle(60000));
    EXPECT_FALSE(popup.Voice()->Speaking());
    popup.SpeakUp();
    EXPECT_EQ(popup.Utterances(), 2);
    ASSERT_TRUE(WaitForVoicesIdle(60000));
    QFile file(wave);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A plain WAVE header takes 44 bytes, so a larger file holds samples, and the reads at offsets
    // 24 and 40 stay within the data.
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    const quint32 rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 40);
    // Dividing by 2 assumes 16-bit mono samples. At a rate of 22050, for example, 44100 data bytes
    // make exactly one second, which would not be enough to pass.
    EXPECT_GT(double(dataBytes) / 2 / rate, 1.0) << "seconds of speech";
    SetVoiceOutputFile(QString());
}
