/*
 * Runs a local HTTP server that logs each "/api" request, waits while its query is held, and
 * replies with what a callback gives for that query. The handler runs on the server's threads and
 * the test on its own, so the callback, holds, log and stop flag are shared under one mutex, with
 * one condition variable for both directions. The free functions at the end build GeoJSON bodies
 * for such answers.
 */
#pragma once

#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Support/LocalListening.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test {

// A Photon stand-in on 127.0.0.1 that answers "/api" with what the test sets. A request whose
// text is in `held` waits until the test releases it (or the server stops), so a test can keep
// one answer back while others come through.
class PhotonServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    struct Received {
        std::string query;
        std::string userAgent;
        std::string target;
    };

    PhotonServer() {
        server_.Get("/api", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string query = request.get_param_value("q");
            Answer answer;
            {
                // The lock ends with this block, before the response is filled in.
                std::unique_lock lock(mutex_);
                received_.push_back(
                    {query, request.get_header_value("User-Agent"), request.target});
                changed_.notify_all();
                // A query still held after 30 seconds is answered anyway, so a forgotten release()
                // can't block the handler forever.
                changed_.wait_for(lock, std::chrono::seconds(30),
                                  [&] { return stopping_ || !held_.contains(query); });
                // Runs with mutex_ locked: a callback that calls hold(), release() or received()
                // on this server would deadlock. It is looked up after the wait, so a callback set
                // during a hold applies.
                answer = answerFor_(query);
            }
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType);
        });
        // Last, so the route is registered before the first request can arrive.
        port_ = listenOnLocalPort(server_, listener_);
    }

    ~PhotonServer() {
        {
            // The flag must be set before stop() and join(), or a handler waiting on a held query
            // would keep the shutdown waiting. The join must finish here because the handler uses
            // members that are destroyed before server_.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        listener_.join();
    }

    // The handler captures this, so the object has to stay where it was built.
    PhotonServer(const PhotonServer&) = delete;
    PhotonServer& operator=(const PhotonServer&) = delete;

    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }

    void answer(std::function<Answer(const std::string& query)> answerFor) {
        std::lock_guard lock(mutex_);
        answerFor_ = std::move(answerFor);
    }
    void hold(const std::string& query) {
        std::lock_guard lock(mutex_);
        held_.insert(query);
    }
    void release(const std::string& query) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(query);
        }
        changed_.notify_all();
    }

    // Waits, up to a few seconds, until `count` requests have arrived.
    bool waitForRequests(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10),
                                 [&] { return received_.size() >= count; });
    }
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Until a test sets a callback, each query finds nothing.
    std::function<Answer(const std::string&)> answerFor_ = [](const std::string&) {
        return Answer{200, R"({"type":"FeatureCollection","features":[]})"};
    };
    std::set<std::string> held_;
    std::vector<Received> received_;
    bool stopping_ = false;
};

// A Photon feature with the given properties (a JSON object's members) at the position.
inline std::string photonFeature(const std::string& properties, double latitude, double longitude) {
    // GeoJSON puts longitude first, the reverse of the parameters: latitude 42.5 and longitude
    // -78.5 go out as -78.5, then 42.5.
    return R"({"type":"Feature","geometry":{"type":"Point","coordinates":[)" +
           DecimalText::shortest(longitude) + "," + DecimalText::shortest(latitude) +
           R"(]},"properties":{)" + properties + "}}";
}

inline std::string photonCollection(const std::vector<std::string>& features) {
    std::string joined;
    for (const std::string& feature : features) {
        // The comma goes in only once something is joined, so no features give an empty array.
        joined += (joined.empty() ? "" : ",") + feature;
    }
    return R"({"type":"FeatureCollection","features":[)" + joined + "]}";
}

} // namespace velmora::test
