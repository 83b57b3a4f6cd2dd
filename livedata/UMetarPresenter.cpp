/*
 * Turns a METAR report into an HTML page with a table of labelled values. The report is parsed
 * first; the presenter then looks up the parsed values by name and builds the page as a node tree,
 * which is written out as text at the end. An empty value counts as missing and leads to "N/A", a
 * shorter text or no row at all.
 */
#include "UMetarPresenter.h"

#include "foundation/CorDOM.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"

namespace {

// The class names here must match those given to the tables and the title cell in Result.
const QString PageStyle = QStringLiteral("td { font-family: Verdana, Arial, Helvetica; font-size: 9pt; }"
                                         ".Title { font-size: 16pt; font-weight: bold; text-align: center; "
                                         "background-color: MidnightBlue; color: White; }"
                                         ".Frame { background-color: MidnightBlue; color: White; }"
                                         ".Content { background-color: White;}");

INodePtr AddElement(const INodePtr& AParent, const QString& AName)
{
    return AParent->GetNodeList()->AddNew(AName, ntElement);
}

INodePtr AddTable(const INodePtr& AParent, const QString& AClass)
{
    // The table is attached to its parent at once, so attributes and rows added later still land
    // in the page.
    INodePtr table = AddElement(AParent, QStringLiteral("table"));
    table->SetAttr(u"align", QStringLiteral("center"));
    table->SetAttr(u"width", QStringLiteral("100%"));
    table->SetAttr(u"cellpadding", QStringLiteral("2"));
    table->SetAttr(u"cellspacing", QStringLiteral("0"));
    table->SetAttr(u"class", AClass);
    return table;
}

// A row of a label and a value; the value in bold unless ABold is false.
void AddRow(const INodePtr& ATable, const QString& ALabel, const QString& AValue, bool ABold = true)
{
    INodePtr row = AddElement(ATable, QStringLiteral("tr"));
    AddElement(row, QStringLiteral("td"))->GetNodeList()->AddText(ALabel);
    INodePtr cell = AddElement(row, QStringLiteral("td"));
    // From here the text goes into the b element inside the cell, not into the cell itself.
    if (ABold)
        cell = AddElement(cell, QStringLiteral("b"));
    cell->GetNodeList()->AddText(AValue);
}

// Text that does not read as an integer gives ADefault, so callers choose a default that their
// next test recognises.
int IntOr(const QString& AText, int ADefault)
{
    int v = 0;
    return TryStrToIntInv(AText, v) ? v : ADefault;
}

} // namespace

QString TMetarPresenter::Result() const
{
    const QString na = QStringLiteral("N/A");
    INodePtr html = NewNode(QStringLiteral("html"), ntElement);
    INodePtr head = AddElement(html, QStringLiteral("head"));
    AddElement(head, QStringLiteral("style"))->GetNodeList()->AddText(PageStyle);
    INodePtr body = AddElement(html, QStringLiteral("body"));
    // Two nested tables draw the border: the outer one has a dark background and a single cell,
    // and its padding of 2 leaves a dark edge around the white inner table that holds the rows.
    INodePtr frame = AddTable(body, QStringLiteral("Frame"));
    INodePtr frameCell = AddElement(AddElement(frame, QStringLiteral("tr")), QStringLiteral("td"));
    INodePtr table = AddTable(frameCell, QStringLiteral("Content"));

    INodePtr title = AddElement(AddElement(table, QStringLiteral("tr")), QStringLiteral("td"));
    title->SetAttr(u"class", QStringLiteral("Title"));
    // The title spans both columns, as the rows below have a label cell and a value cell.
    title->SetAttr(u"colspan", QStringLiteral("2"));
    title->GetNodeList()->AddText(QStringLiteral("METAR FOR ") + GetValue(u"ICAO"));

    // The station altitude decides two things: whether its own row appears, and whether the
    // observation time is marked "(Sim)".
    const QString feet = GetValue(u"AltitudeFeet");
    if (!feet.isEmpty())
        AddRow(table, QStringLiteral("Station Altitude:"),
               Format(u"%s ft (%s m)", {feet, GetValue(u"AltitudeMeters")}), false);

    AddRow(table, QStringLiteral("Observation Time:"),
           GetValue(u"DateTime.Raw") + (feet.isEmpty() ? QString() : QStringLiteral(" (Sim)")));

    // A report without a wind group shows "N/A" like the other rows.
    const QString speed = GetValue(u"SurfaceWind.Speed.KT");
    // The speed alone selects the form: empty gives "N/A", "CALM" stands by itself, and otherwise
    // the direction, units and gusts are read too. Direction 240, cardinal WSW, speed 15, gust 25
    // and units KT give "240° (WSW) at 15 KT gusting to 25 KT".
    QString wind;
    if (speed.isEmpty()) {
        wind = na;
    } else if (speed == u"CALM") {
        wind = QStringLiteral("CALM");
    } else {
        const QString units = GetValue(u"SurfaceWind.Units");
        wind = Format(u"%s° (%s) at %s %s", {GetValue(u"SurfaceWind.Direction"),
                                             GetValue(u"SurfaceWind.Direction.Cardinal"), speed, units});
        const QString gust = GetValue(u"SurfaceWind.Gust");
        if (!gust.isEmpty())
            wind += QStringLiteral(" gusting to ") + gust + u' ' + units;
    }
    AddRow(table, QStringLiteral("Wind:"), wind);

    // The default of -1 marks a missing visibility, because 0 metres is a valid reading and must
    // still be shown. A value of 9656 is divided to 9.656 and shown in kilometres with one
    // decimal.
    const int metres = IntOr(GetValue(u"SurfaceVisibility.Meters"), -1);
    AddRow(table, QStringLiteral("Visibility:"),
           metres < 0 ? na
                      : GetValue(u"SurfaceVisibility.MilesAndFrac") + QStringLiteral(" SM (") +
                            Format(u"%.1n", {metres / 1000.0}) + QStringLiteral(" km)"));

    // A clear sky gets a single row; cloud base and layers are skipped altogether.
    if (GetValue(u"SkyCondition.Code.0") == u"CLR") {
        AddRow(table, QStringLiteral("Sky Condition:"), QStringLiteral("CLEAR"));
    } else {
        // The layer with index 0 fills the two fixed rows, which show "N/A" when their values are
        // missing.
        const QString cloud = GetValue(u"SkyCondition.Cloud.0");
        AddRow(table, QStringLiteral("Sky Condition:"), cloud.isEmpty() ? na : cloud);
        const QString baseFeet = GetValue(u"SkyCondition.Altitude.Feet.0");
        AddRow(table, QStringLiteral("Cloud Base:"),
               baseFeet.isEmpty() ? na
                                  : QStringLiteral("FL") + GetValue(u"SkyCondition.Altitude.FL.0") +
                                        QStringLiteral(" (") + baseFeet + QStringLiteral(" feet)"));
        const int layers = IntOr(GetValue(u"SkyCondition.Count"), 0);
        // Starts at 1 because layer 0 is already shown. Labels count from one, so a count of 3
        // adds "Layer 2" and "Layer 3"; a missing count reads as 0 and adds none.
        for (int i = 1; i < layers; ++i) {
            const QString n = QString::number(i);
            QString layer = GetValue(QStringLiteral("SkyCondition.Cloud.") + n);
            const QString layerFeet = GetValue(QStringLiteral("SkyCondition.Altitude.Feet.") + n);
            // Without a height in feet the row shows the cloud text alone.
            if (!layerFeet.isEmpty())
                layer += QStringLiteral(" at FL") +
                         GetValue(QStringLiteral("SkyCondition.Altitude.FL.") + n) + QStringLiteral(" (") +
                         layerFeet + QStringLiteral(" feet)");
            AddRow(table, QStringLiteral("Layer ") + QString::number(i + 1) + u':', layer);
        }
    }

    // Unlike the other weather values, missing present conditions leave the row out instead of
    // showing "N/A".
    const QString weather = GetValue(u"PresentConditions.Token0");
    if (!weather.isEmpty())
        AddRow(table, QStringLiteral("Weather:"), weather);

    const QString temperature = GetValue(u"Temperature.OAT.0");
    AddRow(table, QStringLiteral("Temperature/Dew Point:"),
           temperature.isEmpty()
               ? na
               : temperature + u'/' + GetValue(u"Temperature.Dew.0") + QStringLiteral(" °C"));

    const QString inches = GetValue(u"Altimeter.InchesHg");
    AddRow(table, QStringLiteral("Altimeter:"),
           inches.isEmpty()
               ? na
               : inches + QStringLiteral(" inches (") + GetValue(u"Altimeter.hPa") + QStringLiteral(" hPa)"));

    // The text is taken last, since only nodes already attached to the tree can appear in it.
    return html->GetXMLText();
}

QString TranslateMetar(QStringView AMetar)
{
    TMetarParser parser;
    parser.Parse(AMetar);
    // The response exists only after Parse, and the parser stays alive until Result has built its
    // text.
    return TMetarPresenter(parser.Response()).Result();
}
