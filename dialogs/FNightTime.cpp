/*
 * Lets the user pick a UTC date and time in a modal window and reports the outcome as a modal
 * result. Execute fills the pickers, runs the window and writes APicked only for mrOk. Each button
 * closes the window with a result of its own, which is how "Use System Time" is told from Cancel.
 */
#include "FNightTime.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These limits serve both the date picker and the clamp in SetUTCTime: 2150-03-01 becomes
// 2100-12-31.
const QDate FirstDate(1900, 1, 1);
const QDate LastDate(2100, 12, 31);

} // namespace

TFormNightTime::TFormNightTime(QWidget* AOwner) : TForm(AOwner)
{
    setWindowTitle(QStringLiteral("Night Shading Date and Time"));
    auto* text = new QLabel(
        QStringLiteral("The night shading and the terminator line are drawn for this date and time, in UTC."), this);
    text->setWordWrap(true);
    PickDate = new QDateEdit(this);
    PickDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    PickDate->setDateRange(FirstDate, LastDate);
    PickDate->setCalendarPopup(true);
    PickTime = new QTimeEdit(this);
    PickTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date"), PickDate);
    form->addRow(QStringLiteral("Time"), PickTime);
    auto* buttons = new QDialogButtonBox(this);
    BtnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BtnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    BtnSystemTime = buttons->addButton(QStringLiteral("Use System Time"), QDialogButtonBox::ResetRole);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BtnSystemTime, &QPushButton::clicked, this, [this] { done(mrNo); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void TFormNightTime::SetUTCTime(TDateTime ADateTime)
{
    const QDateTime value = QDateTimeFromDateTime(ADateTime, Qt::UTC);
    // Only the date is limited; the time of day passes unchanged.
    PickDate->setDate(std::clamp(value.date(), FirstDate, LastDate));
    PickTime->setTime(value.time());
}

TDateTime TFormNightTime::GetUTCTime() const
{
    // Read back as UTC, just as SetUTCTime filled the pickers; local time here would shift the
    // result by the zone's offset.
    return DateTimeFromQDateTime(QDateTime(PickDate->date(), PickTime->time(), Qt::UTC));
}

TModalResult TFormNightTime::Execute(QWidget* AOwner, TDateTime ATimeInUse, bool ACustomSet, TDateTime& APicked)
{
    TFormNightTime form(AOwner);
    form.SetUTCTime(ATimeInUse);
    form.BtnSystemTime->setEnabled(ACustomSet);
    const int result = form.exec();
    if (result == mrOk)
        APicked = form.GetUTCTime();
    // Esc or the close box may end the run with some other code; everything except OK and "Use
    // System Time" counts as mrCancel.
    return result == mrOk || result == mrNo ? TModalResult(result) : mrCancel;
}
