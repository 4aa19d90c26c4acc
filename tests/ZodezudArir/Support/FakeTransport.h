#pragma once

#include "ZodezudArir/Networking/HTTPTransport.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// A transport that answers by URL from scripted answers and records every request in the
// order it was sent. A URL without answers gets an empty 404.
class FakeTransport : public HTTPTransport {
public:
    struct Answer {
        int statusCode = 200;
        std::vector<std::uint8_t> body;
        std::vector<std::pair<std::string, std::string>> headerFields;
        // Thrown instead of answering when set.
        std::exception_ptr failure;
    };

    static Answer ok(std::string_view body);
    static Answer status(int statusCode,
                         std::vector<std::pair<std::string, std::string>> headerFields = {});
    template <class Error> static Answer failure(Error error) {
        return Answer{0, {}, {}, std::make_exception_ptr(std::move(error))};
    }

    // Appends to the URL's script; the last answer repeats for every later send.
    void answer(const std::string& url, Answer answer);
    // Sends of this URL wait until release(url), or end with CancellationError when their
    // stop token is triggered first.
    void hold(const std::string& url);
    void release(const std::string& url);
    // Waits (up to a few seconds) until at least `count` sends have begun.
    bool waitForSends(std::size_t count) const;

    std::vector<HTTPRequest> requests() const;
    std::size_t sendCount() const;

    Reply send(const HTTPRequest& request, std::stop_token stop) override;

private:
    Answer nextAnswer(const std::string& url);

    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::map<std::string, std::vector<Answer>> scripts_;
    std::map<std::string, std::size_t> served_;
    std::set<std::string> held_;
    std::vector<HTTPRequest> requests_;
};

} // namespace velmora
