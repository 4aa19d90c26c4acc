/*
 * Plays scripted answers to requests by URL. A send is logged first, then waits while its URL is
 * held, then takes the next answer of that URL's script and returns or throws it. One mutex guards
 * scripts, holds and log, and one condition variable wakes both held sends and tests waiting for
 * sends.
 */
#include "ZodezudArir/Support/FakeTransport.h"

#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Support/Bytes.h"

#include <algorithm>
#include <chrono>

namespace velmora {

FakeTransport::Answer FakeTransport::ok(std::string_view body) {
    return Answer{200, bytes(body), {}, nullptr};
}

FakeTransport::Answer
FakeTransport::status(int statusCode,
                      std::vector<std::pair<std::string, std::string>> headerFields) {
    return Answer{statusCode, {}, std::move(headerFields), nullptr};
}

void FakeTransport::answer(const std::string& url, Answer answer) {
    std::lock_guard lock(mutex_);
    scripts_[url].push_back(std::move(answer));
}

void FakeTransport::hold(const std::string& url) {
    std::lock_guard lock(mutex_);
    held_.insert(url);
}

void FakeTransport::release(const std::string& url) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(url);
    }
    changed_.notify_all();
}

bool FakeTransport::waitForSends(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return requests_.size() >= count; });
}

std::vector<HTTPRequest> FakeTransport::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t FakeTransport::sendCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

HTTPTransport::Reply FakeTransport::send(const HTTPRequest& request, std::stop_token stop) {
    Answer answer;
    {
        std::unique_lock lock(mutex_);
        requests_.push_back(request);
        // The request is logged before any waiting, so waitForSends() sees held ones too.
        changed_.notify_all();
        changed_.wait(lock, stop, [&] { return !held_.contains(request.url); });
        // Comes before nextAnswer(), so a cancelled send uses up no answer.
        CancellationError::throwIfRequested(stop);
        answer = nextAnswer(request.url);
    }
    if (answer.failure) {
        std::rethrow_exception(answer.failure);
    }
    return Reply{std::move(answer.body), HTTPResponse{answer.statusCode, answer.headerFields}};
}

// Called by send() with mutex_ already locked; it must not lock again.
FakeTransport::Answer FakeTransport::nextAnswer(const std::string& url) {
    const auto script = scripts_.find(url);
    // Returns before counting, so a script added later still starts at its first answer.
    if (script == scripts_.end() || script->second.empty()) {
        return status(404);
    }
    auto& index = served_[url];
    // With answers A and B, successive sends get A, B, B. The check above keeps size() - 1 from
    // wrapping on an empty script.
    const Answer answer = script->second[std::min(index, script->second.size() - 1)];
    ++index;
    return answer;
}

} // namespace velmora
