#pragma once

#include <exception>
#include <string>

namespace velmora {

// A sentence for the user about why a data file couldn't be written, such as "No space left on
// device."; library prefixes and file paths are left out.
std::string saveErrorDescription(std::exception_ptr thrown);

} // namespace velmora
