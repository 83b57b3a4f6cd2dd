#pragma once
// One line of a tool's output: the text in the terminal's encoding and a
// line end, flushed at once so that a caller reading the tool's output (a
// test, a pipe) sees each line as it happens.
#include <QString>
#include <cstdio>

inline void PrintLine(const QString& AText, FILE* AStream = stdout)
{
    std::fputs(AText.toLocal8Bit().constData(), AStream);
    std::fputc('\n', AStream);
    std::fflush(AStream);
}
