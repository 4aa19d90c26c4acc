#include "ZodezudArir/Networking/SharedBytes.h"

#include <utility>

namespace velmora {

namespace {

const std::shared_ptr<const std::vector<std::uint8_t>>& noBytes() {
    static const auto none = std::make_shared<const std::vector<std::uint8_t>>();
    return none;
}

} // namespace

SharedBytes::SharedBytes() : bytes_(noBytes()) {}

SharedBytes::SharedBytes(std::vector<std::uint8_t> bytes)
    : bytes_(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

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

} // namespace velmora
