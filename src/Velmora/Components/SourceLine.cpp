/*
 * Turns a content record and the current time into a caption, a freshness dot or sample badge, and
 * their colours. Construction, new content, a palette change and the repeating timer all lead to
 * redraw, which updates the child widgets. It reads the clock once per pass, so the dot, the age
 * in the text and the stale note agree on one moment. One table of kinds and texts serves the
 * lookups in both directions.
 */
#include "Velmora/Components/SourceLine.h"

#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

using KindText = std::pair<SourceLine::Kind, std::string_view>;

// Every Kind needs a row here, since rawValue reads the row it finds without checking for a miss.
constexpr std::array kindTexts = {
    KindText{SourceLine::Kind::observed, "Observed"},
    KindText{SourceLine::Kind::forecast, "NWS forecast"},
    KindText{SourceLine::Kind::calculated, "Calculated"},
    KindText{SourceLine::Kind::official, "Official"},
    KindText{SourceLine::Kind::report, "Preliminary report"},
    KindText{SourceLine::Kind::personal, "Your measurement"},
};

constexpr std::string_view separator = " \u00B7 ";

// The 6 x 6 dot in the colour of the freshness; it paints its palette's window colour.
class FreshnessDot : public QWidget {
public:
    explicit FreshnessDot(QWidget* parent) : QWidget(parent) { setFixedSize(6, 6); }

protected:
    // Qt repaints a widget when its palette changes, so setFill is enough to recolour the dot.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The time gives the age and the data kind picks the limits. If either is missing there is no
// freshness, and with it no dot, no stale note and no stale colour.
std::optional<Freshness> freshnessOf(const SourceLine::Content& content, Date now) {
    if (!content.time || !content.dataKind) {
        return std::nullopt;
    }
    return freshness(*content.dataKind, *content.time, now);
}

// The parts come in a fixed order, and absent ones leave no separator behind. Kind report with
// detail "Harbor", no time and a fallback gives "Preliminary report · Harbor · Saved copy,
// couldn't update".
std::string lineText(const SourceLine::Content& content, Date now,
                     std::optional<Freshness> freshness) {
    std::string text(rawValue(content.kind));
    if (content.detail && !content.detail->empty()) {
        text.append(separator).append(*content.detail);
    }
    if (content.time) {
        text.append(separator)
            .append(WeatherTime(content.timeZone).time(*content.time))
            .append(" (")
            .append(WeatherTime::age(*content.time, now))
            .append(")");
    }
    // An empty optional never equals a value, so an unknown freshness does not count as stale.
    if (freshness == Freshness::stale) {
        text.append(" \u00B7 Stale");
    }
    if (content.fallback) {
        text.append(" \u00B7 Saved copy, couldn't update");
    }
    return text;
}

// Having no default case lets the compiler warn about a Freshness value without a branch; the last
// return covers values outside the enum.
const AdaptiveColor& dotColor(Freshness freshness) {
    switch (freshness) {
    case Freshness::fresh:
        return Theme::fresh();
    case Freshness::aging:
        return Theme::aging();
    case Freshness::stale:
        return Theme::stale();
    }
    return Theme::fresh();
}

// Starts from a fresh palette, so the window colour is the one role set on the widget and the
// others are still inherited.
void setFill(QWidget& widget, const QColor& color) {
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
}

} // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view rawValue(SourceLine::Kind kind) {
    const auto* entry = std::find_if(kindTexts.begin(), kindTexts.end(),
                                     [&](const KindText& e) { return e.first == kind; });
    return entry->second;
}

std::optional<SourceLine::Kind> sourceLineKindFromRaw(std::string_view text) {
    const auto* entry = std::find_if(kindTexts.begin(), kindTexts.end(),
                                     [&](const KindText& e) { return e.second == text; });
    if (entry == kindTexts.end()) {
        return std::nullopt;
    }
    return entry->first;
}

SourceLine::SourceLine(QWidget* parent) : SourceLine(Content{}, parent) {}

// The clock must be callable, as the constructor already uses it for the first redraw.
SourceLine::SourceLine(Content content, QWidget* parent, Clock clock)
    : QWidget(parent), content_(std::move(content)), clock_(std::move(clock)),
      dot_(new FreshnessDot(this)), sampleBadge_(new QLabel(QStringLiteral("SAMPLE"), this)),
      text_(new QLabel(this)) {
    dot_->setObjectName(QStringLiteral("freshnessDot"));
    sampleBadge_->setObjectName(QStringLiteral("sampleBadge"));
    sampleBadge_->setFont(textFont(TextStyle::caption2, QFont::Bold));
    text_->setObjectName(QStringLiteral("text"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(textFont(TextStyle::caption));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(sampleBadge_, 0, Qt::AlignVCenter);
    layout->addWidget(dot_, 0, Qt::AlignVCenter);
    layout->addWidget(text_, 1, Qt::AlignVCenter);

    // As a child of the line, the timer ends with it and cannot fire into a deleted widget.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &SourceLine::redraw);
    timer->start(redrawIntervalMs);
    // The timer first fires after a full interval, so the line has to be filled here.
    redraw();
}

void SourceLine::setContent(Content content) {
    content_ = std::move(content);
    redraw();
}

void SourceLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours in use were resolved against the old palette and have to be worked out again.
    if (event->type() == QEvent::PaletteChange) {
        redraw();
    }
}

void SourceLine::redraw() {
    const Date now = clock_();
    const std::optional<Freshness> freshness = freshnessOf(content_, now);
    const bool isSample = content_.source == DataSource::sample;

    sampleBadge_->setVisible(isSample);
    Theme::setTextColor(*sampleBadge_, Theme::stale().resolved(palette()));
    // Sample data shows its badge in place of the dot, however fresh it is; its text can still say
    // "Stale".
    dot_->setVisible(!isSample && freshness.has_value());
    if (freshness) {
        setFill(*dot_, dotColor(*freshness).resolved(palette()));
    }

    const QString text = QString::fromStdString(lineText(content_, now, freshness));
    text_->setText(text);
    Theme::setTextColor(*text_, freshness == Freshness::stale ? Theme::stale().resolved(palette())
                                                              : Theme::secondaryLabel(palette()));
    // The badge is a separate label, so its word is put in front of the accessible name, as in
    // "SAMPLE, Observed". The dot needs no such word for stale data, which the text already names.
    setAccessibleName(isSample ? QStringLiteral("SAMPLE, ") + text : text);
}

} // namespace velmora
