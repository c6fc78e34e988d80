#pragma once
// GameScene: the game scene "GameScene": the board with its holders, the
// camera that frames it, the touch reader and the finger follower.
//
// Reached from the menu, the persistent managers (sound, haptics, levels,
// the data layer) serve it. Started straight on a level (development and
// tests: `--level N`), it brings a development host of its own with what
// the board needs of them: the signed-in player, the data layer for the
// level's moves, the level list and the sound and haptic managers.

namespace Ostrel::Board {
class Board;
}

namespace Ostrel::Scenes {

class GameScene {
public:
    GameScene() = delete;
    static constexpr const char* Name = "GameScene";

    static void Build();
    // Registers "GameScene" so that it starts on `level` (1-based) with its
    // own development host.
    static void RegisterStandalone(int level);

    // The scene's board, once built.
    static Board::Board* CurrentBoard();
};

} // namespace Ostrel::Scenes
