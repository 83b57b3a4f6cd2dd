/*
 * Builds the windows for one network client and fills them from its element. A derived constructor
 * adds its lines with AddLine, which files each value label under a name; Populate then stores the
 * element in FInfo and writes texts to the labels by those names. FInfo has to be set first,
 * because Attr, NumberAttr and FillRawData read from it. Populate ends by sizing the window, and
 * the first show enlarges it once more if wrapped lines need the room.
 */
#include "FPilotProperties.h"

#include "components/PropGridRows.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// The text is cut by position only: "yyyymmdd142530" gives "142530", without separators. A stamp
// of eight characters or fewer gives an empty text.
QString ConnectedSinceText(const QString& AConnected)
{
    return AConnected.mid(8, 6);
}

// ---------------------------------------------------------------------------
// The frame of both windows

TFormClientProperties::TFormClientProperties(QWidget* AOwner, const QString& ACaption) : TFormBaseDialog(AOwner)
{
    setWindowTitle(ACaption);
    PageControl1 = new QTabWidget(this);
    // The lines scroll when the screen is too low for all of them.
    FLines = new QScrollArea(PageControl1);
    // Lets the page follow the width of the viewport. With the horizontal scroll bar off, long
    // wrapped lines grow downwards instead of sideways.
    FLines->setWidgetResizable(true);
    FLines->setFrameShape(QFrame::NoFrame);
    FLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGeneral = new QWidget(FLines);
    FGrid = new QGridLayout(FGeneral);
    // Spare width goes to the value column; the captions keep the width they need.
    FGrid->setColumnStretch(1, 1);
    // The page must have its layout before it is handed to the scroll area, or it would not show
    // up when laid out later.
    FLines->setWidget(FGeneral);
    PageControl1->addTab(FLines, QStringLiteral("General"));
    Data = new QTreeWidget(PageControl1);
    Data->setRootIsDecorated(false);
    Data->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    Data->header()->resizeSection(0, 140);
    Data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PageControl1->addTab(Data, QStringLiteral("Raw Data"));
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setDefault(true);
    SetButtonModalResult(BtnClose, mrCancel);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
}

QLabel* TFormClientProperties::AddLine(const QString& ACaption, const QString& ALabelName)
{
    // One past the last row of the grid, so each call starts a new line below the earlier ones.
    const int row = FGrid->rowCount();
    if (!ACaption.isEmpty())
        FGrid->addWidget(new QLabel(ACaption, FGeneral), row, 0, Qt::AlignTop);
    auto* value = new QLabel(FGeneral);
    // Feed text: never read as markup.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setObjectName(ALabelName);
    // A value without a caption starts in column 0 and spans both columns; one with a caption sits
    // in column 1 beside it.
    FGrid->addWidget(value, row, ACaption.isEmpty() ? 0 : 1, 1, ACaption.isEmpty() ? 2 : 1);
    // Names have to be unique within a window: a second label of the same name would replace the
    // first one here, and Set would no longer reach that.
    FLabels.insert(ALabelName, value);
    return value;
}

void TFormClientProperties::HideLine(const QString& ALabelName)
{
    QLabel* value = Label(ALabelName);
    // An unknown name gives -1, and the page stays as it is.
    const int index = value ? FGrid->indexOf(value) : -1;
    if (index < 0)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    FGrid->getItemPosition(index, &row, &column, &rows, &columns);
    // The caption label is not stored anywhere, so it is found by walking the grid row. A value
    // that spans both columns is met twice, which does no harm.
    for (int c = 0; c < FGrid->columnCount(); ++c)
        if (QLayoutItem* item = FGrid->itemAtPosition(row, c); item && item->widget())
            item->widget()->hide();
}

QString TFormClientProperties::LabelText(const QString& AName) const
{
    const QLabel* label = Label(AName);
    // An unknown name and an empty label both give an empty text; Label() tells them apart.
    return label ? label->text() : QString();
}

QString TFormClientProperties::Attr(const QString& AName) const
{
    // Before Populate has stored an element, each attribute reads as empty.
    return FInfo ? FInfo->GetAttr(AName) : QString();
}

QString TFormClientProperties::NumberAttr(const QString& AName) const
{
    // The elements write their numbers with a decimal point; a regional text
    // is read too.
    const QString text = Attr(AName).trimmed();
    double value = 0;
    // The order matters for a text both readers accept: "1.234" is taken as a little over one, not
    // as a grouped thousand. The reset keeps the result independent of what a failed attempt
    // leaves in value.
    if (!TryStrToFloatInv(text, value) && !TryStrToFloatRegional(text, value))
        value = 0;
    return Format(u"%.0n", {value});
}

void TFormClientProperties::Set(const QString& ALabelName, const QString& AText)
{
    // A name without a label is passed over silently, so a misspelt one shows only as a line that
    // stays empty.
    if (QLabel* label = Label(ALabelName))
        label->setText(AText);
}

void TFormClientProperties::FillRawData()
{
    // Emptied first, so filling the window again replaces the rows instead of adding to them. The
    // tree owns its items and deletes them here.
    Data->clear();
    if (!FInfo)
        return;
    const IAttributeCollectionPtr attributes = FInfo->GetAttrList();
    for (int i = 0; i < attributes->GetCount(); ++i)
        new QTreeWidgetItem(Data, QStringList{attributes->GetItemName(i), attributes->GetItemValue(i)});
}

void TFormClientProperties::FitToLines()
{
    // The font comes first, because the size the lines ask for depends on it.
    EnsureFontEnlarged();
    adjustSize();
}

void TFormClientProperties::showEvent(QShowEvent* AEvent)
{
    TFormBaseDialog::showEvent(AEvent);
    // Show events from the window system, such as a restore after minimizing, do not count. The
    // flag limits the fitting to the first real show, so a size the user chose later is kept.
    if (AEvent->spontaneous() || FLinesFitted)
        return;
    FLinesFitted = true;
    // Once placed, the window grows by what its lines need beyond the room
    // they were given, word-wrapped ones at their full height, as far as
    // the screen holds it with its frame (which a window shown for the
    // first time does not have yet).
    const int needs = FGeneral->heightForWidth(FLines->viewport()->width());
    // Without a wrapped label heightForWidth returns -1, so the difference is not positive and the
    // window stays as it is.
    const int more = needs - FLines->viewport()->height();
    if (more <= 0)
        return;
    const int height = std::min(this->height() + more, RoomOnScreen(this).height());
    // Lines needing 700 in a viewport of 600 make a window of 680 grow to 780, or to 750 if the
    // screen has room for no more. The maximum keeps a window already taller than that room from
    // shrinking.
    resize(width(), std::max(height, this->height()));
}

QList<QPair<QString, QString>> TFormClientProperties::RawData() const
{
    // Read back from the tree itself, so the result is what the page shows, and empty before
    // Populate.
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < Data->topLevelItemCount(); ++i)
        rows << qMakePair(Data->topLevelItem(i)->text(0), Data->topLevelItem(i)->text(1));
    return rows;
}

// ---------------------------------------------------------------------------
// The pilot window

TFormPilotProperties::TFormPilotProperties(QWidget* AOwner)
    : TFormClientProperties(AOwner, QStringLiteral("Network Pilot Client"))
{
    // Caption and label name of each line, from top to bottom. Populate addresses the labels by
    // these names, so a name changed here must change there too. An empty caption makes the value
    // use the full width.
    const char* const lines[][2] = {
        {"Network", "LblNetwork"},
        {"Flight:", "LblCallsign"},
        {"", "LblPilot"},
        {"", "LblName"},
        {"Connected Since:", "LblConnSince"},
        {"Connected For:", "LblConnFor"},
        {"Connected to:", "LblServer"},
        {"Flight Status:", "LblStatus"},
        {"Aircraft:", "LblAircraft"},
        {"", "LblAircraftRaw"},
        {"IFR/VFR:", "LblIFRVFR"},
        {"Squawk Code:", "LblSquawk"},
        {"Altitude [ft]:", "LblAltitude"},
        {"Ground Speed [kts]:", "LblSpeed"},
        {"Heading [deg]", "LblHeading"},
        {"Lat/Lon:", "LblLatLon"},
        {"", "LblLatLonRaw"},
        {"Departure:", "LblDeptID"},
        {"", "LblDeptCity"},
        {"Destination:", "LblDestID"},
        {"", "LblDestCity"},
        {"Distance [NM]:", "LblDistance"},
        {"Flown [NM]:", "LblDistFlown"},
        {"Remaining [NM]:", "LblDistToGo"},
        {"% Dist. Done:", "LblPercDone"},
        {"Planned Altitude [ft]:", "LblPlanAltitude"},
        {"Planned Speed [KTAS]:", "LblPlanSpeed"},
        {"Plan Alternate:", "LblPlanAlternate"},
        {"Departure Time:", "LblDeptTime"},
        {"Plan ETE:", "LblPlanETE"},
        {"Plan ETA:", "LblPlanETA"},
        {"% Time Done:", "LblPlanTimePerc"},
        {"Plan Remarks:", "LblRemarks"},
        {"Plan Route:", "LblRoute"},
    };
    for (const auto& line : lines)
        AddLine(QString::fromUtf8(line[0]), QString::fromUtf8(line[1]));
    // Wrapping makes the height of the page depend on its width, which showEvent relies on.
    // Label() needs no null check here, as the loop above has just added these names.
    Label(QStringLiteral("LblRemarks"))->setWordWrap(true);
    Label(QStringLiteral("LblRoute"))->setWordWrap(true);
    QFont big = Label(QStringLiteral("LblCallsign"))->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    Label(QStringLiteral("LblCallsign"))->setFont(big);
    // Gives the wrapped remarks and route a reasonable width to break at.
    setMinimumWidth(460);
}

void TFormPilotProperties::Populate(const INodePtr& ANode)
{
    FInfo = ANode;
    FillRawData();
    const auto set = [this](const char* ALabel, const QString& AText) { Set(QString::fromUtf8(ALabel), AText); };
    set("LblNetwork", Attr("Network"));
    set("LblCallsign", Attr("Callsign"));
    set("LblPilot", QStringLiteral("Pilot ") + Attr("ClientID") + u':');
    set("LblName", Attr("Name"));
    set("LblConnSince", ConnectedSinceText(Attr("Connected")));
    for (const char* empty : {"LblConnFor", "LblStatus", "LblPlanETA", "LblPlanTimePerc", "LblLatLon"})
        set(empty, QString());
    set("LblServer", Attr("Server"));
    set("LblAircraft", Attr("Aircraft"));
    set("LblAircraftRaw", Attr("RawAircraft"));
    // Only the first letter counts, in either case: "I" and "ifr" both give IFR. Other texts leave
    // the line blank, where the pilot list would show them unchanged.
    const QString rules = Attr("IFRVFR");
    set("LblIFRVFR", rules.startsWith(u'I', Qt::CaseInsensitive)   ? QStringLiteral("IFR")
                     : rules.startsWith(u'V', Qt::CaseInsensitive) ? QStringLiteral("VFR")
                                                                   : QString());
    set("LblSquawk", Attr("Squawk"));
    set("LblAltitude", NumberAttr("Alt"));
    set("LblSpeed", NumberAttr("Speed"));
    set("LblHeading", Attr("Heading"));
    set("LblPlanAltitude", Attr("PlanAlt") == QLatin1String("0") ? QString() : NumberAttr("PlanAlt"));
    set("LblPlanSpeed", NumberAttr("PlanSpeed"));
    set("LblDeptID", Attr("DeptID"));
    set("LblDestID", Attr("DestID"));
    set("LblDeptCity", Attr("DeptCity") + QStringLiteral(", ") + Attr("DeptCountry"));
    set("LblDestCity", Attr("DestCity") + QStringLiteral(", ") + Attr("DestCountry"));
    set("LblDistance", NumberAttr("Dist"));
    {
        double dist = 0;
        double toGo = 0;
        // The distance flown is not an attribute but total less remaining: 500 and 120 give 380.
        // The || runs the regional reader only after the invariant one has failed.
        TryStrToFloatInv(Attr("Dist"), dist) || TryStrToFloatRegional(Attr("Dist"), dist);
        TryStrToFloatInv(Attr("DistToGo"), toGo) || TryStrToFloatRegional(Attr("DistToGo"), toGo);
        set("LblDistFlown", Format(u"%.0n", {dist - toGo}));
    }
    set("LblDistToGo", NumberAttr("DistToGo"));
    set("LblPercDone", Attr("PercDone") + u'%');
    set("LblDeptTime", Attr("PlanDeptTime"));
    set("LblPlanETE", Attr("PlanETE"));
    set("LblPlanAlternate", Attr("Alternate"));
    set("LblLatLonRaw", Attr("Lat") + QStringLiteral("  ") + Attr("Lon"));
    set("LblRemarks", Attr("Remarks"));
    set("LblRoute", Attr("Route"));

    // Any non-empty text marks an ADS-B aircraft, whatever it says. The block has to come after
    // the general filling, since it overwrites lines set there. The two city lines are emptied
    // because joining an empty city and country would leave a lone comma.
    if (!Attr("ADSB").isEmpty()) {
        set("LblPilot", QStringLiteral("Aircraft ") + Attr("ClientID") + u':');
        set("LblName", Attr("Name").isEmpty() ? QStringLiteral("Registration not known")
                                              : QStringLiteral("Registration ") + Attr("Name"));
        for (const char* na : {"LblConnSince", "LblConnFor", "LblIFRVFR", "LblDeptID", "LblDestID", "LblPlanAltitude",
                               "LblPlanSpeed", "LblPlanAlternate", "LblDeptTime", "LblPlanETE", "LblDistance",
                               "LblDistFlown", "LblDistToGo", "LblPercDone"})
            set(na, QStringLiteral("n/a"));
        set("LblDeptCity", QString());
        set("LblDestCity", QString());
    }
    // Comes last, because the size follows from the texts now in the labels.
    FitToLines();
}
