#pragma once

#include "ZodezudArir/Models/WeatherError.h"

#include <exception>

namespace velmora {

// Turns whatever a load threw into the one error shown to users.
WeatherError weatherError(std::exception_ptr thrown);

} // namespace velmora
