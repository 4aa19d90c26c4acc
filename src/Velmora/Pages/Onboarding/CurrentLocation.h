#pragma once

#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/WeatherError.h"
#endif

#include <QObject>
#include <QTimer>
#include <functional>
#include <variant>

class QGeoPositionInfoSource;

namespace velmora {

// One position of this computer from the desktop's location service (Qt Positioning, GeoClue
// on Linux). One request at a time; every request ends with a position or a sentence for the
// user, after 15 s at the latest.
class CurrentLocation : public QObject {
    Q_OBJECT
public:
    using Outcome = std::variant<Coordinate, WeatherError>;
    // Makes the position source, owned by the given parent; none when the computer has none.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    static constexpr int timeoutMilliseconds = 15000;

    explicit CurrentLocation(SourceFactory makeSource = systemSource, QObject* parent = nullptr);

    // The desktop's default source.
    static QGeoPositionInfoSource* systemSource(QObject* parent);

    // Asks for one position; `done` runs on the GUI thread with the outcome, at once with
    // "Already locating." while another request waits.
    void request(std::function<void(Outcome)> done);
    bool isWaiting() const { return static_cast<bool>(pending_); }

    static const char* accessOffText();
    static const char* undeterminedText();

private:
    void connectSource();
    void end(Outcome outcome);

    SourceFactory makeSource_;
    QGeoPositionInfoSource* source_ = nullptr;
    std::function<void(Outcome)> pending_;
    QTimer timeout_;
};

} // namespace velmora
