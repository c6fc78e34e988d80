// The joker bar and the jokers' stock: loading and the delayed defaults,
// which jokers the bar opens level by level, choosing a joker (arming it, the
// buy offer at stock 0, the mixer's confirmation), the dark overlay and the
// tiles' layers, the stock taken after a use (free on a joker's lesson
// level), grants, the lessons, and failed writes.

#include "progression/JokerManager.h"

#include "backend/FieldWriteStub.h"
#include "board/LevelSO.h"
#include "board/Tile.h"
#include "events/BoardEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/LocalizationManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Reachability.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::Items;
using Ostrel::Enums::JokerType;
using Ostrel::Enums::TutorialType;
using Ostrel::Joker::JokerManager;
using Ostrel::Platform::Button;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Image;
using Ostrel::Platform::Label;
using Ostrel::Platform::RectTransform;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::FieldWriteStub;
using Ostrel::UserInterface::UIManagerEvents;
using GameManagerComponent = Ostrel::GameManager::GameManager;

namespace {

// Index turns a joker into an array slot by subtracting one, so these five values must run from 1
// to 5 in bar order. JokerType::Null is left out because it has no button.
constexpr JokerType kJokers[] = {JokerType::Hammer, JokerType::Vertical, JokerType::Horizontal, JokerType::Shuffle,
                                 JokerType::Slide};

// One joker's scene parts, built as the game canvas builds them.
struct BarParts {
    // The struct borrows these pointers. The fixture fills them in Wire and deletes none of them.
    Button* button = nullptr;
    GameObject* icon = nullptr;
    GameObject* lock = nullptr;
    // Two separate switches hide the badge: its object is switched off for an empty or locked
    // joker, while a lesson disables the component itself. Tests must check the one that their
    // rule is about.
    Image* badge = nullptr;
    Label* text = nullptr;
    GameObject* plus = nullptr;
    GameObject* highlight = nullptr;
    GameObject* freeText = nullptr;
    GameObject* darkPanel = nullptr;
};

// Builds a fresh manager with a full set of bar parts for each test. The manager is driven through
// its public methods and the static events, and the results are read back from the parts, the
// counts and the recorded writes.
class JokerManagerTest : public EngineTest {
protected:
    JokerManagerTest() {
        // The level being played, as the level service answers it.
        Ostrel::Level::LevelManagerEvents::onSetLevel.attach(this, [this] {
            // The number is read at the moment of asking, so a test can change levelNumber midway
            // and the next use sees it. Levels count from 1 here, while SetJokerSprite takes an
            // index from 0: lesson level 8 is index 7.
            auto asset = std::make_shared<LevelSO>();
            asset->level = levelNumber;
            return asset;
        });
        auto* object = GameObject::Create("JokerManager");
        // The object is inactive while the component is added and wired, and is switched on last.
        // Otherwise the manager's start-up would meet fields that are still empty.
        object->SetActive(false);
        jokers = object->AddComponent<JokerManager>();
        Wire();
        object->SetActive(true);
    }
    ~JokerManagerTest() override {
        // The event is static and outlives the fixture. Left attached, the handler would read
        // levelNumber from a destroyed object in the next test.
        Ostrel::Level::LevelManagerEvents::onSetLevel.detachAll(this);
        // The pointer is static too. NoInternetPanel sets it, and clearing it is harmless in tests
        // that did not call that helper.
        GameManagerComponent::instance = nullptr;
    }

    // Builds the scene objects and hands them to the manager's fields. It must run while the
    // manager's object is still inactive.
    void Wire() {
        auto rect = [](const std::string& name, GameObject* parent) {
            return RectTransform::Create(name, parent ? parent->transform() : nullptr)->gameObject();
        };
        // The close button and the five dark panels are children of this panel, so they can be
        // visible only while it is active. Their own activeSelf flags stay independent of it.
        GameObject* selected = rect("SelectedPanel", nullptr);
        selected->AddComponent<Image>();
        selected->SetActive(false);
        jokers->selectedPanel = selected;
        jokers->ShuffleClosedButton = rect("ShuffleClosedButton", selected)->AddComponent<Button>();
        for (JokerType type : kJokers) {
            BarParts& p = parts[Index(type)];
            GameObject* button = rect("Button", nullptr);
            p.button = button->AddComponent<Button>();
            // This part and the icon must be created first and in this order. No icon is assigned
            // to a manager field below, so its place among the button's children is the only link
            // to it that Wire gives.
            p.highlight = rect("ShadowMask", button); // child 0
            p.icon = rect("Icon", button);            // child 1
            p.lock = rect("Lock", button);
            GameObject* badge = rect("RedCircle", button);
            p.badge = badge->AddComponent<Image>();
            // The count sits under the badge object, yet both have their own active flag, and the
            // tests check the two separately.
            p.text = rect("Count", badge)->AddComponent<Label>();
            p.plus = rect("Plus", button);
            p.freeText = rect("FreeText", button);
            p.darkPanel = rect("DarkPanel", selected);
            // The optional marks start hidden, so one that a test finds active was switched on by
            // the manager.
            p.highlight->SetActive(false);
            p.lock->SetActive(false);
            p.plus->SetActive(false);
            p.freeText->SetActive(false);
            p.darkPanel->SetActive(false);
        }
        const auto at = [this](JokerType type) -> BarParts& { return parts[Index(type)]; };
        // From here on each field gets the part of the joker it is named after. A crossed pair
        // would make the per-joker checks blame the manager for a wiring mistake.
        jokers->hammerButton = at(JokerType::Hammer).button;
        jokers->verticalButton = at(JokerType::Vertical).button;
        jokers->horizontalButton = at(JokerType::Horizontal).button;
        jokers->shuffleButton = at(JokerType::Shuffle).button;
        jokers->slideButton = at(JokerType::Slide).button;
        jokers->hammerText = at(JokerType::Hammer).text;
        jokers->verticalText = at(JokerType::Vertical).text;
        jokers->horizontalText = at(JokerType::Horizontal).text;
        jokers->shuffleText = at(JokerType::Shuffle).text;
        jokers->slideText = at(JokerType::Slide).text;
        jokers->hammerlockSprite = at(JokerType::Hammer).lock;
        jokers->verticallockSprite = at(JokerType::Vertical).lock;
        jokers->horizontallockSprite = at(JokerType::Horizontal).lock;
        jokers->shufflelockSprite = at(JokerType::Shuffle).lock;
        jokers->slidelockSprite = at(JokerType::Slide).lock;
        jokers->hammerPlusButton = at(JokerType::Hammer).plus;
        jokers->verticalPlusButton = at(JokerType::Vertical).plus;
        jokers->horizontalPlusButton = at(JokerType::Horizontal).plus;
        jokers->shufflePlusButton = at(JokerType::Shuffle).plus;
        jokers->slidePlusButton = at(JokerType::Slide).plus;
        jokers->hammerRedCircleIMG = at(JokerType::Hammer).badge;
        jokers->verticalRedCircleIMG = at(JokerType::Vertical).badge;
        jokers->horizontalRedCircleIMG = at(JokerType::Horizontal).badge;
        jokers->shuffleRedCircleIMG = at(JokerType::Shuffle).badge;
        jokers->slideRedCircleIMG = at(JokerType::Slide).badge;
        jokers->hammerShadowMask = at(JokerType::Hammer).highlight;
        jokers->verticalShadowMask = at(JokerType::Vertical).highlight;
        jokers->horizontalShadowMask = at(JokerType::Horizontal).highlight;
        jokers->shuffleShadowMask = at(JokerType::Shuffle).highlight;
        jokers->slideShadowMask = at(JokerType::Slide).highlight;
        jokers->hammerFreeText = at(JokerType::Hammer).freeText;
        jokers->verticalFreeText = at(JokerType::Vertical).freeText;
        jokers->horizontalFreeText = at(JokerType::Horizontal).freeText;
        jokers->shuffleFreeText = at(JokerType::Shuffle).freeText;
        jokers->slideFreeText = at(JokerType::Slide).freeText;
        jokers->darkHammerPanel = at(JokerType::Hammer).darkPanel;
        jokers->darkVerticalPanel = at(JokerType::Vertical).darkPanel;
        jokers->darkHorizontalPanel = at(JokerType::Horizontal).darkPanel;
        jokers->darkShufflePanel = at(JokerType::Shuffle).darkPanel;
        jokers->darkSlidePanel = at(JokerType::Slide).darkPanel;
    }

    // Hammer gives 0 and Slide gives 4, which are the ends of parts. Null must not be passed, as
    // it has no slot.
    static int Index(JokerType type) { return static_cast<int>(type) - 1; }
    // Gives the full key of a stock, such as "joker/uhc" for the hammer. The result of Info is
    // dereferenced without a check, so pass one of the five jokers.
    static std::string KeyOf(JokerType type) { return std::string("joker/") + JokerManager::Info(type)->field; }
    BarParts& Of(JokerType type) { return parts[Index(type)]; }

    // A returning player holding `stock` of every joker.
    void Load(int stock) {
        // All five keys are present, so no default is scheduled and a later write belongs to the
        // action under test. Zero is a stored stock like any other, not a missing one.
        FieldMap record;
        for (JokerType type : kJokers) record[KeyOf(type)] = FieldValue(stock);
        DataBaseManagerEvents::OnDataLoaded.raise(record);
    }

    // The game manager's error panels, so the no-internet panel can be seen.
    GameObject* NoInternetPanel() {
        // The host stays inactive so that the game manager's own start-up does not run. That is
        // also why the instance pointer is set by hand below.
        GameObject* host = GameObject::Create("GameManager");
        host->SetActive(false);
        auto* manager = host->AddComponent<GameManagerComponent>();
        manager->errorPanel = GameObject::Create("ErrorPanel");
        manager->noInternetPanel = GameObject::Create("NoInternetPanel");
        manager->errorPanel->SetActive(false);
        manager->noInternetPanel->SetActive(false);
        GameManagerComponent::instance = manager;
        return manager->noInternetPanel.get();
    }

    // Stays true during the fade-out, because the panel is switched off only at its end. Tests
    // that expect it closed must first let the fade run.
    bool OverlayShown() const { return jokers->selectedPanel->activeSelf(); }

    // Records the single-field writes and can hold them back or fail them. As a member it exists
    // before the constructor's body creates the manager.
    FieldWriteStub store;
    // Level 30 is no joker's lesson level, so a use costs one unless a test picks another level.
    int levelNumber = 30;
    JokerManager* jokers = nullptr;
    std::array<BarParts, 5> parts;
};

// ===== Loading =====

TEST_F(JokerManagerTest, StoredStocksLoadAsTheyAreAndMissingOnesAreWrittenAsThreeOneSecondLater) {
    // Horizontal and vertical are stored, which leaves hammer, shuffle and slide to receive
    // defaults.
    DataBaseManagerEvents::OnDataLoaded.raise(FieldMap{{"joker/uhrc", FieldValue(5)}, {"joker/uvrc", FieldValue(1)}});
    EXPECT_EQ(jokers->horizontalCount, 5);
    EXPECT_EQ(jokers->verticalCount, 1);
    EXPECT_EQ(Of(JokerType::Horizontal).text->text(), "5");
    EXPECT_EQ(Of(JokerType::Vertical).text->text(), "1");

    driver.advanceSeconds(0.9);
    EXPECT_TRUE(store.writes.empty()) << "the defaults wait a second";
    // The total is now 1.2 s. Checking at 0.9 and 1.2 brackets the one-second wait without
    // depending on the exact frame in which it ends.
    driver.advanceSeconds(0.3);
    // The missing stocks are written in bar order, and the two stored keys are absent.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"joker/uhc", "joker/ushufflec", "joker/usc"}));
    for (const auto& write : store.writes) EXPECT_EQ(write.value, FieldValue(3)) << write.key;
    // The counts and labels follow once the writes have reported back, which takes a few frames.
    driver.advance(3);
    for (JokerType type : {JokerType::Hammer, JokerType::Shuffle, JokerType::Slide}) {
        EXPECT_EQ(jokers->Stock(type), 3) << KeyOf(type);
        // Every label follows its default, not only the glove's.
        EXPECT_EQ(Of(type).text->text(), "3") << KeyOf(type);
    }
    EXPECT_EQ(jokers->horizontalCount, 5) << "a stored stock is not written over";
}

TEST_F(JokerManagerTest, AnEmptyStockShowsThePlusMarkInsteadOfTheBadge) {
    // Empty and filled stocks alternate, so a mark applied to the wrong joker shows up at its
    // neighbour.
    DataBaseManagerEvents::OnDataLoaded.raise(FieldMap{{"joker/uhc", FieldValue(0)},
                                                       {"joker/uvrc", FieldValue(2)},
                                                       {"joker/uhrc", FieldValue(0)},
                                                       {"joker/ushufflec", FieldValue(4)},
                                                       {"joker/usc", FieldValue(0)}});
    // SetJokerSprite has not been called here, so the stock alone decides between the plus mark
    // and the badge with its count.
    for (JokerType type : kJokers) {
        const bool empty = jokers->Stock(type) == 0;
        EXPECT_EQ(Of(type).plus->activeSelf(), empty) << KeyOf(type);
        EXPECT_EQ(Of(type).badge->gameObject()->activeSelf(), !empty) << KeyOf(type);
        EXPECT_EQ(Of(type).text->gameObject()->activeSelf(), !empty) << KeyOf(type);
    }
}

// ===== The bar by level =====

TEST_F(JokerManagerTest, TheBarOpensOneJokerMoreAtEachLessonLevel) {
    // With two of each in stock the plus mark has no reason to show. Whatever changes in the loop
    // comes from the level.
    Load(2);
    // How many jokers (in bar order) are open at each 0-based level index.
    const int openAt[25] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5};
    // The steps are at indices 7, 12, 15, 19 and 23, the levels 8, 13, 16, 20 and 24. At index 14
    // the table says 2, so slots 0 and 1 are open and Horizontal in slot 2 is still locked.
    for (int index = 0; index < 25; ++index) {
        jokers->SetJokerSprite(index);
        for (JokerType type : kJokers) {
            const bool open = Index(type) < openAt[index];
            const BarParts& p = Of(type);
            const std::string where = "index " + std::to_string(index) + ", " + KeyOf(type);
            EXPECT_EQ(p.icon->activeSelf(), open) << where;
            EXPECT_EQ(p.lock->activeSelf(), !open) << where;
            EXPECT_EQ(p.badge->gameObject()->activeSelf(), open) << where;
            EXPECT_EQ(p.button->interactable(), open) << where;
            EXPECT_FALSE(p.plus->activeSelf()) << where;
        }
    }
}

TEST_F(JokerManagerTest, AnOpenEmptyJokerKeepsItsPlusMarkAndALockedOneHidesIt) {
    Load(0);
    // Index 12 is the first one with two jokers open.
    jokers->SetJokerSprite(12); // hammer and shower open
    for (JokerType type : kJokers) {
        const bool open = type == JokerType::Hammer || type == JokerType::Vertical;
        EXPECT_EQ(Of(type).plus->activeSelf(), open) << KeyOf(type);
        // No badge shows for two different reasons: the open jokers have nothing to count, and the
        // others are locked.
        EXPECT_FALSE(Of(type).badge->gameObject()->activeSelf()) << KeyOf(type);
    }
}

TEST_F(JokerManagerTest, AGrantForALockedJokerShowsNeitherBadgeNorPlusUntilItOpens) {
    Load(0);
    jokers->SetJokerSprite(9); // only the hammer open
    // The stock goes from 0 to 3 while the joker is locked. The count and the label must follow at
    // once, but the visible marks must wait for the level.
    Ostrel::Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::JokerSlide, 3);
    driver.advance(3);
    EXPECT_EQ(jokers->slideCount, 3);
    EXPECT_EQ(Of(JokerType::Slide).text->text(), "3");
    EXPECT_FALSE(Of(JokerType::Slide).badge->gameObject()->activeSelf());
    EXPECT_FALSE(Of(JokerType::Slide).plus->activeSelf());
    // Index 23 is the first that opens the fifth joker. The grant made earlier must show now
    // without another change of stock.
    jokers->SetJokerSprite(23);
    EXPECT_TRUE(Of(JokerType::Slide).badge->gameObject()->activeSelf());
    EXPECT_TRUE(Of(JokerType::Slide).text->gameObject()->activeSelf());
}

TEST_F(JokerManagerTest, ALessonsMarksAreGoneAtTheNextLaunchAlsoAfterReplayingItsLevel) {
    Load(2);
    struct Case {
        TutorialType lesson;
        JokerType joker;
        int lessonIndex;
        int laterIndex;
    };
    const Case cases[] = {
        {TutorialType::JokerHammmer, JokerType::Hammer, 7, 8},
        {TutorialType::JokerShower, JokerType::Vertical, 12, 13},
        {TutorialType::JokerBrash, JokerType::Horizontal, 15, 16},
        {TutorialType::JokerShuffle, JokerType::Shuffle, 19, 20},
        {TutorialType::JokerSlide, JokerType::Slide, 23, 24},
        // A replay of the hammer's lesson, then a much later level.
        {TutorialType::JokerHammmer, JokerType::Hammer, 7, 30},
    };
    for (const Case& c : cases) {
        const BarParts& p = Of(c.joker);
        // The same manager is used for all rows, so marks left behind by one lesson would also
        // disturb the next. The last row takes the bar back from index 24 to 7 before it jumps to
        // 30.
        jokers->SetJokerSprite(c.lessonIndex);
        jokers->SetJokerTutorial(c.lesson);
        // These checks prove that the lesson did set its marks. Without them the checks after the
        // later launch could pass because nothing had ever changed.
        ASSERT_TRUE(p.freeText->activeSelf()) << KeyOf(c.joker);
        ASSERT_TRUE(p.highlight->activeSelf());
        ASSERT_FALSE(p.badge->enabled());
        ASSERT_FALSE(p.text->enabled());
        // Launching a later level has to undo the lesson, including the disabled components, which
        // switching the objects back on would not restore.
        jokers->SetJokerSprite(c.laterIndex);
        EXPECT_FALSE(p.freeText->activeSelf()) << KeyOf(c.joker) << " at index " << c.laterIndex;
        EXPECT_FALSE(p.highlight->activeSelf());
        EXPECT_TRUE(p.badge->enabled());
        EXPECT_TRUE(p.text->enabled());
        // The mixer's lesson blocks this button, so the launch after it must free it again.
        EXPECT_TRUE(jokers->ShuffleClosedButton->interactable());
    }
}

// ===== Lessons =====

TEST_F(JokerManagerTest, ALessonFreesItsJokerHoldsTheOthersBackAndTheNextStepReleasesTheOpenOnes) {
    Load(2);
    // At index 19 four jokers are open and Slide is still locked, so releasing the buttons can be
    // told apart from simply enabling them all.
    jokers->SetJokerSprite(19);
    EventSpy align(BoardEvents::OnJokerTutorialAlignBoard);
    jokers->SetJokerTutorial(TutorialType::JokerShuffle);
    ASSERT_EQ(align.count(), 1u);
    EXPECT_FALSE(std::get<0>(align.last()));
    for (JokerType type : kJokers) {
        // The hammer, vertical and horizontal jokers are open at this level, yet they are held
        // back too while the lesson runs.
        EXPECT_EQ(Of(type).button->interactable(), type == JokerType::Shuffle) << KeyOf(type);
    }
    EXPECT_FALSE(jokers->ShuffleClosedButton->interactable()) << "the mixer's lesson cannot be cancelled";
    EXPECT_TRUE(Of(JokerType::Shuffle).highlight->activeSelf());
    EXPECT_FALSE(Of(JokerType::Shuffle).plus->activeSelf());

    jokers->SetJokerTutorialNextStep(TutorialType::JokerShuffle);
    for (JokerType type : kJokers) {
        // The release follows the level and not the lesson: Slide stays blocked because it opens
        // at index 23.
        EXPECT_EQ(Of(type).button->interactable(), type != JokerType::Slide) << KeyOf(type);
    }
}

TEST_F(JokerManagerTest, ALessonTopsTheStockUpToThreeAndAPlayerHoldingMoreKeepsThem) {
    struct Case {
        int held;
        bool writes;
        int after;
    };
    // The stock is raised to three, not by three: a player with 1 ends at 3, not 4. With 3 or 7
    // there is nothing to add, so no write is made.
    const Case cases[] = {{0, true, 3}, {1, true, 3}, {3, false, 3}, {7, false, 7}};
    for (const Case& c : cases) {
        // Clearing first lets the counts below speak for one row at a time.
        store.writes.clear();
        Load(c.held);
        jokers->SetJokerTutorial(TutorialType::JokerHammmer);
        // The top-up waits a second like the defaults, so 0.9 s must pass without a write and 1.2
        // s must show it.
        driver.advanceSeconds(0.9);
        EXPECT_EQ(store.count("joker/uhc"), 0) << "held " << c.held;
        driver.advanceSeconds(0.3);
        driver.advance(3);
        EXPECT_EQ(store.count("joker/uhc"), c.writes ? 1 : 0) << "held " << c.held;
        if (c.writes) EXPECT_EQ(store.valuesOf("joker/uhc")[0], FieldValue(3));
        EXPECT_EQ(jokers->hammerCount, c.after) << "held " << c.held;
        EXPECT_EQ(Of(JokerType::Hammer).text->text(), std::to_string(c.after));
        EXPECT_TRUE(store.keys().size() == (c.writes ? 1u : 0u)) << "only the lesson's joker";
    }
}

// ===== Choosing =====

TEST_F(JokerManagerTest, PressingAJokerInStockArmsItOnTheBoardAndOpensItsDarkPanel) {
    Load(3);
    EventSpy armed(BoardEvents::onCheckJoker);
    EventSpy next(Ostrel::UserInterface::TutorialManagerEvents::OnNextTutorial);
    // The mixer is missing from this list because it asks for confirmation before the board hears
    // of it.
    for (JokerType type : {JokerType::Hammer, JokerType::Vertical, JokerType::Horizontal, JokerType::Slide}) {
        jokers->SeletJoker(static_cast<int>(type));
        // Stops the test before last() would read from an empty list.
        ASSERT_FALSE(armed.calls().empty());
        EXPECT_EQ(std::get<0>(armed.last()), type);
        EXPECT_EQ(jokers->joker, type);
        EXPECT_TRUE(OverlayShown()) << KeyOf(type);
        // The overlay is not closed between presses, so choosing another joker must also hide the
        // previous joker's panel.
        for (JokerType other : kJokers) {
            EXPECT_EQ(Of(other).darkPanel->activeSelf(), other == type) << KeyOf(type) << " shows only its panel";
        }
    }
    EXPECT_EQ(armed.count(), 4u);
    EXPECT_EQ(next.count(), 4u) << "every press moves the lesson on";
    EXPECT_EQ(jokers->hammerCount, 3) << "arming takes nothing from the stock";
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(JokerManagerTest, AnEmptyJokerOpensTheOfferWithItsKindAndPriceAndArmsNothing) {
    Load(0);
    // Echoing the key makes the expected title show which text was asked for. The description
    // event gets no handler, which is why info comes back empty.
    LocalizationManagerEvents::OnGetTitleText.attach(this, [](std::string key) { return "T:" + key; });
    EventSpy offer(UIManagerEvents::OnSetMoreItemPanel);
    EventSpy armed(BoardEvents::onCheckJoker);
    EventSpy next(Ostrel::UserInterface::TutorialManagerEvents::OnNextTutorial);
    struct Case {
        JokerType joker;
        Items kind;
        int price;
        const char* title;
    };
    const Case cases[] = {
        {JokerType::Hammer, Items::JokerHammer, 1900, "T:bubbleHammer"},
        {JokerType::Vertical, Items::JokerVertical, 3900, "T:bubbleShower"},
        {JokerType::Horizontal, Items::JokerHorizontal, 3900, "T:bubbleToothbrush"},
        {JokerType::Shuffle, Items::JokerShuffle, 1900, "T:bubbleMixer"},
        {JokerType::Slide, Items::JokerSlide, 2400, "T:bubbleGlove"},
    };
    for (const Case& c : cases) {
        // The stock is 0, so the press must end in the offer. The next loop pass presses another
        // joker without closing anything.
        jokers->SeletJoker(static_cast<int>(c.joker));
        ASSERT_FALSE(offer.calls().empty());
        // The names follow the order of the event's arguments. The sprite is not checked.
        const auto& [name, info, sprite, kind, price] = offer.last();
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(price, c.price);
        EXPECT_EQ(name, c.title);
        EXPECT_EQ(info, "") << "no description service: no text";
        EXPECT_FALSE(OverlayShown());
    }
    EXPECT_EQ(offer.count(), 5u);
    EXPECT_EQ(armed.count(), 0u);
    // A press moves the lesson on even when it leads to the offer instead of the board.
    EXPECT_EQ(next.count(), 5u);
    LocalizationManagerEvents::OnGetTitleText.detachAll(this);
}

TEST_F(JokerManagerTest, TheMixerAsksFirstAndTheBoardHearsOnlyTheConfirmOrTheCancel) {
    Load(1);
    EventSpy armed(BoardEvents::onCheckJoker);
    EventSpy order(UIManagerEvents::OnSetCanvasOrder);
    // The first press opens the question only. The board is told in the second step, by the
    // confirm or the cancel.
    jokers->SeletJoker(static_cast<int>(JokerType::Shuffle));
    EXPECT_EQ(armed.count(), 0u);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(Of(JokerType::Shuffle).darkPanel->activeSelf());
    // The order of the two matters: the overlay lowers the canvas first, and the mixer then raises
    // it. Swapped, the canvas would end at -3 and the question would lie beneath.
    ASSERT_EQ(order.count(), 2u);
    EXPECT_EQ(std::get<1>(order.calls()[0]), -3);
    EXPECT_EQ(std::get<1>(order.calls()[1]), 300) << "the confirmation stays above the board";

    jokers->SelectShuffleJoker();
    ASSERT_EQ(armed.count(), 1u);
    EXPECT_EQ(std::get<0>(armed.last()), JokerType::Shuffle);
    // The wait is longer than the 0.15 s fade-out, after which the panel is switched off.
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(jokers->shuffleCount, 1) << "the stock drops only when the board fires the mixer";

    jokers->SeletJoker(static_cast<int>(JokerType::Shuffle));
    // Cancelling must reach the board as well. It does so as Null, which makes this the second
    // event, while the stock stays as it is.
    jokers->ClosedDarkJokerPanel();
    ASSERT_EQ(armed.count(), 2u);
    EXPECT_EQ(std::get<0>(armed.last()), JokerType::Null);
    EXPECT_EQ(jokers->joker, JokerType::Null);
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(store.writes.empty());
}

// Fault pinned: the board refuses a joker while a move resolves and closes
// the overlay at once; an overlay opened after asking the board stayed open
// over a board with nothing armed.
TEST_F(JokerManagerTest, AJokerTheBoardRefusesLeavesTheOverlayClosed) {
    Load(3);
    // Plays a board that refuses at once. The close request arrives while SeletJoker is still
    // running, so the overlay has to be opened before the board is asked.
    BoardEvents::onCheckJoker.attach(this, [](JokerType) { JokerManager::OnSetJokerDarkPanel.raise(); });
    jokers->SeletJoker(static_cast<int>(JokerType::Hammer));
    // Gives the fade time to end, so a panel that is still active here would really have been left
    // open.
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(jokers->hammerCount, 3);
    BoardEvents::onCheckJoker.detachAll(this);
}

// ===== The overlay =====

TEST_F(JokerManagerTest, TheOverlayLowersTheInterfaceLiftsTheTilesAndHidesTheMascotThenPutsThemBack) {
    Load(3);
    // One tile of the board, answering the tile-layer event.
    GameObject* tileObject = GameObject::Create("Tile");
    // A real tile listens to the layer event, so the test checks the sprite itself and not just
    // the event that was sent.
    auto* tile = tileObject->AddComponent<Tile>();
    tile->spriteRenderer = tileObject->AddComponent<Ostrel::Platform::SpriteRenderer>();
    tile->spriteRenderer->setSortingLayerName("Default");
    tile->spriteRenderer->setSortingOrder(-1);

    // One list for three events, because their order relative to each other is part of what is
    // checked.
    std::vector<std::string> steps;
    UIManagerEvents::OnSetCanvasOrder.attach(
        this, [&](std::string layer, int order) { steps.push_back("canvas " + layer + " " + std::to_string(order)); });
    JokerManager::OnSetTileLayer.attach(
        this, [&](std::string layer, int order) { steps.push_back("tiles " + layer + " " + std::to_string(order)); });
    UIManagerEvents::OnSetDuckEnableded.attach(this, [&](bool shown) { steps.push_back(shown ? "duck on" : "duck off"); });

    jokers->SeletJoker(static_cast<int>(JokerType::Hammer));
    EXPECT_EQ(steps, (std::vector<std::string>{"canvas Dot -3", "tiles Dot -1", "duck off"}));
    EXPECT_EQ(tile->spriteRenderer->sortingLayerName(), "Dot");
    EXPECT_EQ(tile->spriteRenderer->sortingOrder(), -1);
    auto* image = jokers->selectedPanel->GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->alpha(), 0.0f) << "it fades in";
    driver.advanceSeconds(0.15);
    // The fade ends at an alpha of 0.863, not fully opaque, within 0.15 s.
    EXPECT_NEAR(image->alpha(), 0.863f, 1e-4);

    steps.clear();
    // The board reports a used joker through this event, which closes the overlay besides taking
    // from the stock.
    JokerManager::onJokerCount.raise(JokerType::Hammer);
    // The canvas keeps its layer and only its order goes back up, while the tiles return to the
    // layer they started on.
    EXPECT_EQ(steps, (std::vector<std::string>{"canvas Dot 300", "tiles Default -1", "duck on"}));
    EXPECT_EQ(tile->spriteRenderer->sortingLayerName(), "Default");
    EXPECT_TRUE(OverlayShown()) << "it fades out first";
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FLOAT_EQ(image->alpha(), 0.0f);

    UIManagerEvents::OnSetCanvasOrder.detachAll(this);
    JokerManager::OnSetTileLayer.detachAll(this);
    UIManagerEvents::OnSetDuckEnableded.detachAll(this);
}

// ===== Use, grants and failures =====

TEST_F(JokerManagerTest, AUseTakesOneFromTheStockExceptOnThatJokersLessonLevel) {
    struct Case {
        JokerType joker;
        int level;
        int held;
        int writes; // -1: nothing written
    };
    // A use is free only on that joker's own lesson level. Horizontal on level 8 costs one, 3 to
    // 2, though level 8 is the hammer's lesson. Shuffle on level 21 goes from 1 to 0, where the
    // count must disappear.
    const Case cases[] = {
        {JokerType::Hammer, 8, 3, -1},     {JokerType::Hammer, 9, 3, 2},
        {JokerType::Vertical, 13, 3, -1},  {JokerType::Vertical, 30, 2, 1},
        {JokerType::Horizontal, 16, 3, -1}, {JokerType::Horizontal, 8, 3, 2},
        {JokerType::Shuffle, 20, 3, -1},   {JokerType::Shuffle, 21, 1, 0},
        {JokerType::Slide, 24, 3, -1},     {JokerType::Slide, 100, 5, 4},
    };
    EventSpy overlay(UIManagerEvents::OnControlDataLoadPanel);
    for (const Case& c : cases) {
        // Loading replaces the stock left by the previous row, and the cleared list then holds
        // nothing but this row's writes.
        Load(c.held);
        store.writes.clear();
        levelNumber = c.level;
        JokerManager::onJokerCount.raise(c.joker);
        driver.advance(3);
        const std::string where = KeyOf(c.joker) + " on level " + std::to_string(c.level);
        if (c.writes < 0) {
            EXPECT_TRUE(store.writes.empty()) << where;
            EXPECT_EQ(jokers->Stock(c.joker), c.held) << where;
        } else {
            ASSERT_EQ(store.count(KeyOf(c.joker)), 1) << where;
            EXPECT_EQ(store.valuesOf(KeyOf(c.joker))[0], FieldValue(c.writes)) << where;
            EXPECT_EQ(jokers->Stock(c.joker), c.writes) << where;
            EXPECT_EQ(Of(c.joker).text->gameObject()->activeSelf(), c.writes != 0) << where;
            if (c.writes != 0) EXPECT_EQ(Of(c.joker).text->text(), std::to_string(c.writes)) << where;
        }
    }
    // Every write was bracketed by the data-load overlay.
    int up = 0;
    // Counts up for a raised overlay and down for a lowered one. A missing or extra event in
    // either direction leaves a remainder.
    for (const auto& call : overlay.calls()) up += std::get<0>(call) ? 1 : -1;
    EXPECT_EQ(up, 0);
    // Five of the ten rows write, and each of those raises the overlay once and lowers it once.
    EXPECT_EQ(overlay.count(), 2u * 5u);
}

TEST_F(JokerManagerTest, GrantsAndUsesThatOverlapAllCount) {
    Load(2);
    levelNumber = 40;
    // Writes now stay in flight until the test releases them, which forces the grant and the use
    // to overlap.
    store.hold = true;
    Ostrel::Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::JokerSlide, 3);
    // The use arrives before the grant has been stored. It must wait and then build on the result:
    // 2 + 3 = 5, then 5 - 1 = 4.
    JokerManager::onJokerCount.raise(JokerType::Slide);
    Ostrel::Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::Coin, 500); // not a joker's
    driver.advance(2);
    ASSERT_EQ(store.count("joker/usc"), 1) << "one write in flight at a time";
    // Finishing the first write lets the second one start, and that one is held as well, so it
    // needs its own release.
    store.releaseNext();
    driver.advance(3);
    store.releaseNext();
    driver.advance(3);
    // Had both changes started from the stock of 2, the second value would be 1 and the grant
    // would be lost.
    EXPECT_EQ(store.valuesOf("joker/usc"), (std::vector<FieldValue>{5, 4}));
    EXPECT_EQ(jokers->slideCount, 4);
    EXPECT_EQ(Of(JokerType::Slide).text->text(), "4");
    // Two writes in total also show that the coin item was ignored.
    EXPECT_EQ(store.keys().size(), 2u);
}

TEST_F(JokerManagerTest, AFailedWriteShowsTheErrorPanelAndLeavesTheStock) {
    GameObject* noInternet = NoInternetPanel();
    // Offline, so the panel stays up to be seen (online its check closes it).
    Ostrel::Platform::Reachability::SetOffline(true);
    Load(3);
    // Level 9 is just past the hammer's lesson level, so the use costs one and does reach the
    // store.
    levelNumber = 9;
    store.failKey("joker/uhc");
    EventSpy overlay(UIManagerEvents::OnControlDataLoadPanel);
    JokerManager::onJokerCount.raise(JokerType::Hammer);
    driver.advance(3);
    EXPECT_EQ(store.count("joker/uhc"), 1);
    // The count changes only after a successful write, so the failed one leaves both the number
    // and the label at 3.
    EXPECT_EQ(jokers->hammerCount, 3);
    EXPECT_EQ(Of(JokerType::Hammer).text->text(), "3");
    EXPECT_TRUE(noInternet->activeSelf());
    ASSERT_EQ(overlay.count(), 2u);
    EXPECT_TRUE(std::get<0>(overlay.calls()[0]));
    EXPECT_FALSE(std::get<0>(overlay.calls()[1])) << "the counted overlay comes down with the panel";

    // The next change builds on the stock the store holds.
    store.clearFailures();
    Ostrel::Shop::ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::JokerHammer, 3);
    driver.advance(3);
    // 3 + 3 = 6. Had the failed use been taken off in memory, the value would be 5.
    EXPECT_EQ(store.valuesOf("joker/uhc").back(), FieldValue(6));
    EXPECT_EQ(jokers->hammerCount, 6);
    // The offline switch is static, so it is put back for the tests that follow.
    Ostrel::Platform::Reachability::SetOffline(false);
}

TEST_F(JokerManagerTest, TheAdministratorResetSetsTheStockItNames) {
    Load(3);
    // The group and the field together name the stock, here the same one as the key
    // "joker/ushufflec".
    Ostrel::GameManager::GameManagerEvents::OnResetValue.raise("joker", "ushufflec", FieldValue(9));
    // The field name matches the hammer's, so the group alone must keep this value away from the
    // joker's stock.
    Ostrel::GameManager::GameManagerEvents::OnResetValue.raise("booster", "uhc", FieldValue(7)); // another group
    EXPECT_EQ(jokers->shuffleCount, 9);
    EXPECT_EQ(Of(JokerType::Shuffle).text->text(), "9");
    EXPECT_EQ(jokers->hammerCount, 3);
    EXPECT_TRUE(store.writes.empty()) << "the reset wrote the store itself";
}

} // namespace
