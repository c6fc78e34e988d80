// The game played end to end as a returning player sees it: from the start
// scene to the main menu with its counters, Play tapped through the input
// layer, a life spent behind the curtain, the level won (win banner, success
// panel, back to the menu with the star counted and the life given back) or
// lost (the continue offer declined, the fail panel). And the game screen's
// layout: on every shape the board lies between the goal bar and the bottom
// bar, for every shipped level.

#include "BoardMoves.h"
#include "SceneStoreTest.h"
#include "backend/TimeManager.h"
#include "events/UserManagerEvents.h"
#include "board/Board.h"
#include "board/LevelSO.h"
#include "foundation/CameraManager.h"
#include "foundation/GameManager.h"
#include "pieces/Dot.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelManager.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/MainMenuScene.h"
#include "support/CaseName.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::DotType;
using Ostrel::Enums::GameStatus;
using Ostrel::Enums::GameType;
using Ostrel::Scenes::GameScene;
using Ostrel::Scenes::GameScenes;
using Ostrel::Scenes::MainMenuScene;
using Ostrel::UserInterface::UIManager;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

constexpr int kLevelsDone = 4; // past the first levels, which chain into the next on a win
constexpr int kCoins = 2000;
constexpr int kStars = 7;
constexpr int kLives = 5;

bool Shown(GameObject* object) { return object && object->activeInHierarchy(); }
template <typename T> bool Shown(const Ref<T>& part) { return part && part->gameObject()->activeInHierarchy(); }
std::string TextOf(const Ref<Label>& label) { return label ? label->text() : std::string("<no label>"); }

class PlayThroughScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    // A player who accepted the privacy policy before, is signed in, and has
    // a record with four levels done.
    void returningPlayer() {
        PlayerPrefs::SetInt("gameCount", 1);
        signIn();
        const std::string uid = CloudAuth::DefaultInstance().CurrentUserId();
        ASSERT_FALSE(uid.empty());
        auto write = CloudStore::DefaultInstance()
                         .Document("users/" + uid + "/general/general")
                         .SetAsync({{"uml", FieldValue(kLevelsDone)},
                                    {"coin", FieldValue(kCoins)},
                                    {"star", FieldValue(kStars)},
                                    {"life", FieldValue(kLives)},
                                    {"maxlife", FieldValue(kLives)}});
        settle();
        ASSERT_TRUE(write.IsSucceeded()) << write.Error();
    }

    static UIManager* ui() { return Object::FindObjectOfType<UIManager>(true); }
    static bool menuOpen() {
        auto* gm = Ostrel::GameManager::GameManager::instance.get();
        return gm && !gm->mainMenuItems.empty() && Shown(gm->mainMenuItems.front().get()) && ui() &&
               Shown(ui()->playButton) && !Shown(ui()->sceneLoadPanel);
    }
    static bool inGameScene() { return SceneManager::GetActiveScene().name() == GameScene::Name; }
    static bool inMenuScene() { return SceneManager::GetActiveScene().name() == MainMenuScene::Name; }

    bool waitFor(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    // A finger on an element's middle, through the input layer.
    void tap(Transform* element) {
        ASSERT_NE(element, nullptr);
        Vector3 at = RectTransform::Of(element->gameObject())->position();
        ScriptedInput::Press({at.x, at.y});
        frames(2);
        ScriptedInput::Release({at.x, at.y});
        frames(2);
    }

    FieldMap general() {
        auto read = CloudStore::DefaultInstance()
                        .Document("users/" + CloudAuth::DefaultInstance().CurrentUserId() + "/general/general")
                        .GetSnapshotAsync();
        settle();
        return read.IsSucceeded() && read.Result().Exists() ? read.Result().ToDictionary() : FieldMap{};
    }

    // From the start scene to the main menu, then Play on the main page and
    // Play on the pre-level panel; ends with the level ready for a move.
    Board* playFromTheMenu() {
        SceneManager::LoadScene(GameScenes::First());
        frames(3);
        if (!waitFor(menuOpen, 15)) {
            ADD_FAILURE() << "start-up ends with the main menu";
            return nullptr;
        }
        frames(30);
        UIManager* screens = ui();
        EXPECT_EQ(TextOf(screens->lifeText), std::to_string(kLives));
        EXPECT_EQ(TextOf(screens->coinText), std::to_string(kCoins));
        EXPECT_EQ(TextOf(screens->starText), std::to_string(kStars));
        EXPECT_TRUE(Shown(screens->fullText)) << "full lives read \"Full\"";
        EXPECT_FALSE(Shown(screens->timeText)) << "no refill time while full; it shows " << TextOf(screens->timeText);
        EXPECT_EQ(TextOf(screens->levelText), "Level " + std::to_string(kLevelsDone + 1));

        tap(screens->playButton->transform());
        if (!waitFor([&] { return Shown(screens->levelPanel.get()); }, 3)) {
            ADD_FAILURE() << "Play opens the pre-level panel";
            return nullptr;
        }
        frames(40); // the panel pops in
        Transform* levelPlay = screens->levelPanel->transform()->Find("Panel")->Find("PlayButton");
        tap(levelPlay);
        EXPECT_TRUE(Shown(screens->sceneLoadPanel)) << "the curtain comes down before the load";
        EXPECT_FALSE(inGameScene()) << "the level loads behind the curtain";
        if (!waitFor([&] { return inGameScene() && !Shown(screens->sceneLoadPanel); }, 10)) {
            ADD_FAILURE() << "the level loads and the curtain lifts";
            return nullptr;
        }
        Board* board = GameScene::CurrentBoard();
        if (!board) return nullptr;
        waitFor([&] { return board->moveCount > 0 && board->gameType == GameType::Wait; }, 10);
        frames(120); // the goal preview and the camera's slide
        return board;
    }

    void play(Board& board) {
        auto slide = BoardMoves::FindRowSlide(BoardMoves::ColoursOf(board));
        ASSERT_TRUE(slide) << "the board has a matching row slide";
        BoardMoves::DragRow(board, *slide, [this](int n) { frames(n); });
    }
};

TEST_F(PlayThroughScenario, a_won_level_shows_the_banner_and_the_success_panel_and_returns_to_the_menu_with_the_star) {
    returningPlayer();
    Board* board = playFromTheMenu();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->levelSO);
    EXPECT_EQ(board->levelSO->level, kLevelsDone + 1) << "Play opens the next level";
    UIManager* screens = ui();
    EXPECT_EQ(TextOf(screens->lifeText), std::to_string(kLives - 1)) << "the level took a life";
    EXPECT_EQ(TimeManager::onCurrentLife.raise(), kLives - 1);
    EXPECT_EQ(general().at("life"), FieldValue(kLives - 1)) << "the spent life is in the store";

    BoardMoves::MeetEveryGoal(*board);
    play(*board);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->winPanel); }, 3)) << "the win banner";
    EXPECT_EQ(board->status, GameStatus::Success);
    frames(60); // the banner pops in and settles
    {
        // It settles on screen at its own size, not past the screen's edges.
        auto corners = screens->winPanelLogo->GetWorldCorners();
        const float width = corners[2].x - corners[0].x, height = corners[2].y - corners[0].y;
        EXPECT_GT(width, 0.5f * Screen::width());
        EXPECT_LE(width, float(Screen::width()));
        EXPECT_LT(height, 0.25f * Screen::height());
    }
    ASSERT_TRUE(waitFor([&] { return Shown(screens->successPanel.get()); }, 8)) << "then the success panel";
    ASSERT_TRUE(waitFor([&] { return Shown(screens->successButton); }, 5)) << "its button comes after the star";
    frames(30);
    // The star has flown onto its place on the panel, and the place shows.
    ASSERT_TRUE(Shown(screens->successStar) && Shown(screens->successStarAnim));
    const Vector3 landed = screens->successStarAnim->position(), place = screens->successStar->position();
    EXPECT_NEAR(landed.x, place.x, 2.0f);
    EXPECT_NEAR(landed.y, place.y, 2.0f);
    EXPECT_TRUE(place.x > 0 && place.x < Screen::width() && place.y > 0 && place.y < Screen::height());
    tap(screens->successButton->transform());

    ASSERT_TRUE(waitFor([&] { return inMenuScene() && menuOpen(); }, 15)) << "back on the main menu";
    frames(60);
    EXPECT_FALSE(Shown(screens->successPanel.get()));
    // The star is counted in the store at once; the menu's counter rises
    // when the reward delivery flies the star to it.
    EXPECT_EQ(TextOf(screens->lifeText), std::to_string(kLives)) << "a won level gives its life back";
    EXPECT_TRUE(Shown(screens->fullText));
    EXPECT_EQ(TextOf(screens->levelText), "Level " + std::to_string(kLevelsDone + 2));
    FieldMap stored = general();
    EXPECT_EQ(stored.at("star"), FieldValue(kStars + 1));
    EXPECT_EQ(stored.at("uml"), FieldValue(kLevelsDone + 1));
    EXPECT_EQ(stored.at("life"), FieldValue(kLives));
}

TEST_F(PlayThroughScenario, out_of_moves_the_declined_offer_leads_to_the_fail_panel_and_the_life_stays_spent) {
    returningPlayer();
    Board* board = playFromTheMenu();
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    Board::OnLoadMoveCount.raise(1); // the last move
    play(*board);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->contiuePanel.get()); }, 3)) << "the continue offer";
    EXPECT_EQ(board->status, GameStatus::Fail);
    frames(90); // the offer fades in
    EXPECT_EQ(TextOf(screens->countiuePriceText), "900");
    EXPECT_EQ(TextOf(screens->gamePanelCoinText), std::to_string(kCoins)) << "the coins held show over the offer";

    tap(screens->contiuePanel->transform()->Find("Panel")->Find("CloseButton"));
    ASSERT_TRUE(waitFor([&] { return Shown(screens->failPanel.get()); }, 3)) << "declined: the fail panel";
    frames(30);
    EXPECT_FALSE(Shown(screens->contiuePanel.get()));
    FieldMap stored = general();
    EXPECT_EQ(stored.at("coin"), FieldValue(kCoins)) << "nothing bought, nothing paid";
    EXPECT_EQ(stored.at("life"), FieldValue(kLives - 1)) << "a lost level keeps its life";
    EXPECT_EQ(stored.at("uml"), FieldValue(kLevelsDone));
}

// The out-of-moves banner is seen while it fades in, before the offer opens:
// a second after the last move the picture shows it over the game.
TEST_F(PlayThroughScenario, a_second_after_the_last_move_the_out_of_moves_banner_is_seen) {
    returningPlayer();
    Board* board = playFromTheMenu();
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    Board::OnLoadMoveCount.raise(1);
    play(*board);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->outOfMovesPanel); }, 2)) << "the banner comes";
    seconds(0.9);
    EXPECT_FALSE(Shown(screens->contiuePanel.get())) << "the offer waits for the banner";

    SoftwareRenderBackend picture(Screen::width(), Screen::height());
    ASSERT_TRUE(picture.ok());
    engine.system<RenderSystem>().drawFrame(picture);
    GameObject* banner = screens->outOfMovesPanel->gameObject();
    banner->SetActive(false);
    SoftwareRenderBackend without(Screen::width(), Screen::height());
    engine.system<RenderSystem>().drawFrame(without);
    banner->SetActive(true);

    // Where the banner stands the picture differs from one without it.
    const Vector3 centre = RectTransform::Of(banner)->position();
    int samples = 0, changed = 0;
    for (int dx = -300; dx <= 300; dx += 50) {
        for (int dy = -80; dy <= 80; dy += 40) {
            const int x = int(centre.x) + dx, y = Screen::height() - 1 - (int(centre.y) + dy);
            ++samples;
            changed += picture.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed * 2, samples) << changed << " of " << samples << " sampled points show the banner";
}

// Too few coins for five more moves: the shop opens over the game, in view.
TEST_F(PlayThroughScenario, too_few_coins_for_more_moves_open_the_shop_in_view_over_the_game) {
    returningPlayer();
    Board* board = playFromTheMenu();
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    Ostrel::User::UserManagerEvents::OnSubtractCoins.raise(kCoins - 500);
    ASSERT_TRUE(waitFor([&] { return TextOf(screens->coinText) == "500"; }, 3));
    Board::OnLoadMoveCount.raise(1);
    play(*board);
    ASSERT_TRUE(waitFor([&] { return Shown(screens->contiuePanel.get()); }, 4)) << "the continue offer";
    frames(30);
    tap(screens->contiuePanel->transform()->Find("Panel")->Find("BuyButton"));
    frames(40);
    ASSERT_TRUE(Shown(screens->shopMenu.get())) << "the shop opens";

    SoftwareRenderBackend picture(Screen::width(), Screen::height());
    ASSERT_TRUE(picture.ok());
    engine.system<RenderSystem>().drawFrame(picture);
    const auto drawnWithout = [&](GameObject* hidden) {
        auto other = std::make_unique<SoftwareRenderBackend>(Screen::width(), Screen::height());
        hidden->SetActive(false);
        engine.system<RenderSystem>().drawFrame(*other);
        hidden->SetActive(true);
        return other;
    };
    const auto noShop = drawnWithout(screens->shopMenu.get());
    const auto noOffer = drawnWithout(screens->contiuePanel.get());
    // Points where the offer's panel stands: the shop shows there, and the
    // offer behind it is not seen at all.
    const Vector3 centre = RectTransform::Of(screens->contiuePanel->transform()->Find("Panel")->gameObject())->position();
    int samples = 0, shop = 0, offer = 0;
    for (int dx = -350; dx <= 350; dx += 70) {
        for (int dy = -350; dy <= 350; dy += 70) {
            const int x = int(centre.x) + dx, y = Screen::height() - 1 - (int(centre.y) + dy);
            ++samples;
            shop += picture.pixel(x, y) != noShop->pixel(x, y) ? 1 : 0;
            offer += picture.pixel(x, y) != noOffer->pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(shop * 2, samples) << shop << " of " << samples << " sampled points show the shop";
    EXPECT_EQ(offer, 0) << "the offer shows through the shop at " << offer << " of " << samples << " points";

    // Its close button takes the press, and the offer waits behind it.
    tap(Ostrel::Testing::SceneStoreTest::Under(screens->shopMenu->transform(), "ShopMenuExitButton")->transform());
    frames(20);
    EXPECT_FALSE(Shown(screens->shopMenu.get()));
    EXPECT_TRUE(Shown(screens->contiuePanel.get()));
}

// The price of five more moves rises with each purchase until the menu side
// shows again; a retry goes straight back to the level and keeps it, also
// when the retry's spent life fetches the server time in the middle of the
// next attempt.
TEST_F(PlayThroughScenario, a_retry_keeps_the_raised_price_of_more_moves) {
    returningPlayer();
    Board* board = playFromTheMenu();
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    Transform* offer = screens->contiuePanel->transform()->Find("Panel");
    const auto offerShows = [&] {
        ASSERT_TRUE(waitFor([&] { return Shown(screens->contiuePanel.get()); }, 4)) << "the continue offer";
        frames(30);
    };

    Board::OnLoadMoveCount.raise(1);
    play(*board);
    offerShows();
    EXPECT_EQ(TextOf(screens->countiuePriceText), "900");
    tap(offer->Find("BuyButton"));
    ASSERT_TRUE(waitFor([&] { return !Shown(screens->contiuePanel.get()); }, 3)) << "bought: the offer closes";
    EXPECT_EQ(board->moveCount, 5);
    EXPECT_EQ(general().at("coin"), FieldValue(kCoins - 900));

    // The five moves run out as well: the board offers again.
    Board::OnLoadMoveCount.raise(0);
    UIManager::OnContniuePanel.raise(true);
    offerShows();
    EXPECT_EQ(TextOf(screens->countiuePriceText), "1900");
    tap(offer->Find("CloseButton"));
    ASSERT_TRUE(waitFor([&] { return Shown(screens->failPanel.get()); }, 3)) << "declined: the fail panel";
    frames(40);

    tap(screens->failPanel->transform()->Find("Panel")->Find("RetryButton"));
    ASSERT_TRUE(waitFor([&] { return Shown(screens->sceneLoadPanel); }, 3)) << "the retry's curtain";
    ASSERT_TRUE(waitFor([&] { return !Shown(screens->sceneLoadPanel); }, 10)) << "the level loads again";
    Board* again = GameScene::CurrentBoard();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(waitFor([&] { return again->moveCount > 0 && again->gameType == GameType::Wait; }, 10));
    frames(180); // the spent life's write and the server-time fetch it brings
    EXPECT_FALSE(Shown(screens->mainMenuHolder.get()));

    Board::OnLoadMoveCount.raise(1);
    play(*again);
    offerShows();
    EXPECT_EQ(TextOf(screens->countiuePriceText), "1900");
}

// ---- The game screen's layout ----------------------------------------------------------------

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.name << " (" << s.width << " x " << s.height << ")"; }

class GameScreenLayout : public PlayThroughScenario, public ::testing::WithParamInterface<Shape> {
protected:
    GameScreenLayout() { Screen::setSize(GetParam().width, GetParam().height); }
    ~GameScreenLayout() override { Screen::setSize(Screen::referenceWidth, Screen::referenceHeight); }

    struct Span {
        float low, high;
    };
    // The screen rows that the pictures of a bar cover: its own and those
    // of every part shown on it.
    static void ArtSpan(Transform* t, std::optional<Span>& span) {
        if (!t->gameObject()->activeInHierarchy()) return;
        RectTransform* rect = RectTransform::Of(t->gameObject());
        if (rect && t->gameObject()->GetComponent<Image>()) {
            for (const Vector3& c : rect->GetWorldCorners()) {
                if (!span) span = Span{c.y, c.y};
                span = Span{std::min(span->low, c.y), std::max(span->high, c.y)};
            }
        }
        for (int i = 0; i < t->childCount(); ++i) ArtSpan(t->GetChild(i), span);
    }
    static Span ArtSpan(Transform* bar) {
        std::optional<Span> span;
        if (bar) ArtSpan(bar, span);
        EXPECT_TRUE(span) << "the bar shows pictures";
        return span.value_or(Span{0, 0});
    }
};

// The board's cells, framed by the camera as each level frames it, lie on
// screen between the goal bar above and the bottom bar below, and inside
// the screen's width.
TEST_P(GameScreenLayout, every_level_shows_its_whole_board_between_the_top_and_bottom_bars) {
    returningPlayer();
    Board* board = playFromTheMenu();
    ASSERT_NE(board, nullptr);
    UIManager* screens = ui();
    ASSERT_TRUE(Shown(screens->gameTapPanel));
    const Span bottom = ArtSpan(screens->gameTapPanel->transform());
    const Span top = ArtSpan(screens->gameMenu->transform()->Find("TopBar"));
    const float screenH = float(Screen::height()), screenW = float(Screen::width());
    EXPECT_LE(bottom.low, 0.0f) << "the bottom bar reaches the screen's edge";
    EXPECT_GT(bottom.high, 0.1f * screenH);
    EXPECT_LE(top.high, screenH);
    EXPECT_LT(bottom.high, top.low);

    auto* levels = Object::FindObjectOfType<Ostrel::Level::LevelManager>(true);
    ASSERT_NE(levels, nullptr);
    ASSERT_FALSE(levels->levels.empty());
    for (const auto& level : levels->levels) {
        if (!level) continue; // a number still without its level file
        const Ostrel::Cam::LevelCamera framing = level->CameraFraming();
        Ostrel::Cam::CameraManager::OnSetGameSceneCamera.raise(&framing);
        frames(60); // the slide in
        Vector3 low = Camera::main()->WorldToScreenPoint({-0.5f, -0.5f, 0});
        Vector3 high = Camera::main()->WorldToScreenPoint({level->width - 0.5f, level->height - 0.5f, 0});
        SCOPED_TRACE("level " + std::to_string(level->level));
        EXPECT_GE(low.y, bottom.high) << "the bottom bar covers no row";
        EXPECT_LE(high.y, top.low) << "the goal bar covers no row";
        EXPECT_GE(low.x, 0.0f);
        EXPECT_LE(high.x, screenW);
        // Framed in the middle of the room the bars leave, give or take a
        // tenth of it.
        const float room = top.low - bottom.high;
        EXPECT_NEAR((low.y + high.y) * 0.5f, (bottom.high + top.low) * 0.5f, 0.1f * room);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenLayout,
                         ::testing::Values(Shape{"phone_9x16", 1080, 1920}, Shape{"phone_9x21", 1080, 2520},
                                           Shape{"desktop_window", 540, 960}),
                         Ostrel::Testing::CaseNames(&Shape::name));

} // namespace
