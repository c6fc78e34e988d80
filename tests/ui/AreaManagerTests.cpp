// The area behind the main page: the player's place read from the record,
// the items offered for building, the badge, builds paid together with their
// record, the chest of a finished area and the way on to the next one.

#include "backend/FieldWriteStub.h"
#include "ui/AreaFixture.h"

#include <gtest/gtest.h>

using namespace Ostrel;
using Ostrel::Platform::LogType;
using Ostrel::Testing::AreaFixture;
using Ostrel::Testing::FieldWriteStub;

namespace {

// Loads stored progress texts into one area manager, raises build events on it and checks what it
// shows, spends and writes. The fixture supplies the manager, the star balance and lists of the
// spends, chests and level panels asked for. A progress text is an area number, a dash and one
// digit per item, where 1 means built. Time passes through driver, so the place of each advance
// matters: an expectation before it sees the state at the press, one after it the state once the
// animation has run.
class AreaManagerTest : public AreaFixture {};

TEST_F(AreaManagerTest, TheStoredPlaceIsReadOrRefused) {
    // A null error means no message is looked for. areaNo and flags are compared for a shown area
    // and also for a refused one whose number was readable.
    struct Case {
        const char* ap;
        bool shown;
        int areaNo;
        const char* flags;
        const char* error;
    };
    // "2-1-011" splits at its dashes into 2, 1 and 011, and the last two join to the flags 1011.
    // "3-1-011" parses just as well but is refused for its area number, after number and flags
    // have been stored.
    const Case cases[] = {
        {"00-1000000000", true, 0, "1000000000", nullptr},
        {"1-1100000000", true, 1, "1100000000", nullptr},
        {"2-1-011", true, 2, "1011", nullptr}, // every piece after the first is flags
        {"3-1-011", false, 3, "1011", "areaNo değeri dizi sınırlarının dışında."},
        {"abc", false, 0, "", "Area progress formatı beklenen şekilde değil: abc"},
        {"x-10", false, 0, "", "areaNo değeri int'e çevrilemiyor: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ap);
        log.clear();
        // Cleared by hand, so that the area, number or flags of the row before cannot satisfy this
        // one.
        manager->_instantiatedArea = nullptr;
        manager->areaNo = 0;
        manager->progress.clear();
        load(c.ap);
        EXPECT_EQ(manager->_instantiatedArea != nullptr, c.shown);
        // The two unreadable rows carry area 0 and are left out here; the refused area 3 still has
        // its number and flags compared.
        if (c.shown || c.areaNo) {
            EXPECT_EQ(manager->areaNo, c.areaNo);
            EXPECT_EQ(manager->progress, c.flags);
        }
        if (c.error) {
            EXPECT_EQ(log.count(LogType::Error, c.error), 1);
        }
        if (c.shown) {
            // Flags 1011 must show items 0, 2 and 3 and hide item 1.
            for (int i = 0; i < static_cast<int>(std::string(c.flags).size()); ++i)
                EXPECT_EQ(itemShown(i), c.flags[i] == '1') << "item " << i;
            // The area of this row goes, and a frame passes, before the next row loads its own.
            if (manager->_instantiatedArea) Platform::Object::Destroy(manager->_instantiatedArea.get());
            driver.advance(1);
        }
    }
}

TEST_F(AreaManagerTest, ANewPlayerStartsOnTheBareRoomOfTheFirstArea) {
    // Has to exist before load, because an empty text makes the manager write a starting record,
    // which the stub keeps.
    FieldWriteStub store;
    load("");
    driver.advance(3);
    EXPECT_EQ(store.stored.at("general/ap").AsText(), "00-1000000000");
    ASSERT_TRUE(manager->_instantiatedArea);
    EXPECT_TRUE(itemShown(0));
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(itemShown(i));
    // The cost labels show each item's digit.
    Platform::Transform* panel = manager->_instantiatedAreaStar->transform();
    EXPECT_EQ(panel->GetChild(7)->GetChild(0)->GetChild(0)->GetComponent<Platform::Label>()->text(), "7");
}

TEST_F(AreaManagerTest, OffersTheFirstThreeUnbuiltItemsWhosePrerequisitesStand) {
    // Item 3 needs item 1.
    load("0-1000000000");
    open();
    // The first three unbuilt items are 1, 2 and 3. Item 3 drops out for its prerequisite, and
    // item 4 does not move up into the free place.
    EXPECT_EQ(offered(), (std::vector<int>{1, 2})) << "item 3 waits for item 1; item 4 is beyond the first three";
    manager->SetArea(false);
    // Waits out the closing move, since the view ignores presses while its frame moves and the
    // next open would be lost.
    driver.advanceSeconds(0.5);
    load("0-1100000000");
    open();
    EXPECT_EQ(offered(), (std::vector<int>{2, 3, 4}));
}

TEST_F(AreaManagerTest, TheBadgeShowsWhenTheCheapestOfferCanBePaid) {
    struct Case {
        const char* costs;
        const char* ap;
        int stars;
        bool badge;
    };
    // Each item's cost is the digit at its own index, and these flags offer items 1 and 2. In
    // "0923456789" they cost 9 and 2, so one star is too few. The text "0" has no digit for
    // either, which leaves the threshold of 100.
    const Case cases[] = {
        {"0123456789", "0-1000000000", 0, false},
        {"0123456789", "0-1000000000", 1, true},
        {"0923456789", "0-1000000000", 1, false}, // item 2 costs 2, item 3 is not offered
        {"0923156789", "0-1000000000", 1, false}, // the cheap item 4 is beyond the first three
        {"0", "0-1000000000", 99, false},         // nothing to price: from 100 stars
        {"0", "0-1000000000", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.costs) + " " + std::to_string(c.stars));
        // Costs and stars are set before load because the badge is worked out during it.
        manager->areaSO.requiredStars[0] = c.costs;
        stars = c.stars;
        load(c.ap);
        EXPECT_EQ(manager->notificationIcon->gameObject()->activeSelf(), c.badge);
    }
}

TEST_F(AreaManagerTest, TheBadgeIsRecomputedWhenTheMenuComesBack) {
    load("0-1000000000");
    EXPECT_FALSE(manager->notificationIcon->gameObject()->activeSelf());
    // The balance changes while the object is inactive and no event announces it, so only a new
    // calculation on activation can turn the badge on.
    manager->gameObject()->SetActive(false); // a level is played
    stars = 1;
    manager->gameObject()->SetActive(true);
    EXPECT_TRUE(manager->notificationIcon->gameObject()->activeSelf());
}

TEST_F(AreaManagerTest, ABuildPaysItsStarsAndItsRecordInOneWrite) {
    stars = 3;
    load("0-1000000000");
    open();
    // Item 2 costs 2, so one of the three stars remains, and the digit at index 2 turns from 0 to
    // 1.
    AreaManager::OnUpdateProgress.raise(2);
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0].amount, 2);
    // The spend carries the field and its new text along with the amount. In two writes, one could
    // succeed without the other.
    EXPECT_EQ(spends[0].field, "ap");
    EXPECT_EQ(spends[0].text, "0-1010000000");
    EXPECT_EQ(manager->areaProgress, "0-1010000000");
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(offered(), (std::vector<int>{2})) << "only the built item's button stays";
    driver.advanceSeconds(0.6);
    EXPECT_TRUE(itemShown(2)) << "revealed after the flight";
    EXPECT_EQ(levelPanels, 0);
}

TEST_F(AreaManagerTest, OneStarShortClosesTheViewAndOpensTheNextLevel) {
    stars = 1;
    load("0-1000000000");
    open();
    AreaManager::OnUpdateProgress.raise(2);
    EXPECT_TRUE(spends.empty());
    EXPECT_FALSE(manager->areaStarHolder->gameObject()->activeSelf()) << "the view closes";
    // Brackets the delay: no panel 0.2 s after the press, one panel at 0.3 s.
    driver.advanceSeconds(0.2);
    EXPECT_EQ(levelPanels, 0);
    driver.advanceSeconds(0.1);
    EXPECT_EQ(levelPanels, 1);
    EXPECT_EQ(manager->progress, "1000000000");
}

// A refused write used to leave the item built on screen while its stars
// stayed unpaid.
TEST_F(AreaManagerTest, AFailedWriteUnbuildsTheItem) {
    stars = 3;
    // Holds the reply back, so the refusal can arrive after the reveal has already played.
    answerSpends = false;
    load("0-1000000000");
    open();
    AreaManager::OnUpdateProgress.raise(1);
    driver.advanceSeconds(0.6);
    EXPECT_TRUE(itemShown(1)) << "the reveal plays at the press";
    answer(false);
    EXPECT_FALSE(itemShown(1));
    // Flags, record text and star balance must all be back at their values from before the press.
    EXPECT_EQ(manager->progress, "1000000000");
    EXPECT_EQ(manager->areaProgress, "0-1000000000");
    EXPECT_EQ(stars, 3);
    driver.advanceSeconds(1.0);
    EXPECT_TRUE(chests.empty());
}

// The cost digit used to be read before the index was checked.
TEST_F(AreaManagerTest, ABuildOfAnItemTheAreaLacksBuildsNothing) {
    // Enough stars for any single digit, so a refusal cannot come from the price.
    stars = 50;
    load("0-1000000000");
    // Index 0 lies inside the ten digits but is refused as well, since the bare room stands from
    // the start. The others fall outside the text.
    for (int index : {-1, 0, 10, 42}) {
        SCOPED_TRACE(index);
        log.clear();
        AreaManager::OnUpdateProgress.raise(index);
        EXPECT_EQ(log.count(LogType::Error, "Index, progress string'inin sınırları dışında."), 1);
    }
    EXPECT_TRUE(spends.empty());
    EXPECT_EQ(manager->progress, "1000000000");
}

TEST_F(AreaManagerTest, TheLastItemOpensTheChestAfterItsReveal) {
    stars = 9;
    load("0-1111111110");
    open();
    AreaManager::OnUpdateProgress.raise(9);
    // Nine stars 0.1 s apart, then the reveal 0.5 s later.
    driver.advanceSeconds(1.4);
    EXPECT_TRUE(itemShown(9));
    EXPECT_TRUE(chests.empty());
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(chests.empty()) << "0.7 s after the reveal";
    // Together the waits put the chest between 1.9 and 2.1 s after the press.
    driver.advanceSeconds(0.2);
    EXPECT_EQ(chests, (std::vector<int>{0}));
    EXPECT_TRUE(manager->areaMask->activeSelf());
    EXPECT_EQ(manager->areaProgress, "0-1111111111") << "the area stays current until the next chapter";
}

TEST_F(AreaManagerTest, AStartWithAFinishedAreaPresentsItsChestAgain) {
    load("0-1111111111");
    // With nothing left to build, the star panel stays hidden. The chest follows by itself between
    // 0.9 and 1.1 s after the load.
    EXPECT_FALSE(manager->_instantiatedAreaStar->activeSelf());
    driver.advanceSeconds(0.9);
    EXPECT_TRUE(chests.empty());
    driver.advanceSeconds(0.2);
    EXPECT_EQ(chests, (std::vector<int>{0}));
}

TEST_F(AreaManagerTest, TheNextChapterMovesToTheNextAreaBareRoom) {
    FieldWriteStub store;
    load("0-1111111111");
    driver.advanceSeconds(1.2);
    // Raising the event only hands back a routine; it runs once StartCoroutine takes it.
    Platform::Routine step = AreaManager::OnOpenNextChapterButton.raise();
    manager->StartCoroutine(std::move(step));
    driver.advanceSeconds(1.0);
    EXPECT_TRUE(manager->nextChapterButton->gameObject()->activeSelf());
    manager->NextArea();
    driver.advanceSeconds(0.5);
    // The area number goes up by one and the flags start over with item 0 alone built.
    EXPECT_EQ(store.stored.at("general/ap").AsText(), "1-1000000000");
    EXPECT_EQ(manager->areaNo, 1);
    EXPECT_FALSE(manager->nextChapterButton->gameObject()->activeSelf());
    EXPECT_TRUE(itemShown(0));
    EXPECT_FALSE(itemShown(1));
}

TEST_F(AreaManagerTest, TheViewIgnoresPressesWhileItsFrameMoves) {
    load("0-1000000000");
    const float y = top->anchoredPosition().y;
    manager->SetArea(true);
    // Called in the same frame as the opening, before the move could end.
    manager->SetArea(false);
    EXPECT_TRUE(manager->areaStarHolder->gameObject()->activeSelf()) << "the close during the move is ignored";
    driver.advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, y + AreaManager::kFrameDistance) << "off screen";
    EXPECT_TRUE(manager->isclickableArea);
    manager->SetArea(false);
    driver.advanceSeconds(0.3);
    EXPECT_FALSE(manager->areaStarHolder->gameObject()->activeSelf());
    // Back at the exact starting height, so repeated openings do not add up to a drift.
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, y);
}

TEST_F(AreaManagerTest, TheCloseButtonWaitsForALessonStep) {
    load("0-1000000000");
    open();
    tutorial = Enums::TutorialType::Beginning;
    manager->ClosedArea();
    driver.advanceSeconds(0.3);
    EXPECT_TRUE(manager->areaStarHolder->gameObject()->activeSelf());
    tutorial = Enums::TutorialType::Null;
    // The same call as before; only the lesson state differs, so that is what held the view open.
    manager->ClosedArea();
    driver.advanceSeconds(0.3);
    EXPECT_FALSE(manager->areaStarHolder->gameObject()->activeSelf());
}

} // namespace
