#pragma once

#include <QPalette>

namespace velmora::test {

// A light palette (pale window, dark text) and a dark one (near-black window, light text).
QPalette lightPalette();
QPalette darkPalette();

} // namespace velmora::test
