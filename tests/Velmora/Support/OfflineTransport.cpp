/*
 * Counts each send before throwing, so sendCount includes the attempts that failed; neither
 * argument is looked at.
 */
#include "Velmora/Support/OfflineTransport.h"

#include "ZodezudArir/Networking/URLError.h"

namespace velmora::test {

HTTPTransport::Reply OfflineTransport::send(const HTTPRequest&, std::stop_token) {
    ++sends_;
    throw URLError(URLError::notConnectedToInternet,
                   "The Internet connection appears to be offline.");
}

} // namespace velmora::test
