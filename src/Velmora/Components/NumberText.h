#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Numbers written into view texts, always with "." as the decimal point whatever the locale
// (Qt sets the C locale from the environment).
std::string integerText(std::int64_t value);
// As C's "%.<precision>f" writes it: rounded, without grouping.
std::string fixedText(double value, int precision);

} // namespace velmora
