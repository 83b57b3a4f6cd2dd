#pragma once
// "The ANSI code page" of the program's files is Windows-1252, whatever the
// machine's locale: one table, used by every reader and writer of such files.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// The UTF-16 code unit of a Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same number, as Windows does.
char16_t AnsiToUnicode(unsigned char Byte);

// The Windows-1252 byte of a code unit, or -1 when the code page has none.
int UnicodeToAnsi(char16_t Ch);

inline bool IsAnsiChar(char16_t Ch) { return UnicodeToAnsi(Ch) >= 0; }

// True when every character of the text has a Windows-1252 byte.
bool IsAnsiText(const QString& Text);

// Decodes Windows-1252 bytes.
QString AnsiToString(const QByteArray& Bytes);
QString AnsiToString(const char* Data, qsizetype Length);
// The same into Out, which has room for Length code units. Short runs of
// ASCII (most values in files) are copied in place.
void AnsiToCharsLong(const char* Data, qsizetype Length, char16_t* Out);
inline void AnsiToChars(const char* Data, qsizetype Length, char16_t* Out)
{
    if (Length <= 16) {
        unsigned high = 0;
        for (qsizetype i = 0; i < Length; ++i) {
            const auto b = static_cast<unsigned char>(Data[i]);
            Out[i] = b;
            high |= b;
        }
        if (high < 0x80)
            return;
    }
    AnsiToCharsLong(Data, Length, Out);
}

// Encodes a text; characters without a byte become Replacement.
QByteArray StringToAnsi(const QString& Text, char Replacement = '?');

// Reads AStream to its end in blocks of ABlockSize bytes and hands each line,
// decoded from Windows-1252, to AOnLine. Lines end at CR, LF or CR LF, also
// when a CR LF pair is split between two blocks; a last line without an end
// counts. A read error raises EInOutError with AErrorFormat, its "%1" replaced
// by the stream's error text.
void ReadAnsiLines(QIODevice& AStream, const std::function<void(const QString& ALine)>& AOnLine,
                   const QString& AErrorFormat, qint64 ABlockSize = 65536);
