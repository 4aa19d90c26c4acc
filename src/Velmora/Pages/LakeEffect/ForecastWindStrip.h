#pragma once

#include "Velmora/Components/SourceLine.h"

#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <array>

class QLabel;

namespace velmora {

class WindArrow;

// The gridded forecast wind at Buffalo for the next 24 hours: eight columns, three hours apart
// from now, each with an arrow, the compass point and the hour, then the forecast's source line.
// The speed is spoken only.
class ForecastWindStrip : public QWidget {
    Q_OBJECT
public:
    struct Content {
        GridForecast grid;
        DataSource source = DataSource::nws;
        UnitPreferences units;
    };

    static constexpr int columnCount = 8;
    static constexpr double columnSpacing = 3 * 3600;

    ForecastWindStrip(SourceLine::Clock clock, QWidget* parent = nullptr);

    // The columns' times are taken from the clock at each call.
    void setContent(const Content& content);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    struct Column {
        QWidget* cell;
        WindArrow* arrow;
        QLabel* point;
        QLabel* hour;
    };

    Column makeColumn(int index);

    SourceLine::Clock clock_;
    QLabel* title_;
    std::array<Column, columnCount> columns_;
    SourceLine* sourceLine_;
};

} // namespace velmora
