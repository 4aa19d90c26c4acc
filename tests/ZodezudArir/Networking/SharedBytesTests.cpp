#include "ZodezudArir/Networking/SharedBytes.h"
#include "ZodezudArir/Support/Bytes.h"

#include <gtest/gtest.h>
#include <utility>

namespace velmora {
namespace {

// A body held once gives up its buffer; one held twice is copied, so the other holder keeps it.
TEST(SharedBytesTests, TakingMovesTheBytesOnlyFromTheirOneHolder) {
    SharedBytes alone(bytes("radar frame"));
    const std::uint8_t* buffer = alone.bytes().data();
    const auto taken = std::move(alone).takeBytes();
    EXPECT_EQ(text(taken), "radar frame");
    EXPECT_EQ(taken.data(), buffer);

    SharedBytes held(bytes("radar legend"));
    const SharedBytes other = held;
    const auto copied = std::move(held).takeBytes();
    EXPECT_EQ(text(copied), "radar legend");
    EXPECT_NE(copied.data(), other.bytes().data());
    EXPECT_EQ(text(other), "radar legend");
}

} // namespace
} // namespace velmora
