#include "ZodezudArir/Networking/SharedBytes.h"

#include <utility>

namespace velmora {

namespace {

// Shared by every empty value, so no empty value ever holds it alone and moves out of it.
const std::shared_ptr<std::vector<std::uint8_t>>& noBytes() {
    static const auto none = std::make_shared<std::vector<std::uint8_t>>();
    return none;
}

} // namespace

SharedBytes::SharedBytes() : bytes_(noBytes()) {}

SharedBytes::SharedBytes(std::vector<std::uint8_t> bytes)
    : bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

const std::vector<std::uint8_t>& SharedBytes::bytes() const {
    return *bytes_;
}

SharedBytes::operator const std::vector<std::uint8_t>&() const {
    return *bytes_;
}

bool SharedBytes::empty() const {
    return bytes_->empty();
}

std::size_t SharedBytes::size() const {
    return bytes_->size();
}

std::vector<std::uint8_t> SharedBytes::takeBytes() && {
    // A count of one cannot grow meanwhile: a new holder needs this value to copy from.
    if (bytes_.use_count() != 1) {
        return *bytes_;
    }
    std::vector<std::uint8_t> taken = std::move(*bytes_);
    bytes_ = noBytes();
    return taken;
}

} // namespace velmora
