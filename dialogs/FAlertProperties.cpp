/*
 * Edits one alert node in a dialog and supplies the conversions between an alert's attribute texts
 * and its times and flags. SetNode stores the node and fills the boxes from it. OK runs Validate
 * and, only if that succeeds, SaveForm, which writes into the same node; until then the node is
 * unchanged. For a clock alert Validate also works out the date and time in FTime, which SaveForm
 * then writes, so the two must run in that order.
 */
#include "FAlertProperties.h"

#include "components/PropGridRows.h"
#include "components/UVoice.h"
#include "foundation/UConfig.h"
#include "foundation/UDateTime.h"
#include "foundation/USysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The form in which times are written to the node and the first one tried when reading. A change
// here would affect how alerts already stored are read.
const char* const DateTimeForm = "yyyy-MM-dd hh:mm:ss";

bool ReadWholeNumber(const QString& AText, int& AValue)
{
    bool ok = false;
    // A failed toInt sets AValue to 0, overwriting the caller's default. Callers that want another
    // value on failure must set it again.
    AValue = AText.trimmed().toInt(&ok);
    return ok;
}

// A number of 0 or more in the user's regional format.
bool ReadDistance(const QString& AText)
{
    double value = -1;
    if (!TryStrToFloatRegional(AText.trimmed(), value))
        return false;
    return value >= 0;
}

// A time of day typed as "hh:mm" or "hh:mm:ss" (or the user's own time form);
// a text with a date is no time of day.
bool ReadTimeOfDay(const QString& AText, TDateTime& AValue)
{
    QTime time;
    // Forms with fixed colons are tried before the regional ones, so "20:30" is read alike
    // whatever the user's settings.
    for (const char* form : {"h:mm:ss", "h:mm", "hh:mm:ss", "hh:mm"}) {
        time = QTime::fromString(AText, QString::fromLatin1(form));
        if (time.isValid())
            break;
    }
    if (!time.isValid())
        time = QLocale::system().toTime(AText, QLocale::ShortFormat);
    if (!time.isValid())
        time = QLocale::system().toTime(AText, QLocale::LongFormat);
    if (!time.isValid())
        return false;
    // A time is the fraction of a day: 20:30 is 73,800,000 ms of 86,400,000, about 0.854.
    AValue = time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

QLabel* Label(const char* AText, QWidget* AParent)
{
    return new QLabel(QString::fromUtf8(AText), AParent);
}

} // namespace

QString AlertDateTimeText(TDateTime AValue)
{
    return QDateTimeFromDateTime(AValue, Qt::UTC).toString(QString::fromLatin1(DateTimeForm));
}

bool ReadAlertDateTime(const QString& AText, TDateTime& AValue)
{
    // The text is UTC: read as the computer's local time, a time in the
    // hour that daylight saving skips would not exist. The zone is named in
    // the text so that the parser never goes through local time.
    const QString text = AText.trimmed() + QStringLiteral(" UTC");
    const QLocale& locale = QLocale::system();
    const QString zone = QStringLiteral(" t");
    // The fixed form comes first because it is what AlertDateTimeText writes. The user's short and
    // long forms are fallbacks for texts in regional form. AValue is set only on success.
    QDateTime value = QDateTime::fromString(text, QString::fromLatin1(DateTimeForm) + zone);
    if (!value.isValid())
        value = locale.toDateTime(text, locale.dateTimeFormat(QLocale::ShortFormat) + zone);
    if (!value.isValid())
        value = locale.toDateTime(text, locale.dateTimeFormat(QLocale::LongFormat) + zone);
    if (!value.isValid())
        return false;
    AValue = DateTimeFromQDateTime(value.toUTC());
    return true;
}

bool AlertBool(const INodePtr& AAlert, const char* AName, bool ADefault)
{
    bool value = ADefault;
    // A null alert, or a text that is no boolean, gives the default, so callers need no check of
    // their own.
    if (!AAlert || !TConfig::TryConfigTextToBool(AAlert->GetAttr(QLatin1String(AName)), value))
        return ADefault;
    return value;
}

QString AlertBoolText(bool AValue)
{
    // True is written as -1 and false as 0; AlertBool reads both back.
    return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

TFormAlertProperties::TFormAlertProperties(QWidget* AOwner) : TFormBaseDialog(AOwner), Now(&UtcNow)
{
    setWindowTitle(QStringLiteral("Alert Properties"));
    setFont(QFont(QStringLiteral("Segoe UI")));
    QFont bold = font();
    bold.setBold(true);

    ChkEnabled = new QCheckBox(QStringLiteral("Enabled"), this);
    ChkEnabled->setChecked(true);
    EdMessage = new QLineEdit(this);
    EdMessage->setFont(bold);
    ChkSpeak = new QCheckBox(QStringLiteral("Speak the alert message"), this);
    ChkSpeak->setChecked(true);
    BtnTestVoice = new QPushButton(QStringLiteral("Test"), this);
    BtnTestVoice->setEnabled(false);
    BtnTestVoice->setFocusPolicy(Qt::NoFocus);
    LstAlertType = new QComboBox(this);

    Pages = new QStackedWidget(this);
    // Adds one page to the stack and takes over the widgets, which were made without a parent.
    // Pages are numbered in the order of the calls.
    auto page = [this](std::initializer_list<QWidget*> AWidgets, bool ANote) {
        auto* widget = new QWidget(Pages);
        auto* column = new QVBoxLayout(widget);
        auto* row = new QHBoxLayout;
        for (QWidget* w : AWidgets) {
            w->setParent(widget);
            row->addWidget(w);
        }
        row->addStretch();
        column->addLayout(row);
        if (ANote) {
            auto* note = Label("NOTE: You must be connected to the simulator for this alert to work", widget);
            note->setWordWrap(true);
            column->addWidget(note);
        }
        column->addStretch();
        Pages->addWidget(widget);
    };
    // The font is captured by reference, which holds only because the helper is used within this
    // constructor.
    auto edit = [&bold](int AWidth) {
        auto* box = new QLineEdit;
        box->setFont(bold);
        box->setFixedWidth(AWidth);
        return box;
    };
    EdMinutes = edit(60);
    EdClockTime = edit(70);
    EdDistToDest = edit(60);
    EdAltitude = edit(70);
    LstMslAgl = new QComboBox;
    LstMslAgl->addItems({QStringLiteral("MSL"), QStringLiteral("AGL")});
    LstUpDown = new QComboBox;
    LstUpDown->addItems({QStringLiteral("Climbing"), QStringLiteral("Descending"), QStringLiteral("Always")});
    // The order of these four pages, of the items in LstAlertType and of the cases in Validate and
    // SaveForm must agree: the index is also the number stored as "Type". Add new kinds at the
    // end, or stored alerts change their meaning.
    page({Label("Alert in", nullptr), EdMinutes, Label("minutes starting now.", nullptr)}, false);
    page({Label("Alert at", nullptr), EdClockTime, Label("(hh:mm:ss, e.g. 20:30) Zulu", nullptr)}, false);
    page({Label("Alert when", nullptr), EdDistToDest, Label("nautical miles from destination", nullptr)}, true);
    page({Label("Alert at the altitude of ", nullptr), EdAltitude, Label("feet", nullptr), LstMslAgl, LstUpDown},
         true);
    LstAlertType->addItems({QStringLiteral("Minute Timer"), QStringLiteral("Clock Time"),
                            QStringLiteral("Distance to Destination"), QStringLiteral("Altitude")});
    LstAlertType->setCurrentIndex(0);
    Pages->setCurrentIndex(0);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetButtonModalResult(ButtonOK, mrOk);
    SetButtonModalResult(ButtonCancel, mrCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(ChkEnabled);
    left->addWidget(Label("Alert message:", this));
    left->addWidget(EdMessage);
    auto* speakRow = new QHBoxLayout;
    speakRow->addWidget(ChkSpeak);
    speakRow->addStretch();
    speakRow->addWidget(BtnTestVoice);
    left->addLayout(speakRow);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(Label("Alert By:", this));
    typeRow->addWidget(LstAlertType, 1);
    left->addLayout(typeRow);
    left->addWidget(Pages);
    auto* right = new QVBoxLayout;
    right->addWidget(ButtonOK);
    right->addWidget(ButtonCancel);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    setFixedSize(520, 250);

    // A combo box without a selection has index -1; the first page is shown then.
    OnChange(LstAlertType, [this] { Pages->setCurrentIndex(std::max(0, LstAlertType->currentIndex())); });
    OnChange(ChkSpeak, [this] { ChkSpeakClick(); });
    OnChange(EdMessage, [this] { ChkSpeakClick(); });
    OnClick(BtnTestVoice, [this] { BtnTestVoiceClick(); });
    OnClick(ButtonOK, [this] {
        if (Validate())
            SaveForm();
        else
            SetModalResult(mrNone);
    });
}

// Destroying Voice needs the complete TVoice, which the include of components/UVoice.h provides
// here.
TFormAlertProperties::~TFormAlertProperties() = default;

void TFormAlertProperties::SetNode(const INodePtr& ANode)
{
    FNode = ANode;
    PopulateForm();
}

void TFormAlertProperties::ChkSpeakClick()
{
    // Testing needs both the check mark and a message that is more than blanks. PopulateForm calls
    // this too, since setting a box to the value it already has need not raise a change.
    BtnTestVoice->setEnabled(ChkSpeak->isChecked() && !EdMessage->text().trimmed().isEmpty());
}

void TFormAlertProperties::BtnTestVoiceClick()
{
    if (EdMessage->text().trimmed().isEmpty())
        return;
    // The voice is made at the first test and kept for later ones, so a dialog that never speaks
    // creates none.
    if (!Voice)
        Voice = std::make_unique<TVoice>();
    Voice->Speak(EdMessage->text());
}

void TFormAlertProperties::PopulateForm()
{
    if (!FNode)
        return;
    // Without a stored value both flags start checked, as suits a new alert.
    ChkEnabled->setChecked(AlertBool(FNode, "Enabled", true));
    EdMessage->setText(FNode->GetAttr(u"Message"));
    ChkSpeak->setChecked(AlertBool(FNode, "Speak", true));
    int type = 0;
    // An unreadable type, or one beyond the list, falls back to 0, the minute timer, so the index
    // below always names an item.
    if (!ReadWholeNumber(FNode->GetAttr(u"Type"), type) || type < 0 || type >= LstAlertType->count())
        type = 0;
    LstAlertType->setCurrentIndex(type);
    EdDistToDest->setText(FNode->GetAttr(u"DistRem"));
    EdMinutes->setText(FNode->GetAttr(u"Minutes"));
    EdAltitude->setText(FNode->GetAttr(u"Alt"));
    if (EdAltitude->text().isEmpty())
        EdAltitude->setText(QStringLiteral("18000"));
    int mslAgl = 0;
    // The result needs no test: on failure the value is 0, which is MSL. Other numbers are
    // clamped, so 5 becomes AGL.
    ReadWholeNumber(FNode->GetAttr(u"MSLorAGL"), mslAgl);
    LstMslAgl->setCurrentIndex(std::clamp(mslAgl, 0, 1));
    int upDown = 3;
    // The failed read has left 0 here, which would be clamped to Climbing; setting 3 again selects
    // Always.
    if (!ReadWholeNumber(FNode->GetAttr(u"UpDown"), upDown))
        upDown = 3;
    // Stored values count from 1 and the list from 0: 1 is Climbing, 2 Descending, 3 Always.
    LstUpDown->setCurrentIndex(std::clamp(upDown - 1, 0, 2));
    Pages->setCurrentIndex(type);
    TDateTime clock = 0;
    // Only hours and minutes are shown. The stored date is dropped, as Validate picks the day
    // anew.
    if (ReadAlertDateTime(FNode->GetAttr(u"Clock"), clock))
        EdClockTime->setText(QDateTimeFromDateTime(clock, Qt::UTC).toString(QStringLiteral("hh:mm")));
    ChkSpeakClick();
}

bool TFormAlertProperties::Validate()
{
    // Returns false besides moving the focus, so a case can both refuse and answer in one
    // expression.
    auto refuse = [](QWidget* ABox) {
        ABox->setFocus();
        return false;
    };
    switch (LstAlertType->currentIndex()) {
    case 0: {
        int minutes = 0;
        if (!ReadWholeNumber(EdMinutes->text(), minutes) || minutes <= 0)
            return refuse(EdMinutes);
        return true;
    }
    case 1: {
        FTime = 0;
        // Read once, so that the day and the time of day come from the same moment even around
        // midnight.
        const TDateTime now = Now();
        // The whole part of a TDateTime is the day, so this is the start of the current UTC day.
        const double today = std::floor(now);
        // Whole milliseconds, so that the same minute compares as equal.
        const qint64 nowTime = qRound64((now - today) * 86400000.0);
        QString text = EdClockTime->text().trimmed();
        // Four characters without a colon are split in the middle: "2030" becomes "20:30".
        if (!text.contains(u':') && text.size() == 4)
            text = text.left(2) + u':' + text.right(2);
        // Midnight is a valid time: the parse's success decides, not its value.
        TDateTime typed = 0;
        if (!ReadTimeOfDay(text, typed) || typed < 0 || typed >= 1)
            return refuse(EdClockTime);
        // A time already reached means tomorrow. At 21:00 (75,600,000 ms) a typed 20:30
        // (73,800,000 ms) gets the next day; at 20:00 it stays today. The present minute at
        // exactly :00 counts as reached.
        FTime = (nowTime >= qRound64(typed * 86400000.0) ? today + 1 : today) + typed;
        return true;
    }
    case 2:
        return ReadDistance(EdDistToDest->text()) || refuse(EdDistToDest);
    case 3:
        return ReadDistance(EdAltitude->text()) || refuse(EdAltitude);
    default:
        return refuse(LstAlertType);
    }
}

void TFormAlertProperties::SaveForm()
{
    if (!FNode)
        return;
    FNode->SetAttr(u"Message", EdMessage->text().trimmed());
    FNode->SetAttr(u"Enabled", AlertBoolText(ChkEnabled->isChecked()));
    FNode->SetAttr(u"Speak", AlertBoolText(ChkSpeak->isChecked()));
    const int type = LstAlertType->currentIndex();
    // The type is always written, but below only the attributes of the chosen type are. Those of
    // the other types keep their old values and fill their boxes again next time.
    FNode->SetAttr(u"Type", QString::number(type));
    switch (type) {
    case 0:
        FNode->SetAttr(u"Minutes", EdMinutes->text().trimmed());
        // The minutes count from this moment, so confirming an existing timer with OK starts it
        // afresh.
        FNode->SetAttr(u"Start", AlertDateTimeText(Now()));
        break;
    case 1:
        // FTime comes from the Validate call just before and holds the full date, not only the
        // time typed.
        FNode->SetAttr(u"Clock", AlertDateTimeText(FTime));
        FNode->SetAttr(u"Start", AlertDateTimeText(Now()));
        break;
    case 2:
        FNode->SetAttr(u"DistRem", EdDistToDest->text().trimmed());
        break;
    case 3:
        FNode->SetAttr(u"Alt", EdAltitude->text().trimmed());
        FNode->SetAttr(u"MSLorAGL", QString::number(LstMslAgl->currentIndex()));
        // Adds the 1 that PopulateForm takes off, so Always, index 2, is stored as 3.
        FNode->SetAttr(u"UpDown", QString::number(LstUpDown->currentIndex() + 1));
        break;
    default:
        break;
    }
}
