#pragma once
// Tile: the square drawn under the piece of every non-hole cell. It knows its
// cell, carries the cell's bubble layers (the glass over the tile, a goal of
// its own), shows the slide gradient and the slide-joker shine, hides its
// mask child while its cell takes part in a slide, and reports its bubbles
// for the potential check. Created by the board when a level loads and kept
// for the level's life; its bubbles only decrease.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class SpriteRenderer;
class AudioSource;
class ParticleSystem;
class Sprite;
class Material;
} // namespace Ostrel::Platform

namespace Ostrel::Board {
class Board;
}

class Tile : public Ostrel::Platform::Component {
public:
    template <class T>
    using Ref = Ostrel::Platform::Ref<T>;

    // ---- Cell -----------------------------------------------------------------
    Ref<Ostrel::Board::Board> board; // the board that placed the tile
    int width = 0;  // the tile's column x
    int height = 0; // the tile's row y

    // ---- Parts (set on the template) --------------------------------------------
    Ref<Ostrel::Platform::SpriteRenderer> spriteRenderer;
    Ref<Ostrel::Platform::GameObject> bubbleHolder; // shown while the tile has bubbles
    Ref<Ostrel::Platform::SpriteRenderer> bubbleGlass;
    std::vector<Ref<Ostrel::Platform::AudioSource>> bubbleAudioSources; // the first two break sounds
    std::vector<Ref<Ostrel::Platform::ParticleSystem>> bubbleVFX;       // the first three break effects
    // Bubble picture by layers left: entry n - 1 shows n layers.
    std::vector<std::shared_ptr<Ostrel::Platform::Sprite>> bubbles;

    // ---- Bubbles ------------------------------------------------------------------
    int bubbleCount = 0;   // layers left
    bool isBubble = false; // read by the smart drop through the board's tileArray

    // ---- Looks (set on the template) -------------------------------------------------
    std::shared_ptr<Ostrel::Platform::Material> defMat;
    std::shared_ptr<Ostrel::Platform::Material> shineMat; // the slide joker's shine
    Ref<Ostrel::Platform::GameObject> tileGradient;        // template: shown on a sliding run's cell
    Ref<Ostrel::Platform::GameObject> childMask;           // hidden while the cell is in a gathered run

    // ---- Operations ---------------------------------------------------------------------
    // Once, by the board, right after creating the tile; the bubble picture
    // then draws 10 x y above its template order.
    void Site(Ostrel::Board::Board* board1, int x, int y);
    // Once, with the cell's designed bubble layers.
    void SetBubble(int bubble);
    // One hit on the bubbles of cell (x, y); the last layer reports the goal.
    void CleanBubbleIfSizeMatches(int x, int y);
    void DamageBubble();
    void TileGradient(Ostrel::Enums::Movement movement, int x, int y, ObjectList& gradients);
    void TileShineEffect(int x, int y);
    void TileDefaultEffect(int x, int y);
    void OpenMask();
    void ClosedMask(int i, int j);
    // Adds bubbleCount - 1 while bubbles remain.
    void CalculateBrekable(int& total);
    void SetTileLayer(std::string name, int order);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The picture for `layers` layers; a count beyond the pictures shows the
    // last one rather than reading past the list.
    void ShowBubblePicture(int layers);
    int bubbleBaseOrder_ = 0;
    bool sited_ = false;
};
