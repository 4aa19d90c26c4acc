/*
 * Feeds an inline state widget different kinds, messages and retry callbacks, then inspects its
 * child widgets. The kind selects either a spinner or a coloured symbol, while the button depends
 * on whether a retry callback is set, whatever the kind. One widget is reused for the whole table,
 * so each setContent must undo what the previous one showed. The final test covers a callback that
 * destroys its own widget.
 */
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

TEST(InlineStateTests, MarkAndButtonFollowKindAndRetry) {
    struct Case {
        const char* name;
        InlineState::Kind kind;
        bool retry;
        bool spinner;
        const char* symbol;
        bool staleSymbol;
    };
    const Case cases[] = {
        {"loading", InlineState::Kind::loading, false, true, nullptr, false},
        {"loading with retry", InlineState::Kind::loading, true, true, nullptr, false},
        {"empty", InlineState::Kind::empty, false, false, "circle.dashed", false},
        {"failed with retry", InlineState::Kind::failed, true, false, "exclamationmark.triangle",
         true},
        {"failed without retry", InlineState::Kind::failed, false, false,
         "exclamationmark.triangle", true},
    };
    InlineState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback holds a reference to this loop-local counter, so it is clicked within the
        // same pass; the next setContent replaces it.
        int retries = 0;
        state.setContent({.kind = c.kind,
                          .message = "Forecast unavailable: You're offline",
                          .retry = c.retry ? std::function<void()>([&] { ++retries; })
                                           : std::function<void()>()});
        // The widget is never shown, so isVisible would be false for its children in every case;
        // isHidden reports just the child's own hidden flag.
        EXPECT_EQ(!state.findChild<QProgressBar*>("spinner")->isHidden(), c.spinner);
        const auto* symbol = state.findChild<SymbolView*>("symbol");
        EXPECT_EQ(!symbol->isHidden(), c.symbol != nullptr);
        if (c.symbol != nullptr) {
            EXPECT_EQ(symbol->symbol(), c.symbol);
            EXPECT_EQ(symbol->color(), c.staleSymbol ? Theme::stale().resolved(state.palette())
                                                     : Theme::secondaryLabel(state.palette()));
        }
        auto* button = state.findChild<QPushButton*>("retryButton");
        EXPECT_EQ(!button->isHidden(), c.retry);
        EXPECT_EQ(button->text(), QStringLiteral("Try Again"));
        if (c.retry) {
            button->click();
            EXPECT_EQ(retries, 1);
        }
        EXPECT_EQ(state.findChild<QLabel*>("message")->text(),
                  QStringLiteral("Forecast unavailable: You're offline"));
        EXPECT_EQ(state.accessibleName(), QStringLiteral("Forecast unavailable: You're offline"));
    }
}

TEST(InlineStateTests, RetryMayDeleteTheStateWhileRunning) {
    // Has no owner and no delete at the end, because the retry callback destroys it.
    auto* state = new InlineState();
    int retries = 0;
    // The capture is large enough to live on the heap, so a freed retry is noticed.
    const std::string reason = "Couldn't check alerts: You're offline";
    state->setContent(
        {.kind = InlineState::Kind::failed, .message = reason, .retry = [&state, &retries, reason] {
             delete state;
             // This reads the captured reason and the counter reference after the widget is gone.
             // It works only if the running callback is kept alive by something other than the
             // widget, such as a local copy.
             retries += reason.empty() ? 0 : 1;
         }});
    state->findChild<QPushButton*>("retryButton")->click();
    EXPECT_EQ(retries, 1);
}

} // namespace
} // namespace velmora
