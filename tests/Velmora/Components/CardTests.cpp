/*
 * Checks that a card surrounds its content widget with even padding, becomes its parent, and owns
 * it until other content replaces it.
 */
#include "Velmora/Components/Card.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CardTests, ContentIsInsetByThePaddingOnEveryEdge) {
    for (const int padding : {0, 4, 12, 14}) {
        SCOPED_TRACE(padding);
        Card card(padding);
        auto* content = new QWidget();
        content->setMinimumSize(100, 40);
        card.setContent(content);
        card.resize(card.sizeHint());
        card.show();
        test::drainEvents();
        EXPECT_EQ(content->parentWidget(), &card);
        EXPECT_EQ(content->geometry(), card.rect().adjusted(padding, padding, -padding, -padding));
    }
}

TEST(CardTests, NewContentReplacesAndDeletesTheOld) {
    Card card(12);
    QPointer<QWidget> first = new QWidget();
    card.setContent(first);
    // Setting the same widget again must not count as a replacement, or the card would delete the
    // content it is meant to keep.
    card.setContent(first);
    EXPECT_EQ(card.content(), first.data());
    auto* second = new QWidget();
    card.setContent(second);
    // QPointer turns null when its widget is destroyed, which shows the deletion without touching
    // freed memory.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(card.content(), second);
}

} // namespace
} // namespace velmora
