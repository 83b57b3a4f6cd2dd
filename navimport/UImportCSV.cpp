#include "navimport/UImportCSV.h"

#include <cmath>

#include "foundation/UFormat.h"
#include "foundation/UStrUtils.h"
#include "navimport/UImportReaders.h"

namespace {

// A cursor over the text; the column map tells for every header field the
// position of its cell in the row, or -1 when it is not wanted.
class TCSVReader
{
public:
    explicit TCSVReader(const QString& AText) : FText(AText), FEnd(AText.size()) {}

    bool AtEnd() const { return FPos >= FEnd; }

    // The header line, every field collected.
    QStringList ReadHeader()
    {
        QStringList fields;
        for (;;) {
            QString field;
            ReadField(&field);
            fields.append(field);
            if (!AtComma())
                break;
            ++FPos;
        }
        EndLine();
        return fields;
    }

    // One line into ARow (one cell per wanted column); false when it is blank.
    bool ReadLine(const std::vector<int>& AColumnMap, size_t AWantedCount, TCSVRow& ARow)
    {
        ARow.assign(AWantedCount, QString());
        bool blank = true;
        size_t fieldNo = 0;
        for (;;) {
            const int cell = fieldNo < AColumnMap.size() ? AColumnMap[fieldNo] : -1;
            if (cell >= 0) {
                QString field;
                ReadField(&field);
                if (!field.isEmpty())
                    blank = false;
                ARow[size_t(cell)] = std::move(field);
            } else {
                ReadField(nullptr);
            }
            ++fieldNo;
            if (!AtComma())
                break;
            ++FPos;
            blank = false;
        }
        EndLine();
        return !blank;
    }

private:
    bool AtComma() const { return FPos < FEnd && FText[FPos] == u','; }

    void EndLine()
    {
        if (FPos < FEnd && FText[FPos] == u'\r')
            ++FPos;
        if (FPos < FEnd && FText[FPos] == u'\n')
            ++FPos;
    }

    // One field; AField null passes over it.
    void ReadField(QString* AField)
    {
        if (FPos < FEnd && FText[FPos] == u'"') {
            ++FPos;
            for (;;) {
                const qsizetype quote = FText.indexOf(u'"', FPos);
                const qsizetype stop = quote < 0 ? FEnd : quote;
                if (AField)
                    AField->append(QStringView(FText).mid(FPos, stop - FPos));
                FPos = stop;
                if (quote < 0)
                    break;
                ++FPos; // the quote
                if (FPos < FEnd && FText[FPos] == u'"') {
                    if (AField)
                        AField->append(u'"');
                    ++FPos;
                    continue;
                }
                break;
            }
        }
        const qsizetype start = FPos;
        while (FPos < FEnd) {
            const char16_t c = FText[FPos].unicode();
            if (c == u',' || c == u'\r' || c == u'\n')
                break;
            ++FPos;
        }
        if (AField && FPos > start)
            AField->append(QStringView(FText).mid(start, FPos - start));
    }

    const QString& FText;
    qsizetype FPos = 0;
    const qsizetype FEnd;
};

} // namespace

QString ParseCSV(const QString& AText, const QStringList& AWanted, TCSVRows& ARows)
{
    ARows.clear();
    TCSVReader reader(AText);
    const QStringList header = reader.ReadHeader();
    std::vector<int> columnMap(size_t(header.size()), -1);
    std::vector<bool> found(size_t(AWanted.size()), false);
    for (qsizetype f = 0; f < header.size(); ++f) {
        const QString name = header[f].trimmed();
        for (qsizetype w = 0; w < AWanted.size(); ++w)
            if (name.compare(AWanted[w], Qt::CaseInsensitive) == 0) {
                columnMap[size_t(f)] = int(w);
                found[size_t(w)] = true;
                break;
            }
    }
    QStringList missing;
    for (qsizetype w = 0; w < AWanted.size(); ++w)
        if (!found[size_t(w)])
            missing.append(AWanted[w]);
    if (!missing.isEmpty())
        return missing.join(QStringLiteral(", "));

    ARows.reserve(1024);
    TCSVRow row;
    while (!reader.AtEnd())
        if (reader.ReadLine(columnMap, size_t(AWanted.size()), row))
            ARows.push_back(std::move(row));
    ARows.shrink_to_fit();
    return {};
}

QString CleanText(const QString& AText)
{
    QString text = AText;
    for (QChar& c : text) {
        if (c == u':')
            c = u'-';
        else if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return TrimmedText(text);
}

bool ParseRunwayDesignator(const QString& AText, QString& ANumber, QString& ASide)
{
    if (AText.size() < 2 || AText.size() > 3)
        return false;
    const char16_t d0 = AText[0].unicode();
    const char16_t d1 = AText[1].unicode();
    if (d0 < u'0' || d0 > u'9' || d1 < u'0' || d1 > u'9')
        return false;
    const int number = (d0 - u'0') * 10 + (d1 - u'0');
    if (number < 1 || number > 36)
        return false;
    QString side;
    if (AText.size() == 3) {
        const char16_t s = AText[2].unicode();
        if (s != u'L' && s != u'C' && s != u'R')
            return false;
        side = AText.mid(2);
    }
    ANumber = AText.left(2);
    ASide = side;
    return true;
}

QString FormatBearing(double ADegrees)
{
    // fmod first: a damaged table's 1e20 would not fit the whole number.
    long long whole = std::llrint(std::nearbyint(std::fmod(ADegrees, 360.0))); // halves to even
    whole %= 360;
    if (whole <= 0)
        whole += 360;
    return FormatInv(u"%.3d", {whole});
}

bool TryParseFeet(const QString& ACell, double& AFeet)
{
    double value = 0;
    if (!TryParseNumber(ACell.trimmed(), value) || std::abs(value) > MaxFeet)
        return false;
    AFeet = value;
    return true;
}

QString FiveDigits(double AFeet)
{
    if (!(std::abs(AFeet) <= MaxFeet))
        return {};
    return FormatInv(u"%.5d", {qint64(std::nearbyint(AFeet))});
}

QString PositiveFeet(double AFeet)
{
    if (!(AFeet <= MaxFeet) || std::nearbyint(AFeet) <= 0)
        return {};
    return FormatInv(u"%d", {qint64(std::nearbyint(AFeet))});
}
