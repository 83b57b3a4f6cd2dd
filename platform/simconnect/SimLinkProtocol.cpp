/*
 * Turns lines into fields and numbers and back, and cuts a received byte stream into lines.
 * TLineBuffer takes bytes in portions of any size through Append, and NextLine is then called
 * until it returns false; SplitFields and the parsers can work on the line it gave. The parsers
 * write their result only on success, so a caller's default survives bad text.
 */
#include "SimLinkProtocol.h"

#include <charconv>
#include <cmath>

namespace simlink {

// The views point into ALine's characters, so those must outlive the result. "a", two TABs and "b"
// give three fields, the middle one empty.
std::vector<std::string_view> SplitFields(std::string_view ALine)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = ALine.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(ALine.substr(start));
            return fields;
        }
        fields.push_back(ALine.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string JoinLine(const std::vector<std::string>& AFields)
{
    std::string line;
    for (std::size_t i = 0; i < AFields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += AFields[i];
    }
    line += '\n';
    return line;
}

bool ParseUInt32(std::string_view AText, std::uint32_t& AValue)
{
    // Ten digits are the length of 4294967295, the largest value. Any ten digits fit the 64-bit v,
    // so 4294967296 is parsed and then refused by the range check.
    if (AText.empty() || AText.size() > 10)
        return false;
    for (char c : AText)
        if (c < '0' || c > '9')
            return false;
    std::uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), v);
    if (ec != std::errc() || ptr != AText.data() + AText.size() || v > 0xFFFFFFFFull)
        return false;
    AValue = std::uint32_t(v);
    return true;
}

bool ParseDouble(std::string_view AText, double& AValue)
{
    if (AText.empty() || AText.size() > 64)
        return false;
    // Keeps out "inf" and "nan", which from_chars would accept.
    for (char c : AText)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    const char* b = AText.data();
    if (*b == '+')
        ++b;
    double v = 0;
    auto [ptr, ec] = std::from_chars(b, AText.data() + AText.size(), v);
    // from_chars stops at the first character it can't use: "1.5.2" yields 1.5 with ptr short of
    // the end, and is refused.
    if (ec != std::errc() || ptr != AText.data() + AText.size() || !std::isfinite(v))
        return false;
    AValue = v;
    return true;
}

std::string FormatDouble(double AValue)
{
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, AValue);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

std::string FormatUInt(std::uint64_t AValue)
{
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, AValue);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

bool IsFieldText(std::string_view AText)
{
    for (char c : AText)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

bool IsStationCode(std::string_view AText)
{
    if (AText.empty() || AText.size() > 8)
        return false;
    for (char c : AText)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

void TLineBuffer::Append(const char* AData, std::size_t ACount)
{
    if (FOverflow)
        return;
    if (FStart > 0 && FStart == FData.size()) {
        FData.clear();
        FStart = 0;
    }
    FData.append(AData, ACount);
}

bool TLineBuffer::NextLine(std::string& ALine)
{
    if (FOverflow)
        return false;
    const std::size_t end = FData.find('\n', FStart);
    if (end == std::string::npos) {
        // An unfinished line may hold 65536 bytes; one more sets the overflow for good. Otherwise
        // consumed bytes are dropped here only once more than 65536 have piled up, which spares
        // moving the rest after each line.
        if (FData.size() - FStart > MaxLineBytes)
            FOverflow = true;
        else if (FStart > MaxLineBytes) {
            FData.erase(0, FStart);
            FStart = 0;
        }
        return false;
    }
    if (end - FStart > MaxLineBytes) {
        FOverflow = true;
        return false;
    }
    ALine.assign(FData, FStart, end - FStart);
    // The length check came first, so a CR counts towards the limit.
    if (!ALine.empty() && ALine.back() == '\r')
        ALine.pop_back();
    FStart = end + 1;
    return true;
}

} // namespace simlink
