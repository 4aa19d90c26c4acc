#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

// A body that never changes once made, shared by everyone who holds it, so that handing it on
// copies no bytes. It reads as the vector it holds, which is what readers of bodies take.
class SharedBytes {
public:
    SharedBytes();
    // Implicit, so that a body arriving as a vector can be kept as it is.
    SharedBytes(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& bytes() const;
    operator const std::vector<std::uint8_t>&() const;
    bool empty() const;
    std::size_t size() const;
    // The bytes as a vector of the caller's own: moved out when no one else holds this body
    // (which is then left empty), copied otherwise, so the other holders keep theirs.
    std::vector<std::uint8_t> takeBytes() &&;

private:
    // Never changed while shared; only takeBytes moves out of a body held by no one else.
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;
};

} // namespace velmora
