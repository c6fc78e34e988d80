// The shop's screens: the shop over either side with its entries sliding in,
// the large shop opening at its top and giving the mascot back, the focusing
// rule of a scroll list, and the more-item offer on each side. Headless, on
// the rig's plain interface with a shop page and a large shop laid out as
// the scene lays them.

#include "events/ButtonControllerEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/ShopManagerEvents.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/EventSpy.h"
#include "ui/UIManagerRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Enums::Items;
using Ostrel::Testing::EventSpy;
using Ostrel::UserInterface::UIManager;

namespace {

// The x each of the four shop rows is laid out at, and the value rowX must return to once a slide
// has ended.
constexpr float kColumnX = 540.0f;

// Hangs a shop page, a large shop and the offer's labels on the rig's interface before a test
// calls StartUi. The tests then open and close screens through the manager, move time with the
// driver and read positions back from the rows and entries kept here.
class UIManagerShop : public Ostrel::Testing::UIManagerRig {
protected:
    UIManagerShop() {
        // The shop page: child 0 holds four rows, all resting at one x.
        GameObject* shop = ui->shopMenu.get();
        entries = Rect("ShopEntries", shop);
        // Puts the holder at index 0, whatever the rig has already hung under the page, since the
        // rows are expected in child 0.
        entries->transform()->SetAsFirstSibling();
        for (int i = 0; i < 4; ++i) {
            RectTransform* row = Rect("Row", entries->gameObject());
            row->setAnchoredPosition({kColumnX, -200.0f * i});
            rows.push_back(row);
        }
        // The large shop: scroll view, content, list of nine entries 230 tall.
        ui->largeShopMenu = Rect("LargeShop", menuSide);
        ui->largeShopMenu->gameObject()->SetActive(false);
        RectTransform* view = Rect("ScrollView", ui->largeShopMenu->gameObject());
        view->setSizeDelta({1040.0f, 1460.0f});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Rect("Content", view->gameObject());
        // Anchored and pivoted at the view's top edge, the content shows its top at y 0, and a
        // larger y means it has been scrolled further down.
        content->setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->setPivot({0.5f, 1.0f});
        // Nine entries of 230, eight gaps of 24 and 60 of padding make 2322. The content is 24
        // taller than that and 886 taller than the view's 1460, so there is something to scroll.
        content->setSizeDelta({0.0f, 2346.0f});
        scroll->setContent(content);
        list = Rect("List", content->gameObject());
        auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->setSpacing(24.0f);
        group->setPadding({30.0f, 30.0f, 30.0f, 30.0f});
        // Switched off, the group only supplies its spacing and padding; the entries keep the
        // places given by hand below.
        group->setEnabled(false);
        for (int i = 0; i < 9; ++i) {
            RectTransform* entry = Rect("Entry", list->gameObject());
            entry->setSizeDelta({960.0f, 230.0f});
            // The first centre lies 30 of padding plus half of 230 below the top, so at -145. Each
            // step is 230 + 24 = 254, which puts the ninth entry at -2177. They must agree with
            // the group's numbers above.
            entry->setAnchoredPosition({520.0f, -145.0f - 254.0f * i});
            listEntries.push_back(entry);
        }
        // The more-item offer's labels and picture.
        ui->moreItemNameText = MakeLabel("MoreItemName", ui->moreItemPanel.get());
        ui->moreItemInfoText = MakeLabel("MoreItemInfo", ui->moreItemPanel.get());
        ui->moreItemPriceText = MakeLabel("MoreItemPrice", ui->moreItemPanel.get());
        ui->moreItemInfoImg = MakeImage("MoreItemPicture", ui->moreItemPanel.get());
        // The event is static and outlives the fixture, so the handler is attached under this
        // fixture's address and the destructor has to detach it. Otherwise a later raise would
        // write into a destroyed vector.
        DuckControllerEvents::OnSetDuckTutorialdisplay.attach(this, [this](bool shown) {
            duckTutorial.push_back(shown);
        });
    }
    ~UIManagerShop() override { DuckControllerEvents::OnSetDuckTutorialdisplay.detachAll(this); }

    void showGameSide() {
        menuSide->SetActive(false);
        gameSide->SetActive(true);
    }

    float rowX(int i) const { return rows[i]->anchoredPosition().x; }

    // These pointers refer to objects in the interface's tree; the fixture does not own or free
    // them.
    RectTransform* entries = nullptr;
    std::vector<RectTransform*> rows;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* list = nullptr;
    std::vector<RectTransform*> listEntries;
    // Each value the mascot's tutorial event carried, in order. One fixture serves all the cases
    // of a looping test, so those tests clear it after each case.
    std::vector<bool> duckTutorial;
};

// ===== The shop on each side =====

TEST_F(UIManagerShop, TheShopOverTheMenuIsSeeThroughAndOverALevelHasItsOwnBackdrop) {
    struct Case {
        bool game;
        bool itemPanel; // a more-item offer is open on the game side
        bool exitShown;
        bool backdrop;
        float shopX; // pages of W, once the page moves have ended
        bool duckShown;
    };
    // The offer flag is only tried on the game side. It changes nothing about the page itself,
    // only whether the mascot may show beside it.
    for (const Case& c : {Case{false, false, false, false, 0.0f, true}, Case{true, false, true, true, 0.0f, true},
                          Case{true, true, true, true, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "game side " << c.game << ", offer open " << c.itemPanel);
        StartUi();
        if (c.game) showGameSide();
        // The flag is set directly instead of opening an offer, so the case depends on the flag
        // alone and the tutorial event stays silent until the shop is used.
        ui->_isItemPanel = c.itemPanel;
        // Shown beforehand, so a hidden mascot after the opening can only be the opening's work.
        ui->duck->SetActive(true);
        // Made after StartUi, so a tab lit while the interface starts is not counted.
        EventSpy tab(Ostrel::UserInterface::ButtonControllerEvents::OnMainButtons);
        if (c.game) {
            ui->SetShopActiveted(true);
        } else {
            ui->SetShopMenu(true);
        }
        // The fourth row starts on the fourth frame and slides for 0.4 s, which ends before 0.47 s
        // at 60 frames a second; half a second covers it.
        driver.advanceSeconds(0.5);

        Image* backdrop = ui->shopMenu->GetComponent<Image>();
        EXPECT_TRUE(Shown(ui->shopMenu.get()));
        EXPECT_EQ(Shown(ui->shopMenuExitButton.get()), c.exitShown);
        EXPECT_EQ(backdrop->enabled(), c.backdrop);
        EXPECT_FLOAT_EQ(backdrop->color().a, c.backdrop ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(RectTransform::Of(ui->shopMenu.get())->anchoredPosition().x, c.shopX * ui->screenWidth);
        EXPECT_EQ(Shown(ui->duck.get()), c.duckShown);
        EXPECT_EQ(tab.count(), c.game ? 0u : 1u) << "the shop tab lights up on the menu side";
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rowX(i), kColumnX) << "row " << i << " came in";

        ui->SetShopActiveted(false);
        ui->ClosedShopButtonWithDuck();
        EXPECT_FALSE(Shown(ui->shopMenu.get()));
        EXPECT_TRUE(Shown(ui->duck.get())) << "closing the shop gives the mascot back";
        EXPECT_FALSE(ui->_isItemPanel);
        // Counts the raises over the whole opening and closing: one when an offer was open, none
        // otherwise.
        EXPECT_EQ(duckTutorial.size(), c.itemPanel ? 1u : 0u);
        duckTutorial.clear();
        menuSide->SetActive(true);
    }
}

TEST_F(UIManagerShop, TheEntriesSlideInFromTheLeftEdgeOneAfterAnother) {
    StartUi();
    ui->SetShopMenu(true);
    // The routine waits 0.01 s first: no entry has moved yet. Then, a frame
    // apart (each wait of 0.01 s lasts a frame), each row starts from the
    // page's left edge and swings towards the column.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rowX(i), kColumnX);
    // After frame n the first n rows have left the column. On frame 2, rows 0 and 1 are under way
    // while rows 2 and 3 still stand at 540.
    for (int frame = 1; frame <= 4; ++frame) {
        driver.advance(1);
        SCOPED_TRACE(frame);
        for (int i = 0; i < 4; ++i) {
            if (i < frame) {
                EXPECT_NE(rowX(i), kColumnX) << "row " << i << " is under way";
            } else {
                EXPECT_FLOAT_EQ(rowX(i), kColumnX) << "row " << i << " waits its turn";
            }
        }
        // Only the row that started on this frame is held between the edge and the column; the
        // earlier ones are merely required to be off their resting place.
        EXPECT_GT(rowX(frame - 1), 0.0f);
        EXPECT_LT(rowX(frame - 1), kColumnX) << "a row's first frame is on its way in from the left";
    }
    // Each slide lasts 0.4 s (24 frames); the fourth started three frames
    // after the first.
    driver.advance(20);
    EXPECT_FLOAT_EQ(rowX(0), kColumnX);
    EXPECT_NE(rowX(3), kColumnX) << "the last one is still settling";
    driver.advanceSeconds(0.1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rowX(i), kColumnX);
}

// Pins the fault of reading the column's x from a row still sliding: a shop
// reopened mid-slide left its entries at a midway place for good.
TEST_F(UIManagerShop, AShopReopenedMidSlideStillBringsItsEntriesHome) {
    StartUi();
    for (int reopen = 0; reopen < 3; ++reopen) {
        ui->SetShopMenu(true);
        // Four frames are just enough for all four rows to be under way, so each closing catches
        // every row away from the column. No frame passes between a closing and the next opening.
        driver.advance(4);
        ui->SetShopMenu(false);
    }
    ui->SetShopMenu(true);
    driver.advanceSeconds(0.6);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rowX(i), kColumnX) << "row " << i;
}

// ===== Large shop =====

TEST_F(UIManagerShop, TheLargeShopOpensAtTheTopOfItsListAndClosingGivesTheMascotBackAfterAnOffer) {
    struct Case {
        int screenHeight;
        float contentY; // once the open has settled
        bool itemPanel;
    };
    for (const Case& c : {Case{1920, 0.0f, false}, Case{2340, 130.0f, true}}) {
        SCOPED_TRACE(c.screenHeight);
        // The size is set before the copy is started, so the copy starts on the screen of its
        // case.
        Screen::setSize(1080, c.screenHeight);
        UIManager* fresh = StartCopyOf(*ui);
        // The copy is handed the very objects ui holds. Both managers therefore act on one set of
        // panels, and the checks below may read them through ui.
        fresh->largeShopMenu = ui->largeShopMenu;
        fresh->shopMenuButtomIMG = ui->shopMenuButtomIMG;
        fresh->gameShadow = ui->gameShadow;
        fresh->gameCoinHolder = ui->gameCoinHolder;
        fresh->contiuePanel = ui->contiuePanel;
        fresh->failPanel = ui->failPanel;
        fresh->duck = ui->duck;
        fresh->mainButtons = ui->mainButtons;
        content->setAnchoredPosition({0.0f, 0.0f});
        // Scrolled to the bottom first (0 is the bottom, 1 the top), so the 1 expected later
        // proves that the opening moved the list.
        scroll->setVerticalNormalizedPosition(0.0f);
        ui->shopMenu->SetActive(true);

        fresh->SetLargeShopMenu(true);
        EXPECT_FALSE(Shown(ui->shopMenu.get()));
        EXPECT_TRUE(Shown(ui->largeShopMenu.get()));
        // Read before any frame has passed: the list must be at its top within the call itself,
        // not after an animation.
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "the first entry in view: the top";
        driver.advanceSeconds(0.6);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.contentY);
        for (RectTransform* entry : listEntries) EXPECT_FLOAT_EQ(entry->anchoredPosition().x, 520.0f);

        fresh->_isItemPanel = c.itemPanel;
        // With an offer the mascot starts hidden and the closing must bring it back; without one
        // it starts shown and must stay so.
        ui->duck->SetActive(!c.itemPanel);
        // Two pages away from the main page, so reaching 0 after the closing shows a real move.
        ui->menuDownHolder->setAnchoredPosition({2.0f * fresh->screenWidth, 0.0f});
        EventSpy tab(Ostrel::UserInterface::ButtonControllerEvents::OnMainButtons);
        fresh->SetLargeShopMenu(false);
        driver.advanceSeconds(0.3);
        EXPECT_FALSE(Shown(ui->largeShopMenu.get()));
        EXPECT_FALSE(Shown(ui->shopMenuButtomIMG.get()));
        EXPECT_FLOAT_EQ(ui->menuDownHolder->anchoredPosition().x, 0.0f) << "back on the main page";
        ASSERT_EQ(tab.count(), 1u);
        EXPECT_EQ(std::get<0>(tab.last()), ui->mainButtons.get());
        EXPECT_TRUE(Shown(ui->duck.get()));
        EXPECT_FALSE(fresh->_isItemPanel);
        EXPECT_EQ(duckTutorial, (c.itemPanel ? std::vector<bool>{true} : std::vector<bool>{}));
        duckTutorial.clear();
        // The extra frame lets the destruction take effect before the next case starts another
        // copy on the same objects.
        Object::Destroy(fresh->gameObject());
        driver.advance(1);
    }
    // The screen size is shared by all tests in the process, so it is put back to what the others
    // expect.
    Screen::setSize(1080, 1920);
}

// FocusPosition is called without an interface. It answers a scroll position from 1 (top) to 0
// (bottom), or nothing when the index is outside the list.
TEST(ScrollListFocus, AnEntryIsBroughtIntoViewAndOutOfRangeOrShortListsAreHandled) {
    struct Case {
        const char* name;
        int index;
        int count;
        float height, spacing, top, bottom, view;
        std::optional<float> expected;
    };
    // A long list: 31 entries 200 tall, 20 apart, 10 of padding, a view of
    // 1000: the content scrolls by 220 x 31 + 20 - 20 - 1000 = 5820.
    const float scrollable = 5820.0f;
    // The middle entry gives 1 - 2810 / 5820 - 0.03, about 0.487. The same sum gives about 1.05
    // for the first entry and -0.08 for the last, hence the limits 1 and 0. Four entries of 230 +
    // 20 fill the view of 1000 exactly, leaving a scroll length of 0 that must not be divided by.
    const Case cases[] = {
        {"the first entry: the top", 0, 31, 200, 20, 10, 10, 1000, 1.0f},
        {"the middle entry", 15, 31, 200, 20, 10, 10, 1000, 1.0f - (3300.0f + 10 - 500) / scrollable - 0.03f},
        {"the last entry: the bottom", 30, 31, 200, 20, 10, 10, 1000, 0.0f},
        {"a list shorter than its view: the top", 2, 3, 200, 20, 10, 10, 1000, 1.0f},
        {"a list exactly as tall as its view: the top", 1, 4, 230, 20, 10, 10, 1000, 1.0f},
        {"an index below the list", -1, 31, 200, 20, 10, 10, 1000, std::nullopt},
        {"an index past the list", 31, 31, 200, 20, 10, 10, 1000, std::nullopt},
        {"an empty list", 0, 0, 200, 20, 10, 10, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> p =
            UIManager::FocusPosition(c.index, c.count, c.height, c.spacing, c.top, c.bottom, c.view);
        // An assertion rather than an expectation, because the lines below read c.expected
        // whenever p holds a value.
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        if (p) {
            EXPECT_FALSE(std::isnan(*p));
            EXPECT_NEAR(*p, *c.expected, 1e-5f);
        }
    }
}

// ===== More-item offer =====

TEST_F(UIManagerShop, TheMoreItemOfferOpensAndClosesAsItsSideNeeds) {
    struct Case {
        const char* name;
        bool game;
        Items kind;
        bool failPanelBack; // shown again when the offer closes
    };
    for (const Case& c : {Case{"a bomb over the fail panel", true, Items::BoosterBomb, true},
                          Case{"a hammer during a level", true, Items::JokerHammer, false},
                          Case{"a rocket before a level", false, Items::BoosterRocket, false}}) {
        SCOPED_TRACE(c.name);
        StartUi();
        if (c.game) showGameSide();
        // The fail panel is up only for the bomb and the level panel only on the menu side, so
        // each case has at most one panel to hide and bring back.
        ui->failPanel->SetActive(c.game && c.kind == Items::BoosterBomb);
        ui->levelPanel->SetActive(!c.game);
        EventSpy bought(Ostrel::Shop::ShopManagerEvents::OnBuyMoreItemType);
        auto sprite = Sprite::FromSvg("offer", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");

        // Raised through the static event rather than called on ui, so the test also needs the
        // manager to have attached itself. The texts stay the same in all cases; only the side and
        // the kind decide what differs.
        UIManager::OnSetMoreItemPanel.raise("Bomb", "Blows up what is around it", sprite, c.kind, 1500);
        EXPECT_TRUE(Shown(ui->moreItemPanel.get()));
        EXPECT_EQ(ui->moreItemNameText->text(), "Bomb");
        EXPECT_EQ(ui->moreItemInfoText->text(), "Blows up what is around it");
        EXPECT_EQ(ui->moreItemPriceText->text(), "1500");
        EXPECT_EQ(ui->moreItemInfoImg->sprite(), sprite);
        ASSERT_EQ(bought.count(), 1u);
        // The kind and the price must reach the shop unchanged, as this event tells it what is on
        // offer.
        EXPECT_EQ(bought.last(), std::make_tuple(c.kind, 1500));
        EXPECT_EQ(Shown(ui->gameCoinHolder.get()), c.game);
        EXPECT_EQ(Shown(ui->gameShadow.get()), c.game);
        EXPECT_FALSE(Shown(ui->failPanel.get()));
        EXPECT_FALSE(Shown(ui->levelPanel.get()));
        EXPECT_EQ(ui->_isItemPanel, c.game);
        EXPECT_EQ(duckTutorial, (c.game ? std::vector<bool>{false} : std::vector<bool>{}));

        // Paid: the shop closes the offer through the screen manager's event.
        UIManager::OnSetMoreItemPanelClosed.raise();
        EXPECT_FALSE(Shown(ui->moreItemPanel.get()));
        EXPECT_FALSE(Shown(ui->gameCoinHolder.get()));
        EXPECT_EQ(Shown(ui->failPanel.get()), c.failPanelBack);
        EXPECT_EQ(Shown(ui->levelPanel.get()), !c.game) << "before a level the pre-level panel comes back";
        EXPECT_FALSE(Shown(ui->gameShadow.get()));
        // The list still holds the opening's false, so this checks the order too: off when the
        // offer opens, on when it closes.
        EXPECT_EQ(duckTutorial, (c.game ? std::vector<bool>{false, true} : std::vector<bool>{}));
        duckTutorial.clear();
        // Reset by hand so that the next case starts without an offer, whatever the closing left
        // in the flag.
        ui->_isItemPanel = false;
        menuSide->SetActive(true);
    }
}

} // namespace
