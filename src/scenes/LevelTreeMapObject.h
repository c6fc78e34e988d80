#pragma once
// LevelTreeMapObject: the level tree map as the menu scene sets it up: the
// drum of one numbered step per level wound round it in a spiral, the
// backdrop behind it, the mascot standing on the next level, and the three
// step tints. Everything lies under the map's own object, which the game
// manager keeps across scene loads.

namespace Ostrel::Platform {
class GameObject;
}
class LevelTreeManager;

namespace Ostrel::Scenes {

class LevelTreeMapObject {
public:
    LevelTreeMapObject() = delete;

    // Degrees between neighbouring steps round the drum, and the drum's
    // radius and length per full turn of the spiral (world units).
    static constexpr float kStepDegrees = 20.0f;
    static constexpr float kRadius = 4.4f;
    static constexpr float kPitch = 2.0f;
    // The drum's axis, in front of the menu camera.
    static constexpr float kCentreY = -0.8f;
    static constexpr float kCentreZ = 10.0f;

    // Builds the drum on `map` with `steps` steps; the panel it shows with
    // is set by the caller.
    static LevelTreeManager* Build(Platform::GameObject* map, int steps);
};

} // namespace Ostrel::Scenes
