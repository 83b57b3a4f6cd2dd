#pragma once
// The texts of the demo grid: eight columns of made-up navigation points,
// computed from the row number, so that a grid of any length needs no data.
// components-demo shows them, and bench-vlist gives the same texts to both
// lists it compares.
#include <QLocale>
#include <QString>

inline constexpr int DemoColumnCount = 8;

inline QString DemoColumnCaption(int ACol)
{
    static const char* const captions[DemoColumnCount] = {"No.",       "Ident",     "Name", "Latitude",
                                                          "Longitude", "Elevation", "Type", "Country"};
    return ACol >= 0 && ACol < DemoColumnCount ? QString::fromLatin1(captions[ACol]) : QString();
}

inline int DemoColumnWidth(int ACol)
{
    static const int widths[DemoColumnCount] = {70, 70, 150, 90, 100, 80, 80, 90};
    return ACol >= 0 && ACol < DemoColumnCount ? widths[ACol] : 0;
}

// An identifier of letters for a row: A, B, ..., Z, AA, AB, ...
inline QString DemoRowIdent(int ARow)
{
    QString text;
    qint64 n = qint64(ARow) + 1;
    while (n > 0) {
        --n;
        text.prepend(QChar(u'A' + int(n % 26)));
        n /= 26;
    }
    return text;
}

inline QString DemoCellText(int ARow, int ACol)
{
    static const char* const types[] = {"VOR", "NDB", "FIX", "APT", "DME"};
    static const char* const countries[] = {"Norway", "Chile", "Japan", "Kenya", "Canada", "Peru", "Spain"};
    const quint32 hash = quint32(ARow) * 2654435761u;
    const QLocale c = QLocale::c();
    switch (ACol) {
    case 0:
        return QString::number(ARow + 1);
    case 1:
        return DemoRowIdent(ARow);
    case 2:
        return QStringLiteral("Point %1").arg(ARow + 1, 7, 10, QLatin1Char('0'));
    case 3:
        return c.toString(-90.0 + (hash % 180000u) / 1000.0, 'f', 3);
    case 4:
        return c.toString(-180.0 + ((hash >> 8) % 360000u) / 1000.0, 'f', 3);
    case 5:
        return QString::number(int(hash % 12000u)) + QStringLiteral(" ft");
    case 6:
        return QString::fromLatin1(types[hash % 5u]);
    case 7:
        return QString::fromLatin1(countries[(hash >> 4) % 7u]);
    default:
        return QString();
    }
}
