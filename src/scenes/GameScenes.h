#pragma once
// GameScenes: the game's scene list, registered with the scene manager, and
// the rules that hold in every scene (a press the interface took never
// reaches the world's colliders).

namespace Ostrel::Scenes {

class GameScenes {
public:
    GameScenes() = delete;

    // Registers every scene of the game and the world's press blocker.
    static void Register();
    // The scene the game starts on.
    static const char* First();
};

} // namespace Ostrel::Scenes
