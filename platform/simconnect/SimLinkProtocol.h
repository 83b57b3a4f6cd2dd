#pragma once
// The pieces of the simulator link's line protocol (PROTOCOL.md) that both
// its ends use: the client library SimConnect.so and tools/scripted-sim.
// Plain C++: the library links no Qt.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simlink {

constexpr int ProtocolVersion = 1;
constexpr std::size_t MaxLineBytes = 65536;

// The fields of a line, split at every TAB (an empty line is one empty field).
std::vector<std::string_view> SplitFields(std::string_view ALine);
// The fields joined by TAB and ended by LF.
std::string JoinLine(const std::vector<std::string>& AFields);

// Decimal numbers only: no blanks, no hexadecimal, no regional format.
bool ParseUInt32(std::string_view AText, std::uint32_t& AValue);
bool ParseDouble(std::string_view AText, double& AValue);
// The shortest text that reads back as the same double.
std::string FormatDouble(double AValue);
std::string FormatUInt(std::uint64_t AValue);

// A field may hold any byte but TAB, CR, LF and NUL.
bool IsFieldText(std::string_view AText);
// A weather station: 1 to 8 ASCII letters and digits.
bool IsStationCode(std::string_view AText);

// Collects received bytes and hands out complete lines (without LF, a CR
// before it dropped). A line longer than MaxLineBytes is an error from which
// the buffer does not recover.
class TLineBuffer
{
public:
    void Append(const char* AData, std::size_t ACount);
    // The next complete line; false when none is complete (or on overflow).
    bool NextLine(std::string& ALine);
    bool Overflow() const { return FOverflow; }

private:
    std::string FData;
    std::size_t FStart = 0;
    bool FOverflow = false;
};

} // namespace simlink
