// The flight-plan printout on a recording page device: the header, the rows
// with thin rules after every third, the thick closing rule, page breaks with
// the headings again; and one real PDF.
#include "dialogs/MMain.h"

#include "tests/common/RecordingPrintDevice.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

void FillPlan(TData& AData, int ACount)
{
    AData.NewFlightPlan();
    AData.FFlightPlan->SetAttr(u"RouteType", QStringLiteral("HIGH ALT"));
    AData.FFlightPlan->SetAttr(u"Type", QStringLiteral("IFR"));
    for (int i = 0; i < ACount; ++i)
        AData.FlightPlanAddTo(QStringLiteral("VOR"), i == ACount - 1 ? QStringLiteral("LFSB") : QStringLiteral("P%1").arg(i),
                              QStringLiteral("Point %1").arg(i), QStringLiteral("47"), QStringLiteral("8"));
    AData.FFlightPlan->GetNodeList()->GetItem(0)->SetAttr(u"ID", QStringLiteral("LSZH"));
}

// The printout as a sequence: "rowN" for a row's number, "thin", "head" and
// "thick" for the rules (1, 12 and 15 units: 1, 6 and 8 pixels at 600 ppi),
// each with its page.
struct TStep
{
    QString What;
    int Page;
};

std::vector<TStep> Steps(const TRecordingDevice& ADevice)
{
    static const QRegularExpression rowNumber(QStringLiteral("^(\\d+)\\.$"));
    std::vector<TStep> steps;
    for (const TRecorded& r : ADevice.Records) {
        if (r.Kind == TRecorded::kText) {
            const QRegularExpressionMatch m = rowNumber.match(r.Text);
            if (m.hasMatch())
                steps.push_back({QStringLiteral("row") + m.captured(1), r.Page});
        } else if (r.Kind == TRecorded::kRect) {
            const int h = int(std::lround(r.Rect.height()));
            steps.push_back({h <= 1 ? QStringLiteral("thin") : h <= 6 ? QStringLiteral("head") : QStringLiteral("thick"),
                             r.Page});
        }
    }
    return steps;
}

QString Joined(const std::vector<TStep>& ASteps)
{
    QStringList parts;
    for (const TStep& s : ASteps)
        parts << s.What;
    return parts.join(u' ');
}

} // namespace

TEST(PlanPrintout, SevenRowsHaveThinRulesAfterThreeAndSixAndAThickOneAfterSeven)
{
    TData data;
    FillPlan(data, 7);
    TRecordingDevice device;
    data.PrintFlightPlan(data.FFlightPlan, &device);
    EXPECT_EQ(Joined(Steps(device)).toStdString(),
              "head head row1 row2 row3 thin row4 row5 row6 thin row7 thick");
    EXPECT_EQ(device.Pages(), 1);
    QStringList texts;
    for (const TRecorded& r : device.Records)
        if (r.Kind == TRecorded::kText)
            texts << r.Text;
    EXPECT_EQ(texts.value(0), u"FLIGHT SIMULATION USE ONLY");
    EXPECT_EQ(texts.value(1), u"HIGH ALT IFR FLIGHT PLAN");
    EXPECT_EQ(texts.value(2), u"LSZH-LFSB");
    for (const char* caption : {"No.", "Airway", "ID", "Name", "Freq.", "Type", "Rem", "SoFar", "Nxt", "Crs", "Alt"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_TRUE(texts.contains(u"Point 3"));
    EXPECT_TRUE(texts.last() == u"NOT FOR USE IN REAL WORLD NAVIGATION");
    EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral("Created with Halvex 2.0 at ")));

    // Without an active plan nothing is printed and no job starts.
    data.FFlightPlan = nullptr;
    TRecordingDevice none;
    data.PrintFlightPlan(NewNode(QStringLiteral("FlightPlan"), ntElement), &none);
    EXPECT_TRUE(none.Records.empty());
}

TEST(PlanPrintout, AFullPageBreaksAfterAThinRuleAndRepeatsTheHeadings)
{
    // Some plan length ends its last group of three just where the page is
    // full: the closing rule and the footer then stand on the new page.
    bool lastRowBroke = false;
    for (int count = 3; count <= 240 && !lastRowBroke; count += 3) {
        TData data;
        FillPlan(data, count);
        TRecordingDevice device;
        data.PrintFlightPlan(data.FFlightPlan, &device);
        const std::vector<TStep> steps = Steps(device);
        int rows = 0;
        for (size_t i = 1; i < steps.size(); ++i) {
            if (steps[i].What.startsWith(u"row"))
                ++rows;
            if (steps[i].Page == steps[i - 1].Page)
                continue;
            // A new page: after a thin rule, beginning with the headings.
            ASSERT_EQ(steps[i - 1].What, u"thin") << count;
            ASSERT_LT(i + 1, steps.size());
            EXPECT_EQ(steps[i].What, u"head");
            EXPECT_EQ(steps[i + 1].What, u"head");
            EXPECT_EQ(rows % 3, 0);
            if (rows == count) {
                lastRowBroke = true;
                EXPECT_EQ(steps.back().What, u"thick");
                EXPECT_EQ(steps.back().Page, steps[i].Page);
                EXPECT_EQ(steps[i + 2].What, u"thick");
            }
        }
        EXPECT_EQ(rows, count);
    }
    EXPECT_TRUE(lastRowBroke);
}

TEST(PlanPrintout, EveryColumnFitsThePrintableWidthOfA4AndLetter)
{
    TData data;
    FillPlan(data, 4);
    const INodeCollectionPtr points = data.FFlightPlan->GetNodeList();
    const QString longName = QString::fromUtf16(u"Seattle\u2013Tacoma International Airport");
    points->GetItem(1)->SetAttr(u"Descr", longName);
    points->GetItem(1)->SetAttr(u"ID", QStringLiteral("4230N09000W"));
    points->GetItem(2)->SetAttr(u"Type", QStringLiteral("Intersection"));
    for (int i = 0; i < 4; ++i) {
        points->GetItem(i)->SetAttr(u"Alt", QStringLiteral("FL350"));
        points->GetItem(i)->SetAttr(u"DistRem", QStringLiteral("3,435"));
        points->GetItem(i)->SetAttr(u"Course", QStringLiteral("359"));
    }
    // Printers leave a margin of their own: about a quarter inch all round.
    for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter})
        for (const double printerMargin : {0.0, 6.35}) {
            SCOPED_TRACE(QPageSize(size).name().toStdString() + " printer margin " + std::to_string(printerMargin));
            TRecordingDevice device;
            device.setPageSize(QPageSize(size));
            device.setPageMargins(QMarginsF(printerMargin, printerMargin, printerMargin, printerMargin),
                                  QPageLayout::Millimeter);
            data.PrintFlightPlan(data.FFlightPlan, &device);
            // The right margin of the report: 800 units of 1/1200 inch.
            const double right = device.width() - 800 * device.resolution() / 1200.0;
            QStringList texts;
            for (const TRecorded& r : device.Records) {
                if (r.Kind != TRecorded::kText)
                    continue;
                texts << r.Text;
                // Drawn whole: nothing of the text lies outside its clip,
                // and no clip reaches beyond the right margin.
                EXPECT_GE(r.Origin.x(), r.Clip.left() - 0.5) << r.Text.toStdString();
                EXPECT_LE(r.Origin.x() + r.Advance, r.Clip.right() + 0.5) << r.Text.toStdString();
                EXPECT_LE(r.Clip.right(), right + 0.5) << r.Text.toStdString();
            }
            for (const QString& text : {QStringLiteral("Alt"), QStringLiteral("FL350"), longName,
                                        QStringLiteral("4230N09000W"), QStringLiteral("Intersection")})
                EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        }
}

TEST(PlanPrintout, PrintsToAPdfFile)
{
    TData data;
    FillPlan(data, 7);
    const QString path = testsupport::TempFolder() + QStringLiteral("/plan.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    data.PrintFlightPlan(data.FFlightPlan, &printer);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 1000);
    EXPECT_EQ(printer.docName(), u"Flight Plan");
}
