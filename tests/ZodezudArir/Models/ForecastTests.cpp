/*
 * Checks that forecast periods and whole forecasts survive a trip through JSON text, and that
 * missing or mistyped members are refused. The period tests start from one small period without
 * optional values, then add, remove or replace members. Whole values are compared, so the round
 * trips rely on equality covering each field.
 */
#include "ZodezudArir/Models/Forecast.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

// Builds a new period on each call, so a test can change its own copy without touching another.
// The end lies 43200 seconds, or twelve hours, after the start.
ForecastPeriod tonight() {
    return ForecastPeriod{.number = 2,
                          .name = "Tonight",
                          .start = Date(758671200),
                          .end = Date(758714400),
                          .isDaytime = false,
                          .shortForecast = "Lake Effect Snow",
                          .detailedForecast = "Lake effect snow. Low around 18."};
}

TEST(ForecastTests, PeriodWithoutOptionalKeysReadsThemAsAbsent) {
    const nlohmann::json json = tonight();
    for (const char* key :
         {"temperatureC", "windSpeedText", "windDirectionText", "precipitationChance", "iconURL"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    // Five of the twelve members are optional. Writing an absent one as null would raise this
    // count.
    EXPECT_EQ(json.size(), 7u);
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<ForecastPeriod>(), tonight());
}

TEST(ForecastTests, CompletePeriodRoundTrips) {
    ForecastPeriod period = tonight();
    period.temperatureC = -7.8;
    period.windSpeedText = "15 to 20 mph";
    period.windDirectionText = "WSW";
    period.precipitationChance = 90;
    period.iconURL = "https://api.weather.gov/icons/land/night/snow,90?size=medium";
    const nlohmann::json json = period;
    EXPECT_EQ(json.size(), 12u);
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<ForecastPeriod>(), period);
}

TEST(ForecastTests, PeriodWithoutARequiredTextOrWithAMistypedMemberFailsToRead) {
    // A null value means that the member is removed, not that it is set to null. The others check
    // that nothing is converted: 2.5 is not cut to 2, and 0 is not read as false.
    const struct {
        const char* key;
        nlohmann::json value;
    } broken[] = {
        {"shortForecast", nullptr}, {"detailedForecast", nullptr},
        {"name", nullptr},          {"number", 2.5},
        {"isDaytime", 0},           {"start", "tonight"},
        {"temperatureC", "cold"},   {"iconURL", 7},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(std::string(b.key) + " = " + b.value.dump());
        nlohmann::json json = tonight();
        if (b.value.is_null()) {
            json.erase(b.key);
        } else {
            json[b.key] = b.value;
        }
        EXPECT_THROW((void)json.get<ForecastPeriod>(), nlohmann::json::exception);
    }
}

TEST(ForecastTests, PeriodIdentityIsItsNumberWhileEqualityCoversEveryField) {
    ForecastPeriod withIcon = tonight();
    withIcon.iconURL = "https://api.weather.gov/icons/land/night/snow";
    EXPECT_NE(withIcon, tonight());
    // Periods can thus be matched by id even after their contents have changed.
    EXPECT_EQ(withIcon.id(), tonight().id());
}

TEST(ForecastTests, ForecastRoundTripsWithAndWithoutUpdateTimeAndPeriods) {
    // Both periods in the second forecast have the same number, and both must survive the trip.
    const Forecast forecasts[] = {
        Forecast{},
        Forecast{.updated = Date(758640000), .periods = {tonight(), tonight()}},
    };
    for (const auto& forecast : forecasts) {
        const nlohmann::json json = forecast;
        EXPECT_EQ(json.contains("updated"), forecast.updated.has_value());
        EXPECT_EQ(nlohmann::json::parse(json.dump()).get<Forecast>(), forecast);
    }
    // The periods member is required even when there are none, while updated may be missing or
    // null.
    EXPECT_THROW((void)nlohmann::json::parse(R"({"updated": 0})").get<Forecast>(),
                 nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json::parse(R"({"updated": null, "periods": []})").get<Forecast>(),
              Forecast{});
}

} // namespace
} // namespace velmora
