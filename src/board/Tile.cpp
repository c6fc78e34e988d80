/*
 * Gives one board cell its visuals and its layered bubble, driven mostly by static events that
 * reach all enabled tiles at once. Handlers that take a cell position compare it with the position
 * stored by Site and ignore other cells, so a tile must be sited before such events can find it.
 * The remaining handlers act on each listening tile. Bubble state starts in SetBubble and is worn
 * down one layer at a time by CleanBubbleIfSizeMatches.
 */
#include "board/Tile.h"

#include "board/Board.h"
#include "events/JokerManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "foundation/RandomGenaretor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Quaternion.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

using Ostrel::Board::Board;
using Ostrel::Enums::Movement;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Quaternion;
using Ostrel::Platform::Vector3;

void Tile::OnEnable() {
    Board::onDeleteGhostDot.attach(this, &Tile::OpenMask);
    Board::onClosedMask.attach(this, &Tile::ClosedMask);
    Board::OnCleanBubbleIfSizeMatches.attach(this, &Tile::CleanBubbleIfSizeMatches);
    Board::onTileShine.attach(this, &Tile::TileShineEffect);
    Board::onTileDefaultMat.attach(this, &Tile::TileDefaultEffect);
    Board::onTileGradient.attach(this, &Tile::TileGradient);
    Board::OnCalculateTileCombinMission.attach(this, &Tile::CalculateBrekable);
    Ostrel::Joker::JokerManagerEvents::OnSetTileLayer.attach(this, &Tile::SetTileLayer);
}

// Mirrors OnEnable pair by pair. The events are static and hold this tile's address, so a handler
// attached there needs its detach here, or the event could still call a disabled tile.
void Tile::OnDisable() {
    Board::onDeleteGhostDot.detach(this, &Tile::OpenMask);
    Board::onClosedMask.detach(this, &Tile::ClosedMask);
    Board::OnCleanBubbleIfSizeMatches.detach(this, &Tile::CleanBubbleIfSizeMatches);
    Board::onTileShine.detach(this, &Tile::TileShineEffect);
    Board::onTileDefaultMat.detach(this, &Tile::TileDefaultEffect);
    Board::onTileGradient.detach(this, &Tile::TileGradient);
    Board::OnCalculateTileCombinMission.detach(this, &Tile::CalculateBrekable);
    Ostrel::Joker::JokerManagerEvents::OnSetTileLayer.detach(this, &Tile::SetTileLayer);
}

void Tile::Site(Board* board1, int x, int y) {
    board = board1;
    width = x;
    height = y;
    if (bubbleGlass) {
        // The base order is read only on the first call, before the row offset is added. With base
        // 3, row 2 gives 23, and a later move to row 5 gives 53 rather than 73.
        if (!sited_) bubbleBaseOrder_ = bubbleGlass->sortingOrder();
        bubbleGlass->setSortingOrder(bubbleBaseOrder_ + 10 * y);
    }
    sited_ = true;
}

void Tile::SetBubble(int bubble) {
    bubbleCount = bubble;
    if (bubble > 0) {
        isBubble = true;
        if (bubbleHolder) bubbleHolder->SetActive(true);
        ShowBubblePicture(bubble);
    }
}

void Tile::ShowBubblePicture(int layers) {
    if (!bubbleGlass || bubbles.empty() || layers <= 0) return;
    // One layer shows the first picture, and counts above the number of pictures share the last:
    // with 3 pictures, 5 layers give index 2. The guard above keeps the subtraction from wrapping
    // on zero or an empty list.
    const std::size_t index = std::min(static_cast<std::size_t>(layers), bubbles.size()) - 1;
    bubbleGlass->setSprite(bubbles[index]);
}

void Tile::CleanBubbleIfSizeMatches(int x, int y) {
    if (width != x || height != y || !isBubble || bubbleCount <= 0) return;
    // The count drops before anything else, so the picture matches the layers left: from 2 layers,
    // the hit leaves 1 and shows bubbles[0].
    bubbleCount -= 1;
    DamageBubble();
    if (bubbleCount > 0) {
        ShowBubblePicture(bubbleCount);
    } else {
        // Listeners run while isBubble is still true and the holder still active, but bubbleCount
        // is already 0.
        Board::OnCheckBubble.raise(Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f});
        isBubble = false;
        if (bubbleHolder) bubbleHolder->SetActive(false);
    }
}

void Tile::DamageBubble() {
    // The sound switch is asked each time: a tile's own sources would
    // otherwise play with sound switched off.
    const bool soundOn = Ostrel::Sound::SoundManagerEvents::OnSetSound.raise(false);
    if (soundOn && bubbleAudioSources.size() >= 2) {
        auto& source = bubbleAudioSources[static_cast<std::size_t>(RandomGenaretor::IntRandom(0, 2))];
        if (source) {
            source->setPitch(RandomGenaretor::FloatRandom(0.75f, 1.0f));
            source->Play();
        }
    }
    // Particles play whether or not sound is on; at most the first three are used, and empty
    // entries are skipped.
    for (std::size_t i = 0; i < 3 && i < bubbleVFX.size(); ++i) {
        if (bubbleVFX[i]) bubbleVFX[i]->Play();
    }
}

void Tile::TileGradient(Movement movement, int x, int y, ObjectList& gradients) {
    if (width != x || height != y || !tileGradient) return;
    Vector3 euler;
    switch (movement) {
    // The unrotated prefab stands for Right; Left turns it half round the y axis, Top and Down a
    // quarter round z. Any other movement spawns nothing.
    case Movement::Left: euler = {0, 180, 0}; break;
    case Movement::Right: euler = {0, 0, 0}; break;
    case Movement::Top: euler = {0, 0, 90}; break;
    case Movement::Down: euler = {0, 0, -90}; break;
    default: return;
    }
    GameObject* gradient = Object::Instantiate(tileGradient.get(), Vector3{static_cast<float>(x), static_cast<float>(y), 0},
                                               Quaternion::Euler(euler), transform());
    // The tile keeps no pointer to the new child; the caller's list is how it is found again.
    if (gradient) gradients.push_back(gradient);
}

void Tile::TileShineEffect(int x, int y) {
    if (width == x && height == y && spriteRenderer && shineMat) spriteRenderer->setMaterial(shineMat);
}

void Tile::TileDefaultEffect(int x, int y) {
    if (width == x && height == y && spriteRenderer && defMat) spriteRenderer->setMaterial(defMat);
}

void Tile::OpenMask() {
    if (childMask) childMask->SetActive(true);
}

void Tile::ClosedMask(int i, int j) {
    if (width == i && height == j && childMask) childMask->SetActive(false);
}

void Tile::CalculateBrekable(int& total) {
    // Adds the layers beyond the first to a sum shared by all listening tiles: counts of 3, 1 and
    // 2 add 2, 0 and 1, giving 3.
    if (bubbleCount > 0) total += bubbleCount - 1;
}

void Tile::SetTileLayer(std::string name, int order) {
    if (!spriteRenderer) return;
    spriteRenderer->setSortingLayerName(std::move(name));
    spriteRenderer->setSortingOrder(order);
}
