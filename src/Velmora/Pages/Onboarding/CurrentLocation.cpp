/*
 * Turns a signal-driven position source into one answer per request. A request stores its
 * callback, and a position, an error, the timer or a failure at the start all lead to end(), which
 * hands over the outcome and frees the slot. The source is made on the first request and kept,
 * with its signals connected once, for the later ones.
 */
#include "Velmora/Pages/Onboarding/CurrentLocation.h"

#include <QGeoPositionInfoSource>
#include <utility>

namespace velmora {

CurrentLocation::CurrentLocation(SourceFactory makeSource, QObject* parent)
    : QObject(parent), makeSource_(std::move(makeSource)) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(timeoutMilliseconds);
    connect(&timeout_, &QTimer::timeout, this,
            [this] { end(WeatherError::invalidRequest(undeterminedText())); });
}

QGeoPositionInfoSource* CurrentLocation::systemSource(QObject* parent) {
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

const char* CurrentLocation::accessOffText() {
    return "Location access is off for Velmora. Turn it on in your desktop's privacy settings "
           "(Location Services), or search for a place instead.";
}

const char* CurrentLocation::undeterminedText() {
    return "This computer couldn't determine its location. Search for a place instead.";
}

void CurrentLocation::request(std::function<void(Outcome)> done) {
    if (pending_) {
        done(WeatherError::invalidRequest("Already locating."));
        return;
    }
    // Stored before anything can fail, because end() answers only a stored callback. On the early
    // failures below the callback runs before request() returns.
    pending_ = std::move(done);
    if (source_ == nullptr) {
        source_ = makeSource_(this);
        // source_ stays null in this case, so the next request asks the factory again.
        if (source_ == nullptr) {
            end(WeatherError::invalidRequest(undeterminedText()));
            return;
        }
        connectSource();
    }
    if (source_->error() == QGeoPositionInfoSource::AccessError) {
        end(WeatherError::invalidRequest(accessOffText()));
        return;
    }
    // This timer runs beside the limit given to the source, so the request ends even if the source
    // never reports back.
    timeout_.start();
    source_->requestUpdate(timeoutMilliseconds);
}

void CurrentLocation::connectSource() {
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& info) {
                // A position without a valid coordinate is ignored, and the request keeps waiting
                // for a usable one, an error or the timeout.
                if (info.coordinate().isValid()) {
                    end(Coordinate{info.coordinate().latitude(), info.coordinate().longitude()});
                }
            });
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) {
                if (error == QGeoPositionInfoSource::NoError) {
                    return;
                }
                end(WeatherError::invalidRequest(error == QGeoPositionInfoSource::AccessError
                                                     ? accessOffText()
                                                     : undeterminedText()));
            });
}

// Whatever ends a request first answers it; events that come later find nothing waiting.
void CurrentLocation::end(Outcome outcome) {
    timeout_.stop();
    if (!pending_) {
        return;
    }
    // pending_ is emptied before the call, so the callback may start a new request itself without
    // being told that one is already running.
    auto done = std::exchange(pending_, nullptr);
    done(std::move(outcome));
}

} // namespace velmora
