#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QScrollArea>
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QGridLayout;
class QPushButton;

namespace velmora {

class Card;

// One NWS alert in full: the header in its hazard colour, the facts, the official instructions
// and text as issued (only hard line wraps are joined), "Show on Map" and the link to the
// alert's web page. It follows the model by itself: the affected places, the time zone and
// whether the alert has a shape to show are worked out again whenever they may have changed.
class AlertDetailView : public QScrollArea {
    Q_OBJECT
public:
    AlertDetailView(AppModel& model, WeatherAlert alert, bool showsMapButton,
                    QWidget* parent = nullptr);

    const WeatherAlert& alert() const { return alert_; }
    // The zone every time of the view is written in: the point zone of the first affected
    // saved place once its point is loaded, else "America/New_York".
    std::string tz() const;

    // Switches to the map page, selects the alert there, moves the map over its area when it
    // has one, and closes the alert sheet.
    void showOnMap();

    // Joins hard-wrapped lines into flowing paragraphs; lines beginning with "*" or "-" and
    // paragraph breaks stay.
    static std::string unwrap(std::string_view text);
    // The map request that frames the shape; none when the shape has no points.
    static std::optional<AppModel::MapFocus> mapFocus(const GeoShape& shape);
    // The alert's page, only when it is an https address on weather.gov or one of its
    // subdomains: the text comes from the feed and must not open anything else.
    static std::optional<QUrl> webLink(const std::optional<std::string>& webURL);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    void applyColors();
    QWidget* buildActions();
    // A titled card with the official text re-flowed.
    QWidget* officialText(const std::string& title, const char* icon, const std::string& text);
    // One row of the facts grid: the label, then the value as selectable, wrapping text.
    void row(QGridLayout& grid, const std::string& label, const std::string& value);
    // The facts grid's rows as label and value, in order; a row whose value is missing is left
    // out.
    using Facts = std::vector<std::pair<std::string, std::string>>;
    Facts facts() const;
    QWidget* buildFacts(const Facts& rows);
    void refresh();

    AppModel& model_;
    WeatherAlert alert_;
    Card* facts_ = nullptr;
    Facts shownFacts_;
    QPushButton* mapButton_ = nullptr;
};

} // namespace velmora
