#pragma once

#include <QString>
#include <string>

namespace velmora {

// A menu text shown as given: an "&" (a place named "B&B Inn") must not become a mnemonic mark,
// which would hide it and let a typed letter trigger the item.
QString menuText(const std::string& text);

} // namespace velmora
