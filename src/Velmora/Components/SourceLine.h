#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that Date.h brings in; it needs
// none of these types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/DataKind.h"
#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Freshness.h"
#include "ZodezudArir/Models/WeatherError.h"
#endif

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;

namespace velmora {

// The caption line under a block of data: what it is, where it came from, when it was
// observed or issued, how old it is now, and whether it is stale or a saved copy. A coloured
// freshness dot or a "SAMPLE" badge leads it. It redraws itself every 30 seconds, counted from
// when it is made, so the age keeps counting while nothing else changes.
class SourceLine : public QWidget {
    Q_OBJECT
public:
    enum class Kind { observed, forecast, calculated, official, report, personal };

    struct Content {
        Kind kind = Kind::observed;
        // Follows the kind, such as a station or office name; left out when empty.
        std::optional<std::string> detail{};
        // Without it the line shows no time, no age and no freshness.
        std::optional<Date> time{};
        // The IANA zone the time is written in, normally the place's own.
        std::string timeZone{};
        // Which age limits decide the freshness; without it the age shows but no freshness.
        std::optional<DataKind> dataKind{};
        DataSource source = DataSource::nws;
        // Present when the value is a saved copy served after a failed update.
        std::optional<WeatherError> fallback{};
    };

    using Clock = std::function<Date()>;

    explicit SourceLine(QWidget* parent = nullptr);
    // `clock` tells the current time at each redraw.
    SourceLine(Content content, QWidget* parent = nullptr, Clock clock = &Date::now);

    const Content& content() const { return content_; }
    void setContent(Content content);

    static constexpr int redrawIntervalMs = 30'000;

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();

    Content content_;
    Clock clock_;
    QWidget* dot_;
    QLabel* sampleBadge_;
    QLabel* text_;
};

// The first words of the line: "Observed", "NWS forecast", "Calculated", "Official",
// "Preliminary report" or "Your measurement".
std::string_view rawValue(SourceLine::Kind kind);
// Exactly one of the six texts above, else none.
std::optional<SourceLine::Kind> sourceLineKindFromRaw(std::string_view text);

} // namespace velmora
