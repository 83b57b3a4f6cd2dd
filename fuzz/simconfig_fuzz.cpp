// SimConnect.cfg as the client library reads it: any text gives an entry or
// none for every index, an entry always has an address, and a valid one a
// port from 1 to 65535. An entry of the form the tools write, put in front
// of the text, is found as written whatever follows it in other sections.
#include "FuzzSupport.h"
#include "platform/simconnect/SimLinkConfig.h"

#include <string>
#include <sys/socket.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const std::string_view text(reinterpret_cast<const char*>(AData), ASize);
    for (std::uint32_t index : {0u, 1u, 7u, 4294967295u}) {
        simlink::TEndpoint endpoint;
        bool valid = false;
        if (!simlink::EndpointFromConfig(text, index, endpoint, valid))
            continue;
        FuzzCheck(!endpoint.Address.empty(), "an entry without an address");
        FuzzCheck(!valid || (endpoint.Port >= 1 && endpoint.Port <= 65535), "a valid entry with a bad port");
    }
    // The entry of index 3 ahead of the text: the text may add to it (its
    // own [SimConnect.3] lines come later and win), so look at index 3 only
    // when the text names no such section.
    const std::string known = "[SimConnect.3]\r\nProtocol=IPv6\r\nAddress=::1\r\nPort=50501\r\n[Other]\r\n";
    if (text.find('[') == std::string_view::npos) {
        simlink::TEndpoint endpoint;
        bool valid = false;
        FuzzCheck(simlink::EndpointFromConfig(known + std::string(text), 3, endpoint, valid) && valid &&
                      endpoint.Address == "::1" && endpoint.Port == 50501 && endpoint.Family == AF_INET6,
                  "a written entry reads back otherwise");
    }
    return 0;
}
