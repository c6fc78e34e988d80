/*
 * Puts a real AreaManager on stage and plays the rest of the game around it through event
 * handlers. SetUp builds the manager with three area templates, load() then raises the player's
 * record, and open() brings up the area view. A star spend comes in as an event, waits in
 * `spends`, and goes back through its callback, either at once or when the test calls answer().
 * The helpers that look at items and buttons read the manager's instantiated copies, not the
 * templates, so those copies must exist before they are called.
 */
#pragma once
// AreaFixture: an area manager with small drawn areas (plain objects for the
// items, real buttons for the build panel), a wallet that answers the star
// count and holds each star spend until the test answers it, and the view's
// frame and buttons. Times are driven with the fixed-step frame driver.

#include "events/AreaRewardControllerEvents.h"
#include "events/MainMenuEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/AreaAnimation.h"
#include "ui/AreaManager.h"
#include "ui/AreaStarButton.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Testing {

class AreaFixture : public EngineTest {
protected:
    // One star spend the wallet could afford when it was asked for.
    struct Spend {
        int amount;
        std::string field;
        std::string text;
        // Empty once answered; answer() tells open spends from settled ones by this alone.
        std::function<void(bool)> done;
    };

    // The handlers go in before SetUp creates the manager, so it finds the wallet answering from
    // its first moment. They read the fields when called, so a test may change `stars` or
    // `tutorial` at any time.
    AreaFixture() {
        User::UserManagerEvents::OnGetCurrentStarCount.attach(this, [this] { return stars; });
        User::UserManagerEvents::OnSpendStarsWithField.attach(
            this, [this](int amount, std::string field, std::string text, std::function<void(bool)> done) {
                // Too few stars is refused on the spot and never listed in `spends`; a spend of
                // exactly all the stars goes through.
                if (amount > stars) {
                    done(false);
                    return;
                }
                // Listed first, because answer() searches the list. It settles the oldest open
                // spend, which is not this one if an earlier spend is still held.
                spends.push_back({amount, field, text, done});
                if (answerSpends) answer(true);
            });
        MainMenu::MainMenuEvents::OnMainStartGame.attach(this, [this] { ++levelPanels; });
        AreaRewardControllerEvents::OnDistributeAreaReward.attach(this, [this](int no) { chests.push_back(no); });
        UserInterface::TutorialManagerEvents::OnSetTutorialType.attach(this, [this] { return tutorial; });
    }
    // The handlers hold `this`, so they must be gone before the fixture is, or a later event would
    // call into a destroyed object.
    ~AreaFixture() override {
        User::UserManagerEvents::OnGetCurrentStarCount.detachAll(this);
        User::UserManagerEvents::OnSpendStarsWithField.detachAll(this);
        MainMenu::MainMenuEvents::OnMainStartGame.detachAll(this);
        AreaRewardControllerEvents::OnDistributeAreaReward.detachAll(this);
        UserInterface::TutorialManagerEvents::OnSetTutorialType.detachAll(this);
    }

    // Answers the oldest unanswered spend: a wallet that pays takes the stars.
    void answer(bool ok) {
        for (Spend& spend : spends) {
            if (!spend.done) continue;
            // Taken out and cleared before the call: the callback may spend again, which can grow
            // the list and leave `spend` dangling. For the same reason nothing touches `spend`
            // after done(), and the stars are taken before it.
            auto done = std::move(spend.done);
            spend.done = nullptr;
            if (ok) stars -= spend.amount;
            done(ok);
            return;
        }
    }

    // An area template of `items` items and its build panel; prerequisites
    // as (item, needs) pairs.
    void addArea(int items, std::vector<std::pair<int, int>> needs = {}) {
        // The list's size serves as the number, so the first area is "Area0" and its panel
        // "Stars0".
        Platform::GameObject* area = Platform::GameObject::Create("Area" + std::to_string(manager->areas.size()));
        for (int i = 0; i < items; ++i) {
            auto* item = Platform::GameObject::Create("Item" + std::to_string(i), area->transform());
            item->AddComponent<AreaAnimation>();
        }
        area->SetActive(false);
        Platform::RectTransform* panel = Platform::RectTransform::Create("Stars" + std::to_string(manager->areas.size()));
        for (int i = 0; i < items; ++i) {
            Platform::RectTransform* rect = Platform::RectTransform::Create("Button" + std::to_string(i), panel);
            auto* button = rect->gameObject()->AddComponent<Platform::Button>();
            auto* starButton = rect->gameObject()->AddComponent<AreaStarButton>();
            starButton->button = button;
            starButton->index = i;
            // One flag per item. The pair (3, 1) sets flag 1 on button 3: item 3 has to wait for
            // item 1. `need` is not checked and must be below `items`.
            starButton->prerequisite.assign(items, false);
            for (auto [item, need] : needs) {
                if (item == i) starButton->prerequisite[need] = true;
            }
            Platform::RectTransform* badge = Platform::RectTransform::Create("Badge", rect);
            Platform::RectTransform* cost = Platform::RectTransform::Create("Cost", badge);
            cost->gameObject()->AddComponent<Platform::Label>();
        }
        panel->gameObject()->SetActive(false);
        // Both lists grow together, so one index stands for an area and its own panel.
        manager->areas.push_back(area);
        manager->areaStars.push_back(panel->gameObject());
    }

    void SetUp() override {
        Platform::GameObject* host = Platform::GameObject::Create("AreaManager");
        // Kept inactive while the references are filled in and switched on as the last step, so
        // the manager does not start half set up.
        host->SetActive(false);
        manager = host->AddComponent<AreaManager>();
        manager->areaHolder = Platform::GameObject::Create("AreaHolder")->transform();
        manager->areaStarHolder = Platform::RectTransform::Create("AreaStarHolder");
        top = Platform::RectTransform::Create("Top");
        manager->topRect = {top};
        manager->notificationIcon = Platform::RectTransform::Create("Badge");
        manager->areaMask = Platform::GameObject::Create("AreaMask");
        manager->openButton = Platform::RectTransform::Create("Open")->gameObject()->AddComponent<Platform::Button>();
        manager->closedButton = Platform::RectTransform::Create("Close")->gameObject()->AddComponent<Platform::Button>();
        manager->nextChapterButton = Platform::RectTransform::Create("Next")->gameObject()->AddComponent<Platform::Button>();
        manager->nextChapterButton->gameObject()->SetActive(false);
        // One string per area added below, with one character for each of its ten items.
        manager->areaSO.requiredStars = {"0123456789", "0211111111", "0111111111"};
        addArea(10, {{3, 1}});
        addArea(10);
        addArea(10);
        host->SetActive(true);
    }

    // The player's record as loaded.
    void load(const std::string& ap) {
        Platform::FieldMap record;
        // An empty `ap` leaves the field out of the record altogether, rather than storing an
        // empty value.
        if (!ap.empty()) record["general/ap"] = ap;
        DataBaseManagerEvents::OnDataLoaded.raise(record);
        // Gives the manager two frames to act on the record.
        driver.advance(2);
    }

    // Children are in the order addArea created them, so the child index is the item's number.
    bool itemShown(int i) const { return manager->_instantiatedArea->transform()->GetChild(i)->gameObject()->activeSelf(); }
    bool buttonShown(int i) const {
        return manager->_instantiatedAreaStar->transform()->GetChild(i)->gameObject()->activeSelf();
    }
    // The numbers of the buttons switched on, in ascending order.
    std::vector<int> offered() const {
        std::vector<int> out;
        for (int i = 0; i < manager->_instantiatedAreaStar->transform()->childCount(); ++i)
            if (buttonShown(i)) out.push_back(i);
        return out;
    }
    void open() {
        manager->SetArea(true);
        // Half a second of driven time, for the view to finish opening.
        driver.advanceSeconds(0.5);
    }

    AreaManager* manager = nullptr;
    Platform::RectTransform* top = nullptr;
    int stars = 0;
    // Set to false to hold spends open and settle them later with answer().
    bool answerSpends = true;
    std::vector<Spend> spends;
    int levelPanels = 0;
    // The area numbers whose reward was asked for, in order, repeats included.
    std::vector<int> chests;
    Enums::TutorialType tutorial = Enums::TutorialType::Null;
};

} // namespace Ostrel::Testing
