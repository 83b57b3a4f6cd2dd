#pragma once
// Where SimConnect_Open finds the simulator: the entry of SimConnect.cfg
// named by the configuration index, else this computer at the default port
// (PROTOCOL.md, "Which simulator").
#include <cstdint>
#include <string>
#include <string_view>

namespace simlink {

struct TEndpoint
{
    std::string Address;
    int Port = 0;
    int Family = 0; // AF_INET, AF_INET6 or AF_UNSPEC
};

// False when the entry is there but its port is not 1 to 65535.
bool FindEndpoint(std::uint32_t AConfigIndex, TEndpoint& AEndpoint);

// The entry of a configuration text; false when the text has no such section.
// AValid is false when the section's port is unusable.
bool EndpointFromConfig(std::string_view AText, std::uint32_t AIndex, TEndpoint& AEndpoint, bool& AValid);

} // namespace simlink
