#include "scenes/MenuPages.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "scenes/SceneWidgets.h"

#include <string>

namespace Ostrel::Scenes {
using namespace Platform;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};

// A page of its own that says what it will hold.
RectTransform* InfoPage(const std::string& name, Transform* parent, const std::string& art,
                        const std::string& titleEntry, const std::string& textEntry) {
    RectTransform* page = W::Fill(name, parent);
    RectTransform* column = W::Anchored("Column", page->transform(), kCentre, {0, 60}, {900, 1000});
    Image* header = W::Sliced("TitleBar", column->transform(), "panel_header", {0, 380}, {720, 150});
    Label* title = W::Text("Title", header->transform(), "UI", titleEntry, {0, 6}, {640, 110}, 62, true);
    title->setColor(Color::white());
    title->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    Image* card = W::Panel("Card", column->transform(), {0, -40}, {860, 620}, W::PanelColor());
    W::Picture(art, card->transform(), {0, 110}, {260, 260});
    Label* line = W::Text("Text", card->transform(), "UI", textEntry, {0, -160}, {760, 160}, 46);
    line->setColor(W::TextColor());
    return page;
}
} // namespace

MenuPages::Pages MenuPages::BuildPages(Transform* parent, int index) {
    Pages pages;
    pages.leaderBoard = InfoPage("LeaderBoardPanel", parent, "icon_trophy", "leaderBoardTitle", "leaderBoardText");
    pages.teams = InfoPage("TeamsPanel", parent, "icon_team", "teamsTitle", "teamsText");
    pages.settings = W::Fill("MainSettings", parent);
    for (RectTransform* page : {pages.leaderBoard, pages.teams, pages.settings}) {
        page->transform()->SetSiblingIndex(index++);
    }
    return pages;
}

} // namespace Ostrel::Scenes
