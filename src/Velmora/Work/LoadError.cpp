#include "Velmora/Work/LoadError.h"

#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Networking/URLError.h"

namespace velmora {

WeatherError weatherError(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const WeatherError& error) {
        return error;
    } catch (const CancellationError&) {
        return WeatherError::cancelled();
    } catch (const URLError& failure) {
        // A transport failure that escaped the client: cancelled, or else the network is gone.
        return failure.code() == URLError::cancelled ? WeatherError::cancelled()
                                                     : WeatherError::offline();
    } catch (const std::exception& other) {
        return WeatherError::decoding(other.what());
    } catch (...) {
        return WeatherError::decoding("an unknown error");
    }
}

} // namespace velmora
