#include "ZodezudArir/Models/WeatherTime.h"

#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

using velmora::Date;
using velmora::WeatherTime;

constexpr const char* zone = "America/New_York";

// The way every text was written before formatters were kept: a new formatter and zone each
// time. Kept here as the yardstick for the cached texts.
std::string textWithANewFormatter(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString("h:mm a zzz", -1, US_INV),
                                    icu::Locale("en_US_POSIX"), status);
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    icu::UnicodeString text;
    formatter.format(date.unixSeconds() * 1000.0, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

void BM_TimeTextWithANewFormatter(benchmark::State& state) {
    Date date(788000000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(textWithANewFormatter(date));
        date = date + 60;
    }
}

void BM_TimeTextCached(benchmark::State& state) {
    const WeatherTime time(zone);
    Date date(788000000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(time.time(date));
        date = date + 60;
    }
}

// The hourly strip: twelve hour texts in one zone.
void BM_HourlyStripTexts(benchmark::State& state) {
    const WeatherTime time(zone);
    for (auto _ : state) {
        for (int hour = 0; hour < 12; ++hour) {
            benchmark::DoNotOptimize(time.hour(Date(788000000 + 3600.0 * hour)));
        }
    }
}

} // namespace

BENCHMARK(BM_TimeTextWithANewFormatter);
BENCHMARK(BM_TimeTextCached);
BENCHMARK(BM_HourlyStripTexts);
