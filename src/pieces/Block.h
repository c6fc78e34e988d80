#pragma once
// Block: an obstacle of stacked pictures that stays where the level puts it
// and goes with the first hit that finds it without layers. Its cell is an
// ordinary cell (kind Dot) in the board's grid, but the block itself never
// falls and never matches. Counts toward the level's block goal.

#include "pieces/Dot.h"

#include <vector>

class Block : public Dot {
public:
    // The block's pictures and, entry for entry, the drawing order each adds
    // to its row's (set on the template; same length).
    std::vector<Ref<Ostrel::Platform::SpriteRenderer>> sprites;
    std::vector<int> sLayers;

    // Handler of Board.OnBlockMonsterSpriteLayer: only the block whose object
    // is obj orders its pictures for row y (10 y + its offset).
    void SpriteLayers(GameObject* obj, int y);

    // A hit: reports the block to the goal counter, leaves its match effect
    // behind and removes the block at once. A block hit twice before it is
    // gone (two matches, or a match and a blast, in one frame) counts once.
    void DestroySelf();

    bool IsDestroyed() const { return _isDestroyed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isDestroyed = false;
};
