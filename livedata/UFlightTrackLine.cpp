#include "UFlightTrackLine.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QList>
#include <cmath>

namespace {

// Splits at every comma; blanks do not separate. A field that begins with a
// double quote runs to the closing quote (a doubled quote stands for one),
// and what follows it up to the next comma is appended. A trailing comma
// gives an empty last field.
QList<QString> SplitTrackFields(QStringView ALine)
{
    QList<QString> fields;
    qsizetype i = 0;
    const qsizetype n = ALine.size();
    while (true) {
        QString field;
        if (i < n && ALine[i] == u'"') {
            ++i;
            while (i < n) {
                if (ALine[i] == u'"') {
                    if (i + 1 < n && ALine[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += ALine[i++];
            }
        }
        while (i < n && ALine[i] != u',')
            field += ALine[i++];
        fields.append(field);
        if (i >= n)
            break;
        ++i; // the comma
    }
    return fields;
}

// The 15-digit text that track files have always held; for the few values
// next to the largest double that it rounds past the double range (so that
// it would no longer read) the shortest text that reads back exactly.
QString TrackNumberText(double AValue)
{
    QString text = FloatToStrInv(AValue);
    double back = 0;
    if (std::isfinite(AValue) && !TryStrToFloatInv(text, back))
        text = FloatToStrShortest(AValue);
    return text;
}

} // namespace

QString FormatTrackLine(const TTrackLineValues& AValues)
{
    QString line;
    line.reserve(14 * 12);
    for (std::size_t i = 0; i < AValues.size(); ++i) {
        if (i > 0)
            line += u',';
        line += TrackNumberText(AValues[i]);
    }
    return line;
}

bool ParseTrackLine(QStringView ALine, TTrackLineValues& AValues, bool& AHasSimTimes)
{
    AHasSimTimes = false;
    AValues.fill(0);
    const QString line = TrimmedText(ALine);
    if (line.isEmpty() || line.startsWith(u'#'))
        return false;
    const QList<QString> fields = SplitTrackFields(line);
    if (fields.size() < 12)
        return false;
    const qsizetype count = std::min<qsizetype>(fields.size(), qsizetype(AValues.size()));
    for (qsizetype i = 0; i < count; ++i) {
        QString text = TrimmedText(fields[i]);
        // A regional decimal comma (in a quoted field) is read as a point.
        const qsizetype comma = text.indexOf(u',');
        if (comma >= 0)
            text[comma] = u'.';
        double value = 0;
        if (!TryStrToFloatInv(text, value)) {
            if (i < 12)
                return false;
            value = -1;
        }
        AValues[i] = value;
    }
    AHasSimTimes =
        fields.size() >= 14 && !TrimmedText(fields[12]).isEmpty() && !TrimmedText(fields[13]).isEmpty();
    if (!AHasSimTimes) {
        AValues[12] = -1;
        AValues[13] = -1;
    }
    return true;
}
