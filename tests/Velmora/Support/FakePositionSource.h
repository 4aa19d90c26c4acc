#pragma once

#include <QGeoPositionInfoSource>

namespace velmora::test {

// A position source the test drives: it counts the one-position requests and reports the
// positions and failures the test hands it.
class FakePositionSource : public QGeoPositionInfoSource {
public:
    explicit FakePositionSource(QObject* parent) : QGeoPositionInfoSource(parent) {}

    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override {
        return AllPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return error_; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override { ++requests; }

    void deliver(double latitude, double longitude) {
        emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(latitude, longitude), {}));
    }
    void fail(Error error) {
        error_ = error;
        emit errorOccurred(error);
    }
    // The state the source is in before anything is asked of it.
    void setError(Error error) { error_ = error; }

    int requests = 0;

private:
    Error error_ = NoError;
};

} // namespace velmora::test
