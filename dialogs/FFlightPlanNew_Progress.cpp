// The "Flight Progress" page: the forty progress rows of the data module,
// the alarm line and the aircraft and environment displays. The values are
// made when the data module announces new ones (UM_UPDATECURRENTPOSITION);
// painting only draws them.
#include "FFlightPlanNew.h"

#include "components/CorNameValueDisplay.h"
#include "foundation/UFormat.h"
#include "livedata/MetarParser.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The order of the tests is the priority: the first condition that holds decides the text, and the
// rest are not looked at. A missing connection comes first because the simulator data means
// nothing then, so slewing after a crash shows SLEW, not CRASH.
TProgressAlarm ProgressAlarm(bool AConnected, const TSimData& ASim, double AGroundSpeed)
{
    const QColor black(Qt::black), red(Qt::red), grey(Qt::gray);
    if (!AConnected)
        return {QStringLiteral("NO CONNECTION TO THE SIMULATOR"), black, 12, false};
    if (ASim.SlewActive)
        return {QStringLiteral("SLEW"), red, 20, true};
    if (ASim.CrashSequence > 0)
        return {QStringLiteral("CRASH"), red, 20, true};
    // Each path in this block returns, so the speed tests below it see only an aircraft on the
    // ground. A stall hides an overspeed; with neither, the text is SPOILERS ARMED or empty, which
    // blanks the alarm line.
    if (!ASim.IsOnTheGround) {
        if (ASim.Stall)
            return {QStringLiteral("STALL"), red, 20, true};
        if (ASim.Overspeed)
            return {QStringLiteral("OVERSPEED"), red, 20, true};
        return {ASim.SpoilersArmed ? QStringLiteral("SPOILERS ARMED") : QString(), black, 12, false};
    }
    // Each limit belongs to the faster class: 0.9 knots is parked or stopped, 1 and 29.9 are TAXI,
    // 30 is HIGH-SPEED TAXI, and 60 or more is the roll.
    if (AGroundSpeed < 1)
        return {ASim.ParkingBrakeOn ? QStringLiteral("AIRCRAFT PARKED") : QStringLiteral("AIRCRAFT STOPPED"), grey, 12,
                false};
    if (AGroundSpeed < 30)
        return {QStringLiteral("TAXI"), black, 12, false};
    if (AGroundSpeed < 60)
        return {QStringLiteral("HIGH-SPEED TAXI"), black, 12, false};
    return {QStringLiteral("TAKE-OFF ROLL/LANDING ROLLOUT"), black, 12, false};
}

// Both paths return seven entries, since UpdateProgressValues uses an entry's index as its display
// row. A value with nothing to show is therefore a blank, not left out, or the later rows would
// shift up.
QStringList EnvironmentValues(bool AConnected, const TEnvironmentData& AEnv)
{
    if (!AConnected)
        return QStringList(7, QStringLiteral(" "));
    QStringList values;
    values << Format(u"%.0n\u00B0 C", {double(AEnv.Temperature)});
    // The second figure is derived from the first: 29.92 * 33.86 gives 1013 hPa.
    values << Format(u"%.2n (%.0n hPa)", {double(AEnv.Pressure), double(AEnv.Pressure) * 33.86});
    values << (AEnv.Visibility >= 10000 ? QStringLiteral("UNLIMITED") : Format(u"%.0n m", {double(AEnv.Visibility)}));
    values << Format(u"%.0n\u00B0 (%s)", {double(AEnv.WindDirection), CardinalDirection(AEnv.WindDirection)});
    values << (AEnv.WindSpeed >= 1 ? Format(u"%.0n kts", {double(AEnv.WindSpeed)}) : QStringLiteral("CALM"));
    // The sign selects the word and the magnitude is printed, so -7 becomes "7 kts TAILWIND". From
    // -0.5 to 0.5 the row is blank.
    if (AEnv.Headwind > 0.5)
        values << Format(u"%.0n kts HEADWIND", {double(AEnv.Headwind)});
    else if (AEnv.Headwind < -0.5)
        values << Format(u"%.0n kts TAILWIND", {std::fabs(double(AEnv.Headwind))});
    else
        values << QStringLiteral(" ");
    if (AEnv.Crosswind > 0.5)
        values << Format(u"%.0n kts <<<RIGHT", {double(AEnv.Crosswind)});
    else if (AEnv.Crosswind < -0.5)
        values << Format(u"%.0n kts LEFT>>>", {std::fabs(double(AEnv.Crosswind))});
    else
        values << QStringLiteral(" ");
    return values;
}

QStringList AircraftValues(bool AConnected, const TAircraftData& A)
{
    if (!AConnected) {
        QStringList values(12, QStringLiteral(" "));
        values[1].clear();
        values[2].clear();
        return values;
    }
    auto n = [](QStringView AFormat, float AValue) { return Format(AFormat, {double(AValue)}); };
    // The order is the row order of the aircraft display; moving an entry here puts its value
    // beside another caption.
    return {A.ATCType + u' ' + A.ATCModel,
            A.Title,
            Format(u"%d (%s)", {A.NumEngines, EngineTypeName(A.EngineType)}),
            n(u"%.0n kts", A.MaxSpeedRedline),
            n(u"%.0n kts", A.MinDragVelocity),
            n(u"%.0n fpm", A.DescentRate),
            n(u"%.0n kts", A.SpeedVS1),
            n(u"%.0n kts", A.SpeedVS0),
            n(u"%.0n feet", A.RwyTakeoff),
            n(u"%.0n feet", A.RwyLanding),
            n(u"%.0n lbs", A.GrossWeight),
            n(u"%.0n lbs", A.TotalWeight)};
}

void TFormFlightPlanNew::UpdateProgressValues()
{
    const bool connected = Connected();
    // Without a data module the alarm line still reports the missing connection; the displays are
    // then left untouched by the return further down.
    const TProgressAlarm alarm =
        Data ? ProgressAlarm(connected, Data->SimData, Data->CurrPos.GndSpeed) : ProgressAlarm(false, {}, 0);
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    font.setPointSize(alarm.PointSize);
    LblAlarm->setFont(font);
    QPalette palette = LblAlarm->palette();
    palette.setColor(QPalette::WindowText, alarm.Color);
    LblAlarm->setPalette(palette);
    LblAlarm->setText(alarm.Text);
    // The beep sounds with every update while the alarm lasts.
    if (alarm.Beep)
        QApplication::beep();
    if (!Data)
        return;
    const QStringList aircraft = AircraftValues(connected, Data->Aircraft);
    // An empty string means "keep the row". This is how rows 1 and 2 survive a lost connection,
    // while a single blank overwrites the old value.
    for (int i = 0; i < aircraft.size(); ++i)
        if (!aircraft[i].isEmpty())
            AircraftDisplay->SetValue(i, aircraft[i]);
    const QStringList environment = EnvironmentValues(connected, Data->Environment);
    for (int i = 0; i < environment.size(); ++i)
        EnvironmentDisplay->SetValue(i, environment[i]);
}

TFlightProgressBox::TFlightProgressBox(QWidget* AParent) : QWidget(AParent)
{
    // paintEvent draws only text and separator lines, so Qt has to fill the background first;
    // otherwise new values would be drawn over the old ones.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TFlightProgressBox::Invalidate(bool AWhole)
{
    // The captions need repainting only when the connection changes, because paintEvent draws them
    // black or grey depending on it.
    if (AWhole)
        update();
    else
        update(DividerX(), 0, width() - DividerX(), height());
}

namespace {

QFont ProgressValueFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(11);
    font.setBold(true);
    return font;
}

QFont ProgressCaptionFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(10);
    return font;
}

} // namespace

QSize TFlightProgressBox::minimumSizeHint() const
{
    // Every row one line of the values' font below the other, and the
    // widest caption before the divider at two fifths of the width.
    const QFontMetrics captions(ProgressCaptionFont());
    int widest = 0;
    for (int i = 0; i < prMustBeLAST; ++i)
        widest = std::max(widest, captions.horizontalAdvance(FlightProgressCaption(TFlightProgressItem(i)) + u':'));
    const QFontMetrics values(ProgressValueFont());
    // The width inverts DividerX and keeps the 5 pixel gap: a widest caption of 120 gives 125 * 5
    // / 2 + 1 = 313, whose divider is at 125, so the caption starts at 0. Without the + 1 the
    // divider would round down to 124. The extra row of height leaves room for descenders below
    // the last baseline.
    return QSize(std::max(260, (widest + 5) * 5 / 2 + 1), (prMustBeLAST + 1) * values.height());
}

void TFlightProgressBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool connected = Data && Data->IsFSXConnected();
    const int x = DividerX();
    const QFont valueFont = ProgressValueFont();
    const QFont captionFont = ProgressCaptionFont();
    const QColor text = connected ? QColor(Qt::black) : QColor(Qt::gray);
    const int h = QFontMetrics(valueFont).height();
    const QColor lineColor = palette().color(QPalette::Button);
    // y is the text baseline, not the top of the row, so the first row starts one line height
    // down.
    int y = h;
    // y advances in the loop header so that the continue after a separator still uses up a row.
    for (int i = 0; i < prMustBeLAST; ++i, y += h) {
        const auto item = TFlightProgressItem(i);
        const QString caption = FlightProgressCaption(item);
        if (caption == u"-") {
            painter.setPen(lineColor.darker(120));
            painter.drawLine(0, y - h / 2, width(), y - h / 2);
            continue;
        }
        // Set again for each row, as a separator leaves its own line colour in the pen.
        painter.setPen(text);
        painter.setFont(captionFont);
        const QString label = caption + u':';
        // Captions are right-aligned, ending 5 pixels before the divider; values start 5 pixels
        // after it.
        painter.drawText(x - 5 - QFontMetrics(captionFont).horizontalAdvance(label), y, label);
        painter.setFont(valueFont);
        painter.drawText(x + 5, y, Data ? Data->Progress[std::size_t(i)] : QString());
    }
}
