// The game scene started straight on a level, as `--level N` does: the
// board is built from the shipped level, its moves come from the level's
// document in the store, the state dump reports it, and the picture shows
// the board's outline with its holes and every edge piece whole.

#include "app/StateDump.h"
#include "board/Board.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/device/AssetFolder.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "SceneStoreTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

using namespace Ostrel::Platform;
using Ostrel::Scenes::GameScene;
using Ostrel::Scenes::GameScenes;

namespace {

class GameSceneTest : public Ostrel::Testing::SceneStoreTest {
protected:
    GameSceneTest() { signIn(); }

    Ostrel::Board::Board* startOn(int level) {
        Ostrel::Board::Board* board = startOnLevel(level);
        frames(120); // the goal preview and the camera's slide
        return board;
    }
};

TEST_F(GameSceneTest, a_level_started_on_its_own_is_built_with_its_moves_and_dumped) {
    Ostrel::Board::Board* board = startOn(3);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->levelSO);
    EXPECT_EQ(board->levelSO->level, 3);
    EXPECT_GT(board->moveCount, 0) << "the level document's move count arrived";

    nlohmann::json state = nlohmann::json::parse(Ostrel::App::StateDump::Json());
    EXPECT_EQ(state["scene"], "GameScene");
    EXPECT_EQ(state["level"], 3);
    EXPECT_EQ(state["moves"], board->moveCount);
    EXPECT_EQ(state["goals"].size(), 19u);
    EXPECT_EQ(state["cells"].size(), std::size_t(board->levelSO->width * board->levelSO->height));
    int holes = 0, pieces = 0;
    for (const auto& cell : state["cells"]) {
        if (cell["tileKind"] == "blank") ++holes;
        if (!cell["dotType"].is_null()) ++pieces;
    }
    EXPECT_GT(holes, 0) << "level 3 has holes";
    // The attempt's play record was opened one second into the level.
    ASSERT_TRUE(state.contains("playRecord"));
    EXPECT_EQ(state["playRecord"]["id"].get<std::string>().size(), 36u) << state["playRecord"].dump();
    EXPECT_EQ(holes + pieces, int(state["cells"].size()));
}

TEST_F(GameSceneTest, the_dump_gives_the_character_of_each_letter_and_letter_basket) {
    ASSERT_NE(startOn(14), nullptr);
    nlohmann::json state = nlohmann::json::parse(Ostrel::App::StateDump::Json());
    std::map<std::string, std::string> letters; // "x,y" -> character
    for (const auto& cell : state["cells"]) {
        if (cell.contains("letter")) {
            letters[std::to_string(cell["x"].get<int>()) + "," + std::to_string(cell["y"].get<int>())] = cell["letter"];
        }
    }
    // Each letter over the baskets of its character, three, two and three wide.
    const std::map<std::string, std::string> expected{
        {"0,0", "K"}, {"1,0", "K"}, {"2,0", "K"}, {"3,0", "U"}, {"4,0", "U"}, {"5,0", "Ş"}, {"6,0", "Ş"},
        {"7,0", "Ş"}, {"1,4", "K"},  {"4,5", "U"}, {"6,3", "Ş"}};
    EXPECT_EQ(letters, expected);
}

// The picture: a hole shows the background, and the pieces on the board's
// edges are drawn whole (no edge mask reaches into the board).
TEST_F(GameSceneTest, the_picture_shows_the_holes_and_every_edge_piece_whole) {
    Ostrel::Board::Board* board = startOn(3);
    ASSERT_NE(board, nullptr);
    // The area's room picture behind the level is put away: the holes are
    // to show the camera's clear colour here, nothing of the board.
    if (GameObject* backdrop = GameObject::Find("GameSceneBG")) backdrop->SetActive(false);
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
    SoftwareRenderBackend backend(Screen::referenceWidth, Screen::referenceHeight);
    ASSERT_TRUE(backend.ok());
    engine.system<RenderSystem>().drawFrame(backend);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Color background = camera->backgroundColor();
    auto colourAt = [&](float x, float y) {
        Vector3 p = camera->WorldToScreenPoint({x, y, 0});
        return backend.pixelColor(int(std::lround(p.x)), Screen::height() - 1 - int(std::lround(p.y)));
    };
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    };
    const int w = board->levelSO->width, h = board->levelSO->height;
    int holesSeen = 0, edgePieces = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool hole = board->spaceArray(x, y);
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (hole) {
                EXPECT_TRUE(near(colourAt(float(x), float(y)), background)) << "hole " << x << "," << y;
                ++holesSeen;
            } else if (edge && board->matchArray(x, y)) {
                // Left, right, lower and upper right parts of the piece are drawn (the
                // upper left holds the pale highlight):
                // the dots' strong colours, not the pale tile under them.
                for (auto [dx, dy] : {std::pair{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.0f, -0.3f}, {0.22f, 0.22f}}) {
                    Color part = colourAt(float(x) + dx, float(y) + dy);
                    float saturation = std::max({part.r, part.g, part.b}) - std::min({part.r, part.g, part.b});
                    EXPECT_GT(saturation, 0.3f) << "piece " << x << "," << y << " part " << dx << "," << dy;
                }
                ++edgePieces;
            }
        }
    }
    EXPECT_GT(holesSeen, 0);
    EXPECT_GT(edgePieces, 0);
}

} // namespace
