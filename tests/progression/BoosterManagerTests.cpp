// The boosters on their two bars: choosing, un-choosing and leaving the
// panel, the buy offers of an empty stock, the lock of the first levels, the
// boosters chosen free while their time runs, the stock's load and grants.

#include "events/BoosterManagerEvents.h"
#include "events/LocalizationManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "progression/ManagerRig.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Booster::BoosterManager;
using Booster::BoosterManagerEvents;
using Enums::BoosterType;
using Enums::Items;
using Platform::FieldValue;

// The tests build a booster manager from a player record with make(), drive it by select calls and
// raised events, and let frames pass where an answer is due. They then compare three views of the
// same stock: what both bars show, the counts and chosen list the manager holds in memory, and the
// writes the store received. Choosing and un-choosing stay in memory. Writes come from leaving the
// panel with a booster taken from the stock, from a grant, and from a stock the record lacks.
class BoosterChoiceTest : public ManagerRig {
protected:
    // What both bars show for one booster; fails when they disagree.
    struct Look {
        std::string label;
        bool tick;
        bool badge;
        // True while the background carries the manager's greenSprite, the picture of a chosen
        // booster.
        bool chosenBackground;
        bool interactable;
    };
    Look look(BoosterType type) {
        Look looks[2];
        for (int g = 0; g < 2; ++g) {
            const BoosterButtonParts& p = bars.of(type).bar[g];
            looks[g] = {p.count->text(), p.tick->activeSelf(), p.badge->activeSelf(),
                        p.background->sprite() == boosters->greenSprite, p.button->interactable()};
        }
        // These are EXPECT checks because ASSERT returns without a value and cannot be used in a
        // function that answers a Look. After a mismatch the test goes on with the menu bar's
        // look.
        EXPECT_EQ(looks[0].label, looks[1].label);
        EXPECT_EQ(looks[0].tick, looks[1].tick);
        EXPECT_EQ(looks[0].badge, looks[1].badge);
        EXPECT_EQ(looks[0].chosenBackground, looks[1].chosenBackground);
        EXPECT_EQ(looks[0].interactable, looks[1].interactable);
        return looks[0];
    }
    // Sets the big bomb stock alone; bombs and rockets keep the three that Player() gives them.
    // With a stock of 2, a big bomb number cannot be mistaken for one of the others.
    static Platform::FieldMap WithBigBombs(int stock) {
        Platform::FieldMap record = Player();
        record["booster/ubbc"] = stock;
        return record;
    }
};

TEST_F(BoosterChoiceTest, ChoosingTakesOneOffTheStockOnBothBarsAndWritesNothing) {
    make(WithBigBombs(2));
    boosters->SelectBigBombBooster();
    driver.advance(3);
    Look chosen = look(BoosterType::BigBomb);
    EXPECT_EQ(chosen.label, "1");
    EXPECT_TRUE(chosen.tick);
    EXPECT_FALSE(chosen.badge);
    EXPECT_TRUE(chosen.chosenBackground);
    EXPECT_EQ(boosters->boosterTypes, std::vector<BoosterType>{BoosterType::BigBomb});
    // bigBombCount is the number chosen out of the stock, while bigBombBoosterCount is what
    // remains of the stock in memory. Choosing moves one from the second to the first, so 2 in
    // stock becomes 1 chosen and 1 left.
    EXPECT_EQ(boosters->bigBombCount, 1);
    EXPECT_TRUE(store.writes.empty());

    // Pressed again: un-chosen, back in memory, still nothing written.
    boosters->SelectBigBombBooster();
    driver.advance(3);
    Look plain = look(BoosterType::BigBomb);
    EXPECT_EQ(plain.label, "2");
    EXPECT_FALSE(plain.tick);
    EXPECT_TRUE(plain.badge);
    EXPECT_FALSE(plain.chosenBackground);
    EXPECT_TRUE(boosters->boosterTypes.empty());
    EXPECT_EQ(boosters->bigBombBoosterCount, 2);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(BoosterChoiceTest, LeavingThePanelWritesTheChosenBoosterBackAndShowsItOnSuccess) {
    make(WithBigBombs(2));
    boosters->SelectBigBombBooster();
    boosters->SelectRocketBooster();
    // Holding the store keeps the refunds unanswered until releaseAll, which opens the gap in
    // which the second leave is raised.
    store.hold = true;
    BoosterManagerEvents::onResetBoosterData.raise();
    // A second leave while the refund is out refunds nothing more.
    BoosterManagerEvents::onResetBoosterData.raise();
    driver.advance(2);
    EXPECT_EQ(boosters->bigBombBoosterCount, 1); // memory waits for the store
    store.releaseAll();
    driver.advance(3);
    // The big bomb went from 2 to 1 in memory and is written back as 2, the rocket from 3 to 2 and
    // back as 3. Each list has a single entry, so a write caused by the second leave would fail
    // here.
    EXPECT_EQ(store.valuesOf("booster/ubbc"), (std::vector<FieldValue>{2}));
    EXPECT_EQ(store.valuesOf("booster/urc"), (std::vector<FieldValue>{3}));
    EXPECT_EQ(boosters->bigBombBoosterCount, 2);
    EXPECT_EQ(boosters->rocketBoosterCount, 3);
    EXPECT_EQ(look(BoosterType::BigBomb).label, "2");
    EXPECT_FALSE(look(BoosterType::BigBomb).tick);
    EXPECT_TRUE(look(BoosterType::BigBomb).badge);
    EXPECT_TRUE(boosters->boosterTypes.empty());
    EXPECT_EQ(boosters->bigBombCount, 0);

    // A failed refund changes nothing.
    store.hold = false;
    boosters->SelectBombBooster();
    // The hold is lifted above so that this failure is answered within the next frames. The bomb
    // then stays as chosen: 3 less 1 leaves 2 in memory, with 1 still counted as taken.
    store.failKey("booster/ubc");
    BoosterManagerEvents::onResetBoosterData.raise();
    driver.advance(3);
    EXPECT_EQ(boosters->bombBoosterCount, 2);
    EXPECT_EQ(boosters->bombCount, 1);
    EXPECT_TRUE(log.anyContains("Failed to update Booster Bomb"));
}

// One row for each booster: the keys its title and description are looked up by, and the item kind
// and coin price the offer must carry.
struct OfferCase {
    BoosterType type;
    const char* titleKey;
    const char* infoKey;
    Items kind;
    int price;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OfferCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* out) { *out << "the " << c.titleKey << " offer"; }

class BoosterOfferTest : public BoosterChoiceTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BoosterOfferTest, AnEmptyStockOffersThreeForCoinsAndChangesNothingElse) {
    const OfferCase& c = GetParam();
    Platform::FieldMap record = Player();
    // All three stocks are empty, so the offer has to follow the button pressed and not whichever
    // booster happens to be out.
    record["booster/ubbc"] = 0;
    record["booster/ubc"] = 0;
    record["booster/urc"] = 0;
    make(record);
    // The localised texts come back marked, so the keys asked for show.
    LocalizationManagerEvents::OnGetTitleText.attach(this, [](std::string key) { return "T:" + key; });
    LocalizationManagerEvents::OnGetDescriptionText.attach(this, [](std::string key) { return "D:" + key; });
    // The spy must exist before the button is pressed, since the offer is raised during the select
    // call.
    EventSpy offer(UserInterface::UIManagerEvents::OnSetMoreItemPanel);

    const Look before = look(c.type);
    switch (c.type) {
    case BoosterType::BigBomb: boosters->SelectBigBombBooster(); break;
    case BoosterType::Bomb: boosters->SelectBombBooster(); break;
    case BoosterType::Rocket: boosters->SelectRocketBooster(); break;
    }
    // Detached before the assertions, because a failing ASSERT_EQ leaves the test at once. The
    // handlers are tied to this fixture and the events outlive it, so later tests would otherwise
    // meet them.
    LocalizationManagerEvents::OnGetTitleText.detachAll(this);
    LocalizationManagerEvents::OnGetDescriptionText.detachAll(this);

    ASSERT_EQ(offer.count(), 1u);
    const auto& [title, info, sprite, kind, price] = offer.last();
    EXPECT_EQ(title, std::string("T:") + c.titleKey);
    EXPECT_EQ(info, std::string("D:") + c.infoKey);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(price, c.price);
    const Look after = look(c.type);
    EXPECT_EQ(after.label, before.label);
    EXPECT_EQ(after.tick, before.tick);
    EXPECT_TRUE(boosters->boosterTypes.empty());
    EXPECT_TRUE(store.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(ThreeOffers, BoosterOfferTest,
                         ::testing::Values(OfferCase{BoosterType::BigBomb, "bigBomb", "bigBombInfo",
                                                     Items::BoosterBigBomb, 1900},
                                           OfferCase{BoosterType::Bomb, "bomb", "bombInfo", Items::BoosterBomb, 1500},
                                           OfferCase{BoosterType::Rocket, "rocket", "rocketInfo",
                                                     Items::BoosterRocket, 900}));

TEST_F(BoosterChoiceTest, WithoutLocalisedTextsTheOfferStillOpensWithEmptyTexts) {
    Platform::FieldMap record = Player();
    record["booster/ubc"] = 0;
    make(record);
    EventSpy offer(UserInterface::UIManagerEvents::OnSetMoreItemPanel);
    // Nothing answers the title and description requests in this test, and the manager must treat
    // that as empty text instead of dropping the offer.
    boosters->SelectBombBooster();
    ASSERT_EQ(offer.count(), 1u);
    EXPECT_EQ(std::get<0>(offer.last()), "");
    EXPECT_EQ(std::get<1>(offer.last()), "");
}

TEST_F(BoosterChoiceTest, TheFirstSixLevelsShowLocksAndTheSeventhTheBoosters) {
    make();
    // The index counts from zero, so 5 is the sixth level and 6 the seventh, the two sides of the
    // limit. Raising 6 after 5 on the same buttons also shows that the lock is fully undone.
    for (int index : {5, 6}) {
        BoosterManagerEvents::OnBoosterActiveted.raise(index);
        const bool locked = index == 5;
        for (BoosterType type : {BoosterType::BigBomb, BoosterType::Bomb, BoosterType::Rocket}) {
            for (const BoosterButtonParts& p : bars.of(type).bar) {
                // The lock is tested first because it replaces the icon of every booster; the type
                // matters once the level is open.
                const auto& expected = locked                         ? boosters->lockSprite
                                       : type == BoosterType::BigBomb ? boosters->bigBombSprite
                                       : type == BoosterType::Bomb    ? boosters->bombSprite
                                                                      : boosters->rocketSprite;
                EXPECT_EQ(p.icon->sprite(), expected) << index;
                EXPECT_FLOAT_EQ(p.icon->transform()->localScale().x, locked ? 0.4f : 0.45f);
                EXPECT_EQ(p.badge->activeSelf(), !locked);
                // A lock turns the button component off, whereas a booster running on free time
                // keeps it enabled and loses interactable instead.
                EXPECT_EQ(p.button->enabled(), !locked);
            }
        }
    }
}

// ===== Timed boosters =====

TEST_F(BoosterChoiceTest, ARunningRocketTimeChoosesTheRocketFreeUntilItsTimeEnds) {
    make();
    // The third argument is the rocket's remaining time; the two zeros leave the other boosters
    // unchosen.
    BoosterManagerEvents::OnCheckBoosterTimer.raise(0, 0, 100);
    Look free = look(BoosterType::Rocket);
    EXPECT_TRUE(free.chosenBackground);
    EXPECT_FALSE(free.interactable);
    EXPECT_EQ(boosters->boosterTypes, std::vector<BoosterType>{BoosterType::Rocket});
    // A free choice enters boosterTypes but is not counted as taken, and the stock stays at 3.
    // That difference is what keeps the later leave from refunding a rocket nobody paid for.
    EXPECT_EQ(boosters->rocketCount, 0);
    EXPECT_EQ(boosters->rocketBoosterCount, 3);
    // Opening the panel again keeps one rocket, not two.
    BoosterManagerEvents::OnCheckBoosterTimer.raise(0, 0, 99);
    EXPECT_EQ(boosters->boosterTypes.size(), 1u);

    BoosterManagerEvents::OnBoosterTimer.raise(BoosterType::Rocket, "01:05");
    EXPECT_EQ(look(BoosterType::Rocket).label, "01:05");
    // The text 00:00 is itself the end signal: it releases the free rocket and puts the stock
    // number back on the label.
    BoosterManagerEvents::OnBoosterTimer.raise(BoosterType::Rocket, "00:00");
    Look released = look(BoosterType::Rocket);
    EXPECT_EQ(released.label, "3");
    EXPECT_TRUE(released.interactable);
    EXPECT_FALSE(released.chosenBackground);
    EXPECT_TRUE(boosters->boosterTypes.empty());
    // Leaving refunds nothing: it was free.
    BoosterManagerEvents::onResetBoosterData.raise();
    driver.advance(3);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(BoosterChoiceTest, AnEndedTimeLeavesABoosterChosenOutOfTheStockChosen) {
    make();
    boosters->SelectBombBooster();
    // With no time running, the check drops free choices. This bomb came out of the stock, 3 down
    // to 2, so dropping it here would lose the player one.
    BoosterManagerEvents::OnCheckBoosterTimer.raise(0, 0, 0);
    EXPECT_EQ(boosters->boosterTypes, std::vector<BoosterType>{BoosterType::Bomb});
    EXPECT_TRUE(look(BoosterType::Bomb).chosenBackground);
    EXPECT_EQ(boosters->bombBoosterCount, 2);
}

// ===== Stock =====

TEST_F(BoosterChoiceTest, AMissingStockIsWrittenAsThreeASecondLaterAndTheBarsFollow) {
    Platform::FieldMap record = Player();
    // A missing key and a stored zero are different cases: the rocket's absent stock gets the
    // starting three, while the bomb's zero is a real empty stock and shows the plus mark.
    record.erase("booster/urc");
    record["booster/ubc"] = 0;
    // Set before make so that no write can be answered before the test has looked at it.
    store.hold = true;
    make(record);
    EXPECT_EQ(look(BoosterType::Bomb).label, "0");
    EXPECT_TRUE(bars.bomb.bar[0].plus->activeSelf());
    EXPECT_EQ(store.count("booster/urc"), 0);
    // The starting stock is written after a delay of one second; 1.1 passes it with a small
    // margin.
    driver.advanceSeconds(1.1);
    ASSERT_EQ(store.count("booster/urc"), 1);
    store.releaseAll();
    driver.advance(3);
    EXPECT_EQ(boosters->rocketBoosterCount, 3);
    EXPECT_EQ(look(BoosterType::Rocket).label, "3");
    // The game bar is read here, so the answer has to reach both bars and swap the plus mark for
    // the number.
    EXPECT_TRUE(bars.rocket.bar[1].count->gameObject()->activeSelf());
    EXPECT_FALSE(bars.rocket.bar[1].plus->activeSelf());
}

TEST_F(BoosterChoiceTest, AGrantWhileABoosterIsChosenCountsOnTopOfTheChoice) {
    make();
    Panels panels = errorPanels();
    boosters->SelectBigBombBooster(); // 2 in memory, 3 in the store
    Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::BoosterBigBomb, 3);
    driver.advance(3);
    // The grant is added to the stock in memory, 2 + 3 = 5, and that sum is written. Adding to the
    // stored 3 would give 6 and hand the chosen big bomb back while it is still in use.
    EXPECT_EQ(store.valuesOf("booster/ubbc"), (std::vector<FieldValue>{5}));
    EXPECT_EQ(boosters->bigBombBoosterCount, 5);
    EXPECT_EQ(look(BoosterType::BigBomb).label, "5");

    store.failKey("booster/ubc");
    // Offline, so the panel's own check does not close it at once.
    Platform::Reachability::SetOffline(true);
    Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::BoosterBomb, 3);
    driver.advance(3);
    // Memory takes a grant once its write succeeds, so the failed one leaves the bombs at 3 and
    // opens the no-internet panel.
    EXPECT_EQ(boosters->bombBoosterCount, 3);
    EXPECT_TRUE(panels.noInternet->activeSelf());
}

} // namespace
} // namespace Ostrel::Testing
