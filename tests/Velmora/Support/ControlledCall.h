#pragma once

#include "ZodezudArir/Models/CancellationError.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <utility>
#include <variant>
#include <vector>

namespace velmora::test {

// One operation of a fake provider whose answers the test releases. Every call is recorded with
// its argument and blocks its worker thread until the test answers it: answers go to calls by
// call order (the first `answerNext` to the first call, and so on), so a test releases several
// operations in whatever order it wants. A waiting call ends with CancellationError when its stop
// token is triggered, unless the operation ignores cancellation (a result already on its way).
// `answerAll` answers every call that has no answer of its own; `hold` keeps every call waiting
// until `release`.
template <class Result, class Argument = std::monostate> class ControlledCall {
public:
    // Gives the result or throws.
    using Answer = std::function<Result(const Argument&)>;

    ~ControlledCall() { close(); }

    // Called by the fake provider, on a worker thread.
    Result operator()(const Argument& argument, std::stop_token stop) {
        Answer answer;
        {
            std::unique_lock lock(mutex_);
            const std::size_t index = arguments_.size();
            arguments_.push_back(argument);
            ++waiting_;
            waitingCalls_.emplace(index, stop);
            changed_.notify_all();
            const auto ready = [&] { return isReady(index); };
            if (ignoresCancellation_) {
                changed_.wait(lock, ready);
            } else {
                changed_.wait(lock, stop, ready);
            }
            --waiting_;
            waitingCalls_.erase(index);
            changed_.notify_all();
            if (closed_ || !ready()) {
                throw CancellationError();
            }
            answer = answers_.contains(index) ? answers_.at(index) : automatic_;
        }
        return answer(argument);
    }

    // Answers the earliest call, made or still to come, that has no answer yet.
    void answerNext(Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[nextAnswer_++] = std::move(answer);
        changed_.notify_all();
    }
    void succeedNext(Result result) {
        answerNext([result = std::move(result)](const Argument&) { return result; });
    }
    template <class Error> void failNext(Error error) {
        answerNext([error = std::move(error)](const Argument&) -> Result { throw error; });
    }
    // Answers every call without an answer of its own, waiting ones included.
    void answerAll(Answer answer) {
        std::lock_guard lock(mutex_);
        automatic_ = std::move(answer);
        changed_.notify_all();
    }
    void succeedAll(Result result) {
        answerAll([result = std::move(result)](const Argument&) { return result; });
    }
    // While held, no call returns, whatever answers it has.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    void setIgnoresCancellation(bool ignores) {
        std::lock_guard lock(mutex_);
        ignoresCancellation_ = ignores;
    }

    // Waits, up to a few seconds, until at least `count` calls have been made.
    bool waitForCalls(std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return arguments_.size() >= count; });
    }
    std::size_t callCount() const {
        std::lock_guard lock(mutex_);
        return arguments_.size();
    }
    std::vector<Argument> arguments() const {
        std::lock_guard lock(mutex_);
        return arguments_;
    }
    // Calls made and not yet answered.
    std::size_t waitingCount() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // Waiting calls that stay blocked until the test answers, releases, closes or cancels them:
    // the harness counts them to know when every worker waits for the test.
    std::size_t stuckCount() const {
        std::lock_guard lock(mutex_);
        std::size_t stuck = 0;
        for (const auto& [index, stop] : waitingCalls_) {
            if (!isReady(index) && (ignoresCancellation_ || !stop.stop_requested())) {
                ++stuck;
            }
        }
        return stuck;
    }

    // Ends every waiting call and every later one with CancellationError, and waits until no call
    // waits any more.
    void close() {
        std::unique_lock lock(mutex_);
        closed_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return waiting_ == 0; });
    }

private:
    // Called with the lock held.
    bool isReady(std::size_t index) const {
        return closed_ || (!held_ && (answers_.contains(index) || automatic_));
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    std::vector<Argument> arguments_;
    std::map<std::size_t, Answer> answers_;
    std::size_t nextAnswer_ = 0;
    Answer automatic_;
    std::size_t waiting_ = 0;
    std::map<std::size_t, std::stop_token> waitingCalls_;
    bool held_ = false;
    bool ignoresCancellation_ = false;
    bool closed_ = false;
};

} // namespace velmora::test
