/*
 * Shows one weather alert as a scrolling page: a header, a card of facts, the official texts and
 * the buttons that lead to the map or the web. The fixed parts are built once from the view's own
 * alert value; what depends on the model is worked out again by `refresh()` when locations,
 * weather or zone shapes change. Official text passes through `unwrap()`, which cuts it into
 * paragraphs and lines and joins hard-wrapped lines, so the labels can wrap to the page width. The
 * map button turns the alert's shape into a focus request and hands it to the model, then clears
 * the presented alert.
 */
#include "Velmora/Pages/Alerts/AlertDetailView.h"

#include "Velmora/Components/Card.h"
#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Components/HazardBar.h"
#include "Velmora/Components/PlainLabel.h"
#include "Velmora/Components/SectionHeader.h"
#include "Velmora/Components/ToolTipText.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr int contentMaximumWidth = 760;
// Marks the labels drawn in the secondary text colour.
constexpr const char* secondaryProperty = "secondaryText";
// `mapFocus()` never asks for a span below this, so a tiny area is not zoomed in on until nothing
// around it shows.
constexpr double minimumSpanDegrees = 0.4;
constexpr double spanMargin = 1.4;
// Longitude degrees count less than latitude degrees this far north.
constexpr double longitudeShare = 1.3;

// The event title is the view's heading for assistive technologies, named by its text.
class EventHeading : public QAccessibleWidget {
public:
    explicit EventHeading(QLabel* title) : QAccessibleWidget(title, QAccessible::Heading) {}

    // The name is read from the label at each call, so no copy of the title can go stale. Other
    // kinds of text fall through to the base class.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

// Asked for when the label is made: its name and parent are set before its text, whose change
// may already look for the interface.
QAccessibleInterface* eventHeadingInterface(const QString&, QObject* object) {
    // Qt calls the factory for objects of many kinds, so null must be returned for everything but
    // the title. The title is recognised by its own object name and that of its parent; renaming
    // either in `buildHeader()` turns the heading back into an ordinary label.
    if (auto* label = qobject_cast<QLabel*>(object);
        label != nullptr && label->objectName() == QLatin1String("event") &&
        label->parent() != nullptr && label->parent()->objectName() == QLatin1String("header")) {
        return new EventHeading(label);
    }
    return nullptr;
}

void installEventHeadingInterface() {
    // A static local is initialised at the first call only, so later views do not run the
    // installation again. The comma expression gives the void call a value to initialise with.
    static const bool installed = (QAccessible::installFactory(&eventHeadingInterface), true);
    (void)installed;
}

// Wrapping text whose height follows its width alone: a wrapping QLabel's minimum height is
// that of its narrowest layout, which would leave gaps under short texts.
class WrappingText : public QLabel {
public:
    WrappingText(const QString& text, const char* name, const QFont& font, QWidget* parent)
        : QLabel(parent) {
        setObjectName(QString::fromLatin1(name));
        // Alert text is data: characters such as `<` or `&` must appear as they are and not be
        // taken for markup.
        setTextFormat(Qt::PlainText);
        setFont(font);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setText(text);
    }

    // Zero width lets the layout make the label as narrow as the page; one text line is the least
    // height.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }
};

QLabel* selectableText(QWidget* parent, const char* name, const std::string& text,
                       const QFont& font) {
    QLabel* label = new WrappingText(QString::fromStdString(text), name, font, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QLabel* secondaryText(QWidget* parent, const char* name, const std::string& text, TextStyle style) {
    QLabel* label = new WrappingText(QString::fromStdString(text), name, textFont(style), parent);
    Theme::setTextColor(*label, Theme::secondaryLabel(label->palette()));
    return label;
}

// The space category also covers the no-break space; a tab is a control character and needs its
// own test. Carriage returns and line feeds do not count, so trimming never removes them.
bool isHorizontalSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// The result is a view into the same characters, not a copy, so the source string must outlive it.
// A line of spaces alone becomes empty.
QStringView trimmed(QStringView line) {
    while (!line.isEmpty() && isHorizontalSpace(line.front())) {
        line = line.mid(1);
    }
    while (!line.isEmpty() && isHorizontalSpace(line.back())) {
        line.chop(1);
    }
    return line;
}

// A line feed right after a carriage return belongs to it: together they end a line only
// where the text's own rules say, never for our cutting.
bool isBareLineFeed(QStringView text, qsizetype at) {
    // The test for position 0 comes first, so the character before the start is never read.
    return text[at] == QLatin1Char('\n') && (at == 0 || text[at - 1] != QLatin1Char('\r'));
}

// Gives at least one line, even for an empty paragraph, and a final line feed gives an empty last
// line. "a\r\nb" stays one line, since its feed is not a bare one.
std::vector<QStringView> lines(QStringView paragraph) {
    std::vector<QStringView> result;
    qsizetype start = 0;
    for (qsizetype at = 0; at < paragraph.size(); ++at) {
        if (isBareLineFeed(paragraph, at)) {
            result.push_back(paragraph.mid(start, at - start));
            start = at + 1;
        }
    }
    result.push_back(paragraph.mid(start));
    return result;
}

// Cuts at two bare line feeds in a row and consumes both. An odd third feed starts the next
// paragraph: "a\n\n\nb" gives "a" and "\nb", whose empty first line `reflowed()` then drops. The
// loop stops one short of the end because it looks at the following character.
std::vector<QStringView> paragraphs(QStringView text) {
    std::vector<QStringView> result;
    qsizetype start = 0;
    qsizetype at = 0;
    while (at + 1 < text.size()) {
        if (isBareLineFeed(text, at) && text[at + 1] == QLatin1Char('\n')) {
            result.push_back(text.mid(start, at - start));
            at += 2;
            start = at;
        } else {
            ++at;
        }
    }
    result.push_back(text.mid(start));
    return result;
}

// Joins the lines with spaces but keeps the break before a line that starts with an asterisk or
// hyphen. "* WHAT...Snow\nexpected.\n* WHERE...Hills" becomes "* WHAT...Snow expected.\n*
// WHERE...Hills". While the result is still empty a line replaces it, so leading blank lines leave
// no space behind.
QString reflowed(QStringView paragraph) {
    QString result;
    for (QStringView line : lines(paragraph)) {
        line = trimmed(line);
        if (result.isEmpty()) {
            result = line.toString();
            continue;
        }
        const bool bullet = line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('-'));
        result += bullet ? QLatin1Char('\n') : QLatin1Char(' ');
        result += line;
    }
    return result;
}

std::string joinedNames(const std::vector<SavedLocation>& places) {
    std::string names;
    for (const SavedLocation& place : places) {
        names += (names.empty() ? "" : ", ") + place.name;
    }
    return names;
}

bool isWeatherGovHost(const QString& host) {
    return host == QLatin1String("weather.gov") || host.endsWith(QLatin1String(".weather.gov"));
}

} // namespace

AlertDetailView::AlertDetailView(AppModel& model, WeatherAlert alert, bool showsMapButton,
                                 QWidget* parent)
    : QScrollArea(parent), model_(model), alert_(std::move(alert)) {
    installEventHeadingInterface();
    setObjectName(QStringLiteral("alertDetail"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Made without a parent; `setWidget()` below takes ownership of the page and everything in it.
    auto* page = new QWidget();
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("content"));
    column->setMaximumWidth(contentMaximumWidth);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(20, 20, 20, 20);
    pageLayout->addWidget(column, 1);
    // Takes up the width left over once the column has reached its maximum, which keeps the column
    // at the left.
    pageLayout->addStretch(0);

    facts_ = new Card(14, column);
    facts_->setObjectName(QStringLiteral("facts"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());
    layout->addWidget(facts_);
    if (alert_.instruction && !alert_.instruction->empty()) {
        layout->addWidget(officialText("Instructions from the National Weather Service",
                                       "hand.raised.fill", *alert_.instruction));
    }
    layout->addWidget(officialText("Full alert text", "doc.text", alert_.description));
    layout->addWidget(buildActions());
    if (!showsMapButton) {
        // Hidden instead of left out, because `refresh()` uses the button whether or not it is
        // shown.
        mapButton_->hide();
    }
    layout->addWidget(
        secondaryText(column, "note",
                      "Text is shown exactly as issued. Velmora does not rewrite or summarize "
                      "official alerts.",
                      TextStyle::caption));
    layout->addStretch(1);
    setWidget(page);

    // Locations decide the places listed and the time zone, weather carries that zone, and zone
    // shapes decide whether the map button works.
    connect(&model_, &AppModel::locationsChanged, this, &AlertDetailView::refresh);
    connect(&model_, &AppModel::weatherChanged, this, &AlertDetailView::refresh);
    connect(&model_, &AppModel::zoneShapesChanged, this, &AlertDetailView::refresh);
    // Fills the facts card for the first time. It has to follow `buildActions()`, which creates
    // the button that `refresh()` enables or disables.
    refresh();
}

// Times are given in the zone of the first affected saved place, so the facts can change when
// places or their weather do.
std::string AlertDetailView::tz() const {
    const auto affected = model_.locationsAffected(alert_);
    // An empty weather value stands for "no point loaded" and answers the default zone.
    return affected.empty() ? LocationWeather().timeZone()
                            : model_.weather(affected.front().id).timeZone();
}

QWidget* AlertDetailView::buildHeader() {
    auto* header = new QWidget();
    // Part of what `eventHeadingInterface()` looks for; set before the title label is made.
    header->setObjectName(QStringLiteral("header"));
    const RGBColor rgb = HazardStyle::forEvent(alert_.event).rgb();
    auto* bar = new HazardBar(6, header);
    bar->setColor(QColor::fromRgbF(rgb.red, rgb.green, rgb.blue));
    bar->setObjectName(QStringLiteral("hazardBar"));

    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    texts->addWidget(new WrappingText(QString::fromStdString(alert_.event), "event",
                                      displayFont(22, QFont::Bold), header));
    if (alert_.headline) {
        texts->addWidget(
            selectableText(header, "headline", *alert_.headline, displayFont(15, QFont::Normal)));
    }
    texts->addWidget(secondaryText(header, "classification",
                                   alert_.severity + " severity \u00B7 " + alert_.urgency +
                                       " \u00B7 " + alert_.certainty,
                                   TextStyle::callout));

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(bar);
    layout->addLayout(texts, 1);
    return header;
}

// Rows come in display order and a missing time has no row, so the grid holds no blank values. The
// time formatter is made on each call because the zone may have changed since the last one.
AlertDetailView::Facts AlertDetailView::facts() const {
    const WeatherTime time(tz());
    Facts rows;
    rows.emplace_back("Issued by", alert_.senderName.value_or("National Weather Service"));
    if (alert_.sent) {
        rows.emplace_back("Issued", time.full(*alert_.sent));
    }
    // The onset wins; the effective time stands in only when there is no onset.
    if (const auto begins = alert_.onset ? alert_.onset : alert_.effective) {
        rows.emplace_back("Begins", time.full(*begins));
    }
    if (alert_.ends) {
        rows.emplace_back("Ends", time.full(*alert_.ends));
    }
    if (alert_.expires) {
        rows.emplace_back("Message expires", time.full(*alert_.expires));
    }
    rows.emplace_back("Area", alert_.areaDescription);
    if (const auto affected = model_.locationsAffected(alert_); !affected.empty()) {
        rows.emplace_back("Your locations", joinedNames(affected));
    }
    return rows;
}

QWidget* AlertDetailView::buildFacts(const Facts& rows) {
    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("factsGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(6);
    // The value column takes all spare width; the label column stays as wide as its text needs.
    layout->setColumnStretch(1, 1);
    for (const auto& [label, value] : rows) {
        row(*layout, label, value);
    }
    return grid;
}

// Appends one row below those already there: with two rows in the grid it counts four items, so
// the new one goes to row 2.
void AlertDetailView::row(QGridLayout& grid, const std::string& label, const std::string& value) {
    QWidget* parent = grid.parentWidget();
    // Every row holds two items; an empty grid already counts one row. Wrapping values are
    // added without an alignment, so the grid gives them the height their width needs.
    const int at = grid.count() / 2;
    QLabel* name = plainLabel(parent, "factLabel", textFont(TextStyle::body));
    name->setText(QString::fromStdString(label));
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Only marks the label; `applyColors()` gives it the colour, so it must run after a new grid
    // is made.
    name->setProperty(secondaryProperty, true);
    grid.addWidget(name, at, 0);
    QLabel* text = selectableText(parent, "factValue", value, textFont(TextStyle::body));
    // Ties the value to its fact for assistive technologies, which may reach it without passing
    // the label beside it.
    text->setAccessibleName(QString::fromStdString(label));
    grid.addWidget(text, at, 1);
}

QWidget* AlertDetailView::officialText(const std::string& title, const char* icon,
                                       const std::string& text) {
    auto* block = new QWidget();
    block->setObjectName(QStringLiteral("officialText"));
    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    contentLayout->addWidget(new SectionHeader({.title = title, .systemImage = icon}, content));
    // Unwrapping changes line breaks and the spaces at line edges, never the words.
    contentLayout->addWidget(
        selectableText(content, "text", unwrap(text), textFont(TextStyle::body)));
    auto* card = new Card(14, block);
    card->setContent(content);

    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(card);
    return block;
}

QWidget* AlertDetailView::buildActions() {
    auto* actions = new QWidget();
    actions->setObjectName(QStringLiteral("actions"));
    auto* layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    mapButton_ = new QPushButton(QStringLiteral("Show on Map"), actions);
    mapButton_->setObjectName(QStringLiteral("showOnMap"));
    // Inside a dialog a push button would otherwise become a candidate for the Enter key.
    mapButton_->setAutoDefault(false);
    connect(mapButton_, &QPushButton::clicked, this, &AlertDetailView::showOnMap);
    layout->addWidget(mapButton_);
    // No button is made when the alert has no link or `webLink()` refuses it.
    if (const auto link = webLink(alert_.webURL)) {
        auto* open = new QPushButton(QStringLiteral("Open on weather.gov"), actions);
        open->setObjectName(QStringLiteral("webLink"));
        open->setAutoDefault(false);
        open->setFlat(true);
        open->setCursor(Qt::PointingHandCursor);
        open->setToolTip(toolTipText(link->toString()));
        // The lambda keeps its own copy of the address, since `link` is gone by the time of a
        // click.
        connect(open, &QPushButton::clicked, this,
                [url = *link] { QDesktopServices::openUrl(url); });
        layout->addWidget(open);
    }
    layout->addStretch(1);
    return actions;
}

// The grid is made again only when a fact changed, so a selection in it survives the model's
// other changes.
void AlertDetailView::refresh() {
    // The issuer and area rows are always present, so the first call finds a difference from an
    // empty `shownFacts_` and builds the grid.
    if (Facts rows = facts(); rows != shownFacts_) {
        facts_->setContent(buildFacts(rows));
        shownFacts_ = std::move(rows);
    }
    // Without a shape there is nothing to move the map to; the button comes alive when a later
    // model change supplies one.
    mapButton_->setEnabled(model_.shape(alert_).has_value());
    // Needed on each refresh because a rebuilt grid brings new, uncoloured labels.
    applyColors();
}

void AlertDetailView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void AlertDetailView::applyColors() {
    const QColor secondary = Theme::secondaryLabel(palette());
    for (QLabel* label : findChildren<QLabel*>()) {
        // A label without the property yields an invalid value, which reads as false, so unmarked
        // labels keep their colour.
        if (label->property(secondaryProperty).toBool()) {
            Theme::setTextColor(*label, secondary);
        }
    }
}

// The alert is selected on the map even when its shape is missing or has no bounds; only the
// camera move is then left out.
void AlertDetailView::showOnMap() {
    if (model_.section() != AppModel::Section::map) {
        model_.setSection(AppModel::Section::map);
    }
    model_.setMapAlertSelection(alert_.id);
    if (const auto shape = model_.shape(alert_)) {
        if (auto focus = mapFocus(*shape)) {
            model_.setMapFocus(std::move(focus));
        }
    }
    // Comes last: nothing of this view is used afterwards, so the page may be closed in response.
    model_.setPresentedAlert(std::nullopt);
}

// The span is in latitude degrees and covers the larger extent plus a margin. An area 1.0° high
// and 2.6° wide counts as max(1.0, 2.6 / 1.3) = 2.0, giving a span of 2.8; one 0.1° high and 0.13°
// wide would give 0.14 and is raised to 0.4. A shape without bounds gives no focus.
std::optional<AppModel::MapFocus> AlertDetailView::mapFocus(const GeoShape& shape) {
    const auto bounds = shape.bounds();
    if (!bounds) {
        return std::nullopt;
    }
    const double latitudeExtent = bounds->ne.latitude - bounds->sw.latitude;
    const double longitudeExtent = bounds->ne.longitude - bounds->sw.longitude;
    const double span =
        std::max(minimumSpanDegrees,
                 spanMargin * std::max(latitudeExtent, longitudeExtent / longitudeShare));
    const Coordinate center{(bounds->sw.latitude + bounds->ne.latitude) / 2,
                            (bounds->sw.longitude + bounds->ne.longitude) / 2};
    // The map follows a focus once per new value, so a fresh id lets a second request for the same
    // area move it again.
    return AppModel::MapFocus{center, span, Uuid::random()};
}

std::optional<QUrl> AlertDetailView::webLink(const std::optional<std::string>& webURL) {
    if (!webURL) {
        return std::nullopt;
    }
    QUrl url(QString::fromStdString(*webURL), QUrl::StrictMode);
    const bool web =
        url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!url.isValid() || !web || !isWeatherGovHost(url.host().toLower())) {
        return std::nullopt;
    }
    // NWS alerts name their page as plain http; weather.gov serves the same pages over https,
    // which is the only way they are opened.
    if (url.scheme() == QLatin1String("http")) {
        url.setScheme(QStringLiteral("https"));
        // A port written for http would be wrong for https; -1 returns to the scheme's default. An
        // address that was already https keeps its port.
        url.setPort(-1);
    }
    // Drops any user name and password in front of the host.
    url.setUserInfo(QString());
    return url;
}

// The paragraph views point into `source`, which therefore has to live until the loop ends.
std::string AlertDetailView::unwrap(std::string_view text) {
    const QString source = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString result;
    // A flag instead of a test for an empty result: when the first paragraph is empty, the break
    // after it must still be written.
    bool first = true;
    for (QStringView paragraph : paragraphs(source)) {
        if (!first) {
            result += QLatin1String("\n\n");
        }
        first = false;
        result += reflowed(paragraph);
    }
    return result.toStdString();
}

} // namespace velmora
