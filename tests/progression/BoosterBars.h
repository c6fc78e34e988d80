#pragma once
// BoosterBars: the two bars of three booster buttons the scene gives the
// booster manager, built bare (background on the button, icon child 1, count
// badge child 2 holding the stock label and the plus mark, the tick), with
// pictures of their own and the board's piece templates.

#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/BoosterManager.h"

#include <memory>
#include <string>

namespace Ostrel::Testing {

inline std::shared_ptr<Platform::Sprite> TestPicture(const std::string& name) {
    return Platform::Sprite::FromSvg(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
}

struct BoosterButtonParts {
    Platform::Button* button = nullptr;
    Platform::Image* background = nullptr;
    Platform::Image* icon = nullptr;
    Platform::GameObject* badge = nullptr;
    Platform::Label* count = nullptr;
    Platform::GameObject* plus = nullptr;
    Platform::GameObject* tick = nullptr;
};

inline BoosterButtonParts MakeBoosterButton(const std::string& name) {
    BoosterButtonParts p;
    auto* rect = Platform::RectTransform::Create(name);
    p.background = rect->gameObject()->AddComponent<Platform::Image>();
    p.button = rect->gameObject()->AddComponent<Platform::Button>();
    Platform::RectTransform::Create("Shine", rect);
    p.icon = Platform::RectTransform::Create("Icon", rect)->gameObject()->AddComponent<Platform::Image>();
    p.badge = Platform::RectTransform::Create("Badge", rect)->gameObject();
    p.count = Platform::RectTransform::Create("Count", p.badge->transform())->gameObject()->AddComponent<Platform::Label>();
    p.plus = Platform::RectTransform::Create("Plus", p.badge->transform())->gameObject();
    p.plus->SetActive(false);
    p.tick = Platform::RectTransform::Create("Tick", rect)->gameObject();
    p.tick->SetActive(false);
    return p;
}

// One booster's buttons on both bars: [0] the menu bar, [1] the game bar.
struct BoosterButtons {
    BoosterButtonParts bar[2];
};

struct BoosterBars {
    BoosterButtons bigBomb, bomb, rocket;
    const BoosterButtons& of(Enums::BoosterType type) const {
        return type == Enums::BoosterType::BigBomb ? bigBomb : type == Enums::BoosterType::Bomb ? bomb : rocket;
    }
};

// A basket like the scene's: its child 2 holds the bomb, rocket and big bomb
// pictures, each with a hidden shadow as child 0.
inline Platform::GameObject* TestBasket() {
    const char* name = "TestBoosterBasket";
    if (!Platform::ObjectTemplates::Has(name)) {
        Platform::ObjectTemplates::Register(name, [name] {
            Platform::GameObject* root = Platform::GameObject::Create(name);
            Platform::GameObject::Create("Shadow", root->transform());
            Platform::GameObject::Create("Front", root->transform());
            Platform::GameObject* pictures = Platform::GameObject::Create("Boosters", root->transform());
            for (const char* picture : {"BombPicture", "RocketPicture", "BigBombPicture"}) {
                Platform::GameObject* p = Platform::GameObject::Create(picture, pictures->transform());
                p->transform()->setLocalScale({0.15f, 0.15f, 1.0f});
                Platform::GameObject::Create("Shadow", p->transform())->SetActive(false);
            }
            return root;
        });
    }
    return Platform::ObjectTemplates::Get(name);
}

// Builds both bars and hands them, the pictures and the piece templates
// (which the board's templates must have registered) to `b`.
inline BoosterBars GiveBars(Booster::BoosterManager& b) {
    BoosterBars bars;
    BoosterButtons* all[] = {&bars.bigBomb, &bars.bomb, &bars.rocket};
    const char* names[] = {"BigBomb", "Bomb", "Rocket"};
    for (int i = 0; i < 3; ++i) {
        for (int g = 0; g < 2; ++g) all[i]->bar[g] = MakeBoosterButton(std::string(g ? "Game" : "") + names[i] + "Button");
    }
    const Enums::BoosterType types[] = {Enums::BoosterType::BigBomb, Enums::BoosterType::Bomb,
                                        Enums::BoosterType::Rocket};
    for (int i = 0; i < 3; ++i) {
        for (int g = 0; g < 2; ++g) {
            const BoosterButtonParts& p = all[i]->bar[g];
            b.AssignButton(types[i], g == 1, p.button, p.background, p.count, p.tick, p.plus);
        }
    }
    b.bigBombSprite = TestPicture("bigBomb");
    b.bombSprite = TestPicture("bomb");
    b.rocketSprite = TestPicture("rocket");
    b.defSprite = TestPicture("plain");
    b.greenSprite = TestPicture("chosen");
    b.lockSprite = TestPicture("lock");
    if (Platform::ObjectTemplates::Has("Bomb")) {
        b.bigBomb = Platform::ObjectTemplates::Get("BigBomb");
        b.bomb = Platform::ObjectTemplates::Get("Bomb");
        b.HorRocket = Platform::ObjectTemplates::Get("HorRocket");
        b.VerRocket = Platform::ObjectTemplates::Get("VerRocket");
    }
    b.boosterBasket = TestBasket();
    return bars;
}

} // namespace Ostrel::Testing
