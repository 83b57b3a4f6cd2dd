/*
 * Checks the HTML page made from a METAR. TranslateMetar goes from report to page in one call,
 * while the last test takes the two steps apart: TMetarParser fills a list and TMetarPresenter
 * renders it. Whole pages are compared with golden files, and single rows are picked out by their
 * label for missing values and the simulator's extended form. The locale is fixed wherever numbers
 * are compared, since the expected texts group digits as in "3,000 feet".
 */
#include "livedata/UMetarPresenter.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using testsupport::LocaleScope;

// A file that cannot be opened yields a text with its path, so the failed comparison names the
// missing page.
QString ReadGolden(const QString& AName)
{
    QFile file(testsupport::FixturePath(QStringLiteral("livedata/metar/") + AName));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing golden page %1)").arg(file.fileName());
    return QString::fromUtf8(file.readAll());
}

// The value cell of the row with this label, "(no row)" when there is none.
QString RowValue(const QString& APage, const QString& ALabel)
{
    // Including both tags makes the label match a whole cell, not a part of some other text.
    const qsizetype label = APage.indexOf(QStringLiteral("<td>") + ALabel + QStringLiteral("</td>"));
    // Must come before the search below: from -1 it would start near the top of the page and
    // return an unrelated cell.
    if (label < 0)
        return QStringLiteral("(no row)");
    // The first + 4 steps past the label's own tag, so the search finds the next cell; the second
    // moves to the start of its content.
    const qsizetype open = APage.indexOf(u"<td>", label + 4) + 4;
    QString cell = APage.mid(open, APage.indexOf(u"</td>", open) - open).trimmed();
    // Seven characters go with the bold tags, three in front and four behind: "<b>CALM</b>" has
    // 11, which leaves the 4 of "CALM".
    if (cell.startsWith(u"<b>"))
        cell = cell.mid(3, cell.size() - 7);
    return cell;
}

} // namespace

TEST(MetarPresenter, GoldenPages)
{
    LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::pair<const char*, const char*> cases[] = {
        {"clear-sky.html", "KPHX 121651Z 09004KT 9999 CLR 30/02 A2990"},
        {"three-layers.html", "EGKK 121650Z 22012KT 180V260 4000 -SHRA FEW012 SCT025CB BKN080 12/09 Q1009"},
        {"extended.html",
         "KSEA&A130 121650Z 27015G25KT&D980NG 3621&B-1500&D3000 +TSRA 8ST005&ST001 3CI300 15/10 Q1013"},
    };
    for (const auto& [golden, metar] : cases)
        EXPECT_EQ(TranslateMetar(QString::fromLatin1(metar)), ReadGolden(QString::fromLatin1(golden)))
            << golden;
}

TEST(MetarPresenter, RowsForMissingAndSpecialValues)
{
    LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        const char* Metar;
        const char* Label;
        const char* Value;
    };
    // A clear sky has no cloud base row at all, but a report without sky data keeps the row with
    // "N/A". With BKN/// first, the base is "N/A" although the second layer has a height. Figures
    // are rounded: 130 m is 426.5 ft, shown as 427.
    const Case cases[] = {
        {"KPHX 121651Z 09004KT 9999 CLR 30/02 A2990", "Cloud Base:", "(no row)"},
        {"KPHX 121651Z 09004KT 9999 CLR 30/02 A2990", "Station Altitude:", "(no row)"},
        {"KPHX 121651Z 09004KT 9999 CLR 30/02 A2990", "Weather:", "(no row)"},
        {"KPHX 121651Z 09004KT 9999 CLR 30/02 A2990", "Observation Time:", "121651Z"},
        {"KPHX 121651Z 09004KT 9999 CLR 30/02 A2990", "Visibility:", "6 SM (10.0 km)"},
        {"KPHX 121651Z 00000KT 9999 BKN///TCU OVC030 18/ A2990", "Wind:", "CALM"},
        {"KPHX 121651Z 00000KT 9999 BKN///TCU OVC030 18/ A2990",
         "Sky Condition:", "Broken clouds (towering cumulus)"},
        {"KPHX 121651Z 00000KT 9999 BKN///TCU OVC030 18/ A2990", "Cloud Base:", "N/A"},
        {"KPHX 121651Z 00000KT 9999 BKN///TCU OVC030 18/ A2990",
         "Layer 2:", "Overcast at FL030 (3,000 feet)"},
        {"KPHX 121651Z 00000KT 9999 OVC030 BKN/// 18/ A2990", "Layer 2:", "Broken clouds"},
        {"KPHX 121651Z 00000KT 9999 BKN///TCU OVC030 18/ A2990", "Temperature/Dew Point:", "18/ °C"},
        {"KPHX 121651Z", "Wind:", "N/A"},
        {"KPHX 121651Z", "Visibility:", "N/A"},
        {"KPHX 121651Z", "Sky Condition:", "N/A"},
        {"KPHX 121651Z", "Cloud Base:", "N/A"},
        {"KPHX 121651Z", "Temperature/Dew Point:", "N/A"},
        {"KPHX 121651Z", "Altimeter:", "N/A"},
        {"KSEA&A130 121650Z 27010KT 20KM&B-1500&D3000 BR", "Altimeter:", "N/A inches (N/A hPa)"},
        {"KSEA&A130 121650Z 27010KT 20KM&B-1500&D3000 BR", "Station Altitude:", "427 ft (130 m)"},
        {"KSEA&A130 121650Z 27010KT 20KM&B-1500&D3000 BR", "Observation Time:", "121650Z (Sim)"},
        {"KSEA&A130 121650Z 27010KT 20KM&B-1500&D3000 BR", "Visibility:", "12 SM (20.0 km)"},
    };
    // Decoded as UTF-8 because the expected temperature holds a degree sign.
    for (const Case& c : cases)
        EXPECT_EQ(RowValue(TranslateMetar(QString::fromUtf8(c.Metar)), QString::fromUtf8(c.Label)),
                  QString::fromUtf8(c.Value))
            << c.Metar << " / " << c.Label;
}

TEST(MetarPresenter, SimulatorTextIsEscaped)
{
    // The station ends at the "&", so the heading shows just the tag, in escaped form.
    const QString page = TranslateMetar(u"<i>&x 121650Z 27010KT");
    EXPECT_TRUE(page.contains(u"METAR FOR &lt;i&gt;</td>")) << page.toStdString();
    EXPECT_FALSE(page.contains(u"<i>"));
}

TEST(MetarPresenter, ResultReadsTheListEachTime)
{
    TMetarParser parser;
    parser.Parse(u"KPHX 121651Z 09004KT 9999 CLR 30/02 A2990");
    // Built once, before the second Parse; the parser is declared first and so outlives it.
    TMetarPresenter presenter(parser.Response());
    const QString first = presenter.Result();
    // A second call must not add to the page of the first.
    EXPECT_EQ(presenter.Result(), first);
    parser.Parse(u"EGKK 121650Z 22012KT 4000 FEW012 12/09 Q1009");
    EXPECT_TRUE(presenter.Result().contains(u"METAR FOR EGKK"));
}
