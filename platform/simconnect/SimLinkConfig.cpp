/*
 * Picks the network endpoint for an open call. FindEndpoint fills in the local default first, then
 * reads SimConnect.cfg from the current folder and after it from the documents folder, and hands
 * the text to EndpointFromConfig. The first file with a matching section decides, even when its
 * port is unusable. A file that can't be read or lacks the section is passed over, and the default
 * stands if none matches.
 */
#include "SimLinkConfig.h"

#include "SimLinkProtocol.h"
#include "platform/SimConnectTypes.h"
#include "platform/UUserDirs.h"

#include <fstream>
#include <netdb.h>
#include <sstream>
#include <sys/socket.h>

namespace simlink {

namespace {

std::string Trim(std::string_view AText)
{
    std::size_t b = 0, e = AText.size();
    while (b < e && static_cast<unsigned char>(AText[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(AText[e - 1]) <= ' ')
        --e;
    return std::string(AText.substr(b, e - b));
}

std::string Lower(std::string AText)
{
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return AText;
}

bool ReadFile(const std::string& APath, std::string& AText)
{
    std::ifstream in(APath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    AText = text.str();
    return true;
}

} // namespace

bool EndpointFromConfig(std::string_view AText, std::uint32_t AIndex, TEndpoint& AEndpoint, bool& AValid)
{
    const std::string wanted = "simconnect." + std::to_string(AIndex);
    bool inSection = false, found = false;
    std::string protocol, address, port;
    std::size_t start = 0;
    // Runs once more at start == size, so a last line without a line feed is read too; after it,
    // start is size + 1 and the loop ends.
    while (start <= AText.size()) {
        std::size_t end = AText.find('\n', start);
        if (end == std::string_view::npos)
            end = AText.size();
        const std::string line = Trim(AText.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // A lone "[" fails the second test, so the line has at least two characters here and
        // size() - 2 can't wrap around.
        if (line.front() == '[' && line.back() == ']') {
            const std::string section = Lower(Trim(std::string_view(line).substr(1, line.size() - 2)));
            inSection = section == wanted || (AIndex == 0 && section == "simconnect");
            // Once set it stays set; if a matching section comes twice, the later values replace
            // the earlier ones.
            found = found || inSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        const std::string key = Lower(Trim(std::string_view(line).substr(0, equals)));
        const std::string value = Trim(std::string_view(line).substr(equals + 1));
        if (key == "protocol")
            protocol = Lower(value);
        else if (key == "address")
            address = value;
        else if (key == "port")
            port = value;
    }
    if (!found)
        return false;
    std::uint32_t number = 0;
    // A missing port leaves number at 0 and fails. 70000 parses but is out of range; AEndpoint is
    // filled all the same, so the caller has to look at AValid.
    AValid = ParseUInt32(port, number) && number >= 1 && number <= 65535;
    AEndpoint.Address = address.empty() ? SIMCONNECT_DEFAULT_ADDRESS : address;
    AEndpoint.Port = int(number);
    AEndpoint.Family = protocol == "ipv4" ? AF_INET : protocol == "ipv6" ? AF_INET6 : AF_UNSPEC;
    return true;
}

bool FindEndpoint(std::uint32_t AConfigIndex, TEndpoint& AEndpoint)
{
    AEndpoint = TEndpoint{SIMCONNECT_DEFAULT_ADDRESS, SIMCONNECT_DEFAULT_PORT, AF_INET};
    if (AConfigIndex == SIMCONNECT_OPEN_CONFIGINDEX_LOCAL)
        return true;
    // The file written for this open in the current folder, else the
    // user's own file in the documents folder, the one the program's
    // Help > Edit SimConnect.cfg... opens.
    const std::string folders[] = {".", UserDir("DOCUMENTS", "Documents")};
    for (const std::string& folder : folders) {
        std::string text;
        if (folder.empty() || !ReadFile(folder + "/SimConnect.cfg", text))
            continue;
        TEndpoint entry;
        bool valid = false;
        if (EndpointFromConfig(text, AConfigIndex, entry, valid)) {
            // AEndpoint still holds the local default here, and the next folder isn't tried.
            if (!valid)
                return false;
            AEndpoint = entry;
            return true;
        }
    }
    return true;
}

} // namespace simlink
