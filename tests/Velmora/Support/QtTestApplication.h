#pragma once

namespace velmora::test {

// Runs queued calls and posted events until none are left.
void drainEvents();

} // namespace velmora::test
