#pragma once

// Included once by each test program that runs a cpp-httplib server. The server's library is not
// built with ThreadSanitizer, so the synchronisation inside it is invisible to the sanitizer; only
// races in our own code are of interest.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so\n";
}
#endif
