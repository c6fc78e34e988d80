#pragma once
// Dot: the component every board piece carries. Plain colour dots, boxes,
// special boxes, colour boxes, locks, empty cells and the placeholder new dot
// are plain Dots; the other piece classes derive from it. What a piece does
// follows its tileKind and dotType, not its class.
//
// The board creates and destroys the piece objects, keeps them in its grids,
// reads and writes the fields below and calls the operations directly. A
// piece answers the board only through the board's static events. Every
// enabled piece hears every board piece event, so each handler first checks
// whether the event concerns it (its cell, its kind).
//
// Removal state: breakableCount > 0 counts layers, 0 is bare, < 0 means
// removed this frame; isExp marks a piece already leaving the board.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Rigidbody2D;
class Collider2D;
class SpriteRenderer;
class SpriteMask;
class TextMesh;
class ParticleSystem;
class Material;
} // namespace Ostrel::Platform

class Dot : public Ostrel::Platform::Component {
public:
    template <class T>
    using Ref = Ostrel::Platform::Ref<T>;
    using GameObject = Ostrel::Platform::GameObject;

    // ---- Kind (set on the template) -------------------------------------------
    // Dot for plain pieces and obstacles, SpecialDot for rockets and bombs; a
    // piece that is not Dot never starts or joins a matched group.
    Ostrel::Enums::ItemType itemType = Ostrel::Enums::ItemType::Dot;
    // Changed by a lock (Lock, restored when the last side breaks), by
    // EmptyDot (None) and by the big bomb's colour choice.
    Ostrel::Enums::DotType dotType = Ostrel::Enums::DotType::Blue;
    // The cell kind the piece stands for: decides layers, neighbours, grouping.
    Ostrel::Enums::TileKind tileKind = Ostrel::Enums::TileKind::Dot;

    // ---- Parts (set on the template; rb looked up at creation) ----------------
    Ref<Ostrel::Platform::Rigidbody2D> rb; // driven by the board during a slide
    Ref<Ostrel::Platform::TextMesh> textMesh; // debug label
    Ref<Ostrel::Platform::Collider2D> dotCollider; // hit by the board's press ray cast
    Ref<Ostrel::Platform::SpriteRenderer> sprite;
    Ref<Ostrel::Platform::SpriteMask> spriteMask; // optional; back order follows the piece

    // ---- Cell and slide state -------------------------------------------------
    bool isExp = false; // leaving the board: no ghosts, blasts skip it
    std::uint64_t id = 0; // the object's instance identifier
    int x = 0;
    int difX = 0; // index in the sliding row run minus the touched piece's
    int y = 0;
    int difY = 0; // the same inside the sliding column run
    Ostrel::Platform::Vector2 dotPos{0.0f, 0.0f}; // wrapped position while sliding
    Ostrel::Platform::Vector2 initPos{0.0f, 0.0f}; // resting cell (x, y)
    bool isContact = false; // taken into a group this match pass
    bool isBorder = false;

    // ---- Neighbours and group (rebuilt each match pass) -----------------------
    // Left, down, right, up; no entry off the board or on a hole, an empty
    // Ref for a cell without a piece. Refs, so a neighbour gone reads as gone.
    ObjectList around;
    // The group found from this piece; may repeat members until made distinct.
    ObjectList contactDot;

    // ---- Effects and materials (set on the template) --------------------------
    Ref<Ostrel::Platform::ParticleSystem> dotMatchVFX; // played detached on destroy
    Ref<Ostrel::Platform::ParticleSystem> combineBombVFX;
    Ref<Ostrel::Platform::ParticleSystem> glowVFX;
    Ref<GameObject> cleaningVFX; // template: spawned when a breakable layer goes
    std::shared_ptr<Ostrel::Platform::Material> defaultMat;
    std::shared_ptr<Ostrel::Platform::Material> glowMat; // a destroyed piece
    std::shared_ptr<Ostrel::Platform::Material> shineGlowMat; // hints, mergeable specials

    // ---- Neighbour marks ------------------------------------------------------
    bool isSmartBomb = false; // the smart drop's mark
    bool isNeigBomb = false;  // a four-neighbour is a special piece

    // ---- Highlights, locks, layers (set on the template) ----------------------
    Ref<GameObject> bombBorderHolder; // frame around a special piece that can merge
    // Holder of the lock side pictures, one child per side named by its letter.
    Ref<GameObject> lockHolder;
    Ref<GameObject> lockBreakableVFX; // template: spawned where a lock side breaks
    // The lock sides still closed, one letter each ("T", "D", "L", "R"); the
    // first is the next to break.
    std::string lockType;
    // Box break effects (templates), indexed by the layers left before the hit.
    std::vector<Ref<GameObject>> boxBreakableVFX;
    Ref<Ostrel::Platform::Transform> ghostObJHolder; // parent of the ghost copies
    Ref<GameObject> ghostOBJ;     // template: the ghost copy of this piece
    Ref<GameObject> breakableVFX; // template: layered picture MakeBreakable spawns
    // The layered picture in use: child k shows k + 1 layers left. Assigned
    // on box templates, spawned by MakeBreakable otherwise.
    Ref<GameObject> _breakableVisual;

    // ---- Values ---------------------------------------------------------------
    int dotValue = 0; // merge value of a special piece: rocket 2, bomb 3, big bomb 5
    int breakableCount = 0; // layers left (covering, box layers, lock sides, health)
    Ostrel::Enums::DotType _defaultDotType = Ostrel::Enums::DotType::Blue; // kept under a lock
    Ostrel::Enums::TileKind _defaultTileType = Ostrel::Enums::TileKind::Dot;
    // A neighbouring match's hit lands only while set; every landed hit
    // clears it and Board.OnDotSetDemagable sets it at each match pass.
    bool _isDotDamageble = true;
    int spriteLayer = 0; // the template's sorting order; row y draws at + 10 y

    // ---- Cell and drawing order -----------------------------------------------
    // Cell from the position after a slide, wrapped into a w x h board.
    void SetXY(int w, int h);
    void SetSpriteLayer(int y);
    // While a slide runs: ordered by the height it has reached.
    void SpriteLayerYAxis();
    // The shuffle moved the piece to that cell.
    void SetShuffle(Ostrel::Platform::Vector2 shuffle);

    // ---- Layers and locks -----------------------------------------------------
    void SetDefaultType();
    // Level set-up: bC layers; isLock keeps the breakable in place.
    void MakeBreakable(int bC, bool isLock);
    // Level set-up: the closed sides; marks the cell Lock in space.
    void MakeLock(const std::string& type, KindGrid& space);
    // One hit on a breakable or box layer: true when the piece itself is
    // matched or blasted (always lands), false for a neighbouring match (lands
    // once per pass). Only the hit that takes the last layer reports its goal.
    void BreakableCountDetract(bool isDamageBomb);
    // One hit on a lock: its first closed side opens.
    void LockBreakableCountDetract();
    // A box's break effect for the layers it has left (nothing past the list).
    void PlayBoxBrokenVFX(bool isLast);
    void CalculateBrekable(int& total);

    // ---- Removal and materials --------------------------------------------------
    void EmptyDot();
    void SetEmptyDotMask(bool isEnableded);
    void SetParticles();
    void GlowEffect();
    void ShineGlowEffect();
    void SetDefaultMaterial();
    void SwitchFromShineToDefaultMaterial();
    void DeactivateAllChildren();

    // ---- Ghost copies ---------------------------------------------------------
    // Wrap-around images for a run of length w (row) or h (column).
    void SetGhostOBJ(int w, int h);
    // The holder is empty at once, though the copies go at the frame's end.
    void DeleteGhostOBJ();

    // ---- Highlights -------------------------------------------------------------
    void ActivetedBombBorderHolder(int x, int y);
    void ClosedBombBorderHolder();
    void ClosedBombBorderWithAround();

    // ---- Neighbours and connected groups ----------------------------------------
    // False for the kinds that neither start nor join a group.
    bool IsContact() const;
    void NeighBours(ObjectGrid& array, BoolGrid& blank, int w, int h, bool isNeighbours);
    // Reports this piece in dots when it heads a valid group (in contactDot).
    void GetConnectedDot(Dot* selectDot, ObjectList& dots);
    void GetConnectedChildDot(Dot* selectDot, Dot* smilarDot);
    void CheckNeighborForSmartBomb(Ostrel::Platform::Vector2Int pos);
    void SetDotSmartBomb();

    // ---- Input, colliders, tweens ---------------------------------------------
    void PlayBreakableVisual();
    // Handler of the release; the gesture's values are not needed here.
    void StopBreakableVisual(Ostrel::Platform::Vector2 lastMovement = {}, Ostrel::Enums::Direction direction = {},
                             float isMoving = 0.0f, bool isTap = false);
    void DisabledCollider(Ostrel::Platform::Vector2Int vec, Ostrel::Platform::Vector2Int secVec);
    void EnablededCollider();
    void SetDotDemagable();
    void TweenKill();
    void PlaySlideJokerShake(int dotX, int dotY);
    void StopSlideJokerShake();
    void BreDotDebug(int color);

protected:
    // Hooks of the piece classes that extend a step of the base piece.
    // A generator re-sorts its parts after its drawing order changes.
    virtual void SortGeneratorParts(int /*y*/) {}
    // A letter writes its letter on the ghost copies just made.
    virtual void WriteGhostLetters(const std::vector<GameObject*>& /*ghosts*/) {}
    // A multi-cell piece counts its layers on its first cell only.
    virtual bool CountsOwnLayers() const { return true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
