#pragma once
// The METAR page: the decoder's response as one small HTML page, built as an
// element tree and written by the XML writer (so every value is escaped).
#include "livedata/MetarParser.h"

#include <QString>

class TMetarPresenter
{
public:
    // Keeps the list; it must live as long as the presenter.
    explicit TMetarPresenter(const TNameValueList& ADictionary) : FData(ADictionary) {}

    // Builds the page from the list as it is now.
    QString Result() const;

protected:
    // The value of a key, empty when absent.
    QString GetValue(QStringView AKey) const { return FData.Value(AKey); }

private:
    const TNameValueList& FData;
};

// The page of one METAR text: a parser, its response and a presenter.
QString TranslateMetar(QStringView AMetar);
