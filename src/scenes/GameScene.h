#pragma once
// GameScene: the game scene "GameScene": the board with its holders, the
// camera that frames it, the board's effects service, the touch reader and
// the finger follower.
//
// It is always reached from the menu scene: the persistent managers
// (sound, haptics, levels, the data layer) and the interface serve it. A
// start straight on a level (`--level N`) comes the same way, only without
// showing the menu (GameScenes::StartOnLevel).

namespace Ostrel::Board {
class Board;
}

namespace Ostrel::Scenes {

class GameScene {
public:
    GameScene() = delete;
    static constexpr const char* Name = "GameScene";

    static void Build();

    // The scene's board, once built.
    static Board::Board* CurrentBoard();
};

} // namespace Ostrel::Scenes
