#pragma once
// The METAR decoder: one METAR text into a flat list of named values, the
// response, from which the METAR page is built (UMetarPresenter).
//
// Two decoders share the parser and the response. An ordinary report is read
// group by group with regular expressions (ParseStandard); the simulator's
// extended METAR, whose groups carry extra fields behind "&" and which has
// groups for winds and visibility aloft, is read by a state machine
// (ParseExtended). Parse picks the state machine when any token
// holds "&" or when the text has fewer than two tokens.
//
// Every number in the response is text in the user's regional format.
#include "foundation/UStrUtils.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

// A name-value list: one entry per key in the order first written, keys
// compared ignoring ASCII case. Writing an empty value removes the key, so an
// absent key and an empty one are the same thing.
class TNameValueList
{
public:
    QString Value(QStringView AName) const;
    bool Contains(QStringView AName) const { return IndexOf(AName) >= 0; }
    void SetValue(const QString& AName, const QString& AValue);
    void Remove(QStringView AName);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const QString& NameAt(int AIndex) const { return FItems[AIndex].first; }
    const QString& ValueAt(int AIndex) const { return FItems[AIndex].second; }
    // Every entry as "name=value", one a line (for logs and tools).
    QString Text() const;

private:
    int IndexOf(QStringView AName) const;

    QList<QPair<QString, QString>> FItems;
};

enum TMetarParserState
{
    metarICAO,
    metarReportType,
    metarAuto,
    metarDateTime,
    metarSurfaceWinds,
    metarWindsAloft,
    metarMinMaxWinds,
    metarSurfaceVisibility,
    metarVisibilityAloft,
    metarRVR,
    metarPresentConditions,
    metarSkyConditions,
    metarTemperature,
    metarAltimeter,
    metarEnd
};

class TMetarParser
{
public:
    TMetarParser() = default;
    virtual ~TMetarParser() = default;
    TMetarParser(const TMetarParser&) = delete;
    TMetarParser& operator=(const TMetarParser&) = delete;

    // Decodes one text into Response, replacing what an earlier call left
    // there. Never fails: what cannot be read is skipped.
    void Parse(QStringView AMetar);

    // Valid until the next Parse or the parser's end.
    const TNameValueList& Response() const { return FResponse; }

    TMetarParserState State() const { return FState; }
    void SetState(TMetarParserState AValue) { FState = AValue; }
    const TStrArray& Token() const { return FToken; }
    void SetToken(const TStrArray& AValue) { FToken = AValue; }
    int Current() const { return FCurrent; }
    void SetCurrent(int AValue) { FCurrent = AValue; }

private:
    void ParseStandard();
    // False (and nothing set) for a distance no report can mean.
    bool SetVisibility(double AMeters);
    void ParseExtended();
    void ExtendedStep(const QString& AToken);
    void WriteCounts(int ATokens);

    TMetarParserState FState = metarICAO;
    TStrArray FToken;
    int FCurrent = 0;
    int FSkyConditionNum = 0;
    int FTemperatureNum = 0;
    TNameValueList FResponse;
};

// The station a report is of, as its text names it: the first token after
// the report's type words ("METAR", "SPECI", "COR"), without the extended
// fields behind "&". Unlike the decoder's "ICAO", any code: "S43" and "00AA"
// are stations too. Empty for a text without one.
QString MetarStation(QStringView AMetar);

// The cover of an extended sky group's code in words: oktas and a cloud type
// ("8ST" is "Overcast (8/8) Stratus") or a cover abbreviation ("BKN (Broken)").
QString CloudLayerName(const QString& ACode);

// The 16-point compass name of a direction: "N" up to 11.25 degrees (and for
// negative values and those above 348.75), "NNE" up to 33.75, and so on.
QString CardinalDirection(double Degrees);

// Shared by both decoders and the page.
namespace metartext {
// The shortest text of a value with up to 15 significant digits, in the
// regional decimal separator, without thousands separators.
QString NumberText(double AValue);
// The local time now as "yyyy/mm/dd hh:nn:ss" with the regional date and
// time separators.
QString LocalTimeText();
// Characters AStart (0-based) to AStart + ACount - 1 of a text; a copy
// beyond the end is empty or shorter.
inline QString Copy(const QString& AText, qsizetype AStart, qsizetype ACount)
{
    return AStart >= AText.size() ? QString() : AText.mid(AStart, ACount);
}
} // namespace metartext
