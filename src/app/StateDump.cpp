/*
 * Collects a snapshot of the running game as one JSON object and writes it to disk. Json starts
 * with the active scene, then adds one block for each source it can find: the current board, the
 * data layer, the joker, booster and shop managers, and the tutorial. A source that is not there
 * leaves its keys out, so a reader must test for a key before using it. Goals and Cells build the
 * two larger board parts. Nothing is cached: each call reads the live objects, and Write calls
 * Json once and hands the text to AtomicFile.
 */
#include "app/StateDump.h"

#include "backend/DataBaseManager.h"
#include "board/Board.h"
#include "pieces/Dot.h"
#include "pieces/Letter.h"
#include "pieces/LetterBasket.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/AtomicFile.h"
#include "progression/JokerManager.h"
#include "progression/BoosterManager.h"
#include "progression/ShopManager.h"
#include "scenes/GameScene.h"
#include "ui/TutorialManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Ostrel::App {
using namespace Platform;

namespace {
// The goal counters in goal order (Missiontype).
nlohmann::json Goals(const Board::Board& b) {
    // Only the position tells the counters apart: index 0 is blueCount and index 18 is
    // monsterBlueCount. A counter put in the middle would shift all those behind it for whoever
    // reads the dump.
    return nlohmann::json::array({b.blueCount, b.redCount, b.greenCount, b.orangeCount, b.purpleCount,
                                  b.yellowCount, b.breakableCount, b.mobileBreakableCount, b.seaBallCount,
                                  b.boxCount, b.specialBoxCount, b.toyCount, b.letterCount, b.grassCount,
                                  b.washBashCount, b.glassCount, b.generatorWashMachineCount, b.blockMonsterCount,
                                  b.monsterBlueCount});
}

// Walks the board row by row with y on the outside, so the cell at (x, y) stands at index y *
// width + x. A board without a level asset gives an empty array.
nlohmann::json Cells(const Board::Board& b) {
    nlohmann::json cells = nlohmann::json::array();
    if (!b.levelSO) return cells;
    // The smaller of the level's size and the grid's size is used, so a level 7 wide on a grid 9
    // wide gives 7 columns and spaceEnum is not read outside its bounds.
    int width = std::min(b.levelSO->width, b.spaceEnum.width());
    int height = std::min(b.levelSO->height, b.spaceEnum.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            nlohmann::json cell{{"x", x}, {"y", y}, {"tileKind", Board::Board::TileKindName(b.spaceEnum(x, y))}};
            const Dot* dot = nullptr;
            // The bounds are tested before the lookup because width and height were clamped to
            // spaceEnum, not to matchArray. An empty slot, or an object without a Dot, leaves dot
            // null.
            if (b.matchArray.contains(x, y) && b.matchArray(x, y)) dot = b.matchArray(x, y)->GetComponent<Dot>();
            if (dot) {
                cell["dotType"] = Board::Board::DotTypeName(dot->dotType);
                cell["breakableCount"] = dot->breakableCount;
                cell["lock"] = dot->lockType;
                // The character a letter or letter basket shows.
                if (const auto* letter = dynamic_cast<const Letter*>(dot)) cell["letter"] = letter->letterType;
                if (const auto* basket = dynamic_cast<const LetterBasket*>(dot)) cell["letter"] = basket->letterType;
            } else {
                // Written as an explicit null so that the key is present for empty cells too; the
                // layer and lock keys are left out for them.
                cell["dotType"] = nullptr;
            }
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}
} // namespace

std::string StateDump::Json() {
    nlohmann::json state{{"scene", SceneManager::GetActiveScene().name()}};
    if (const Board::Board* board = Scenes::GameScene::CurrentBoard()) {
        state["level"] = board->levelSO ? nlohmann::json(board->levelSO->level) : nlohmann::json(nullptr);
        state["gameType"] = board->gameType == Enums::GameType::Play ? "Play" : "Wait";
        static const char* statuses[] = {"Play", "Success", "Fail"};
        // The enum value is the index into the names, so the table must keep the order of the
        // status enum and grow with it. The booster names further down work the same way.
        state["status"] = statuses[static_cast<int>(board->status)];
        state["moves"] = board->moveCount;
        state["goals"] = Goals(*board);
        state["cells"] = Cells(*board);
    }
    // The play record of the running attempt ("NA" between attempts).
    if (const auto* data = Object::FindObjectOfType<DataBaseManager>()) {
        const std::string& status = data->CurrentGameStatus();
        state["playRecord"] = {{"id", DataBaseManager::OnGetGameID.raise()},
                               {"status", status.empty() ? nlohmann::json(nullptr) : nlohmann::json(status)}};
    }
    // The joker stocks as the store confirmed them, by their user-record field.
    if (const auto* jokers = Object::FindObjectOfType<Joker::JokerManager>()) {
        // Starts as an object, not a plain null value, so that with no jokers the dump shows {}
        // and not null.
        nlohmann::json stocks = nlohmann::json::object();
        for (const auto& info : Joker::JokerManager::Jokers()) stocks[info.field] = jokers->Stock(info.type);
        state["jokers"] = std::move(stocks);
    }
    // Booster stocks (a chosen booster is already taken off), the boosters
    // chosen for the next level and the seconds left of the timed items.
    if (const auto* boosters = Object::FindObjectOfType<Booster::BoosterManager>()) {
        static const char* names[] = {"bigBomb", "bomb", "rocket"};
        nlohmann::json chosen = nlohmann::json::array();
        for (Enums::BoosterType type : boosters->boosterTypes) chosen.push_back(names[static_cast<int>(type)]);
        state["boosters"] = {{"bigBomb", boosters->bigBombBoosterCount},
                             {"bomb", boosters->bombBoosterCount},
                             {"rocket", boosters->rocketBoosterCount},
                             {"chosen", chosen}};
    }
    if (const auto* shop = Object::FindObjectOfType<Shop::ShopManager>()) {
        state["timedSeconds"] = {{"life", shop->currentTimeLife},
                                 {"bigBomb", shop->currentTimeBigBomb},
                                 {"bomb", shop->currentTimeBomb},
                                 {"rocket", shop->currentTimeRocket}};
    }
    // The running lesson step and the cells it lets the player touch (none
    // while every dot can be touched).
    if (const auto* lesson = Object::FindObjectOfType<UserInterface::TutorialManager>()) {
        nlohmann::json cells = nlohmann::json::array();
        // Two numbers in braces become a JSON array, so a cell at x 3, y 5 is written as [3, 5].
        for (const Vector2Int cell : lesson->TouchableCells()) cells.push_back({cell.x, cell.y});
        state["tutorial"] = {{"step", UserInterface::TutorialManager::StepName(lesson->tutorialType)},
                             {"touchable", cells}};
    }
    // Indented by two spaces. The library's default object type keeps its keys sorted, so the
    // order of the assignments above does not show in the text.
    return state.dump(2) + "\n";
}

// The error text is filled in by AtomicFile and goes to the log together with the path; the caller
// only learns true or false.
bool StateDump::Write(const std::filesystem::path& file) {
    std::string error;
    if (!AtomicFile::Write(file, Json(), error)) {
        Log::Error("ostrel: cannot write the state to " + file.string() + ": " + error);
        return false;
    }
    return true;
}

} // namespace Ostrel::App
