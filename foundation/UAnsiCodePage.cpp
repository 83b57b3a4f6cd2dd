#include "UAnsiCodePage.h"

#include <array>

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t AnsiToUnicode(unsigned char Byte)
{
    if (Byte >= 0x80 && Byte <= 0x9F)
        return kHigh[Byte - 0x80];
    return Byte;
}

int UnicodeToAnsi(char16_t Ch)
{
    if (Ch < 0x80 || (Ch >= 0xA0 && Ch <= 0xFF))
        return Ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == Ch)
            return 0x80 + i;
    return -1;
}

bool IsAnsiText(const QString& Text)
{
    for (QChar c : Text)
        if (UnicodeToAnsi(c.unicode()) < 0)
            return false;
    return true;
}

QString AnsiToString(const char* Data, qsizetype Length)
{
    QString result(Length, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < Length; ++i)
        out[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(Data[i])));
    return result;
}

QString AnsiToString(const QByteArray& Bytes)
{
    return AnsiToString(Bytes.constData(), Bytes.size());
}

QByteArray StringToAnsi(const QString& Text, char Replacement)
{
    QByteArray result(Text.size(), Qt::Uninitialized);
    char* out = result.data();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const int b = UnicodeToAnsi(Text[i].unicode());
        out[i] = b < 0 ? Replacement : static_cast<char>(b);
    }
    return result;
}
