// The base piece: its cell and drawing order, breakable and lock layers, box
// effects, ghost copies, highlights, collider switches, tweens and the board
// events it handles from enabling to disabling.

#include "pieces/Dot.h"

#include "board/Board.h"
#include "foundation/InputManager.h"
#include "foundation/SoundManager.h"
#include "pieces/PieceBoard.h"
#include "pieces/SmartDrop.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Ostrel::Board::Board;
using Ostrel::Enums::DotType;
using Ostrel::Enums::ItemType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::BoxCollider2D;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Material;
using Ostrel::Platform::Object;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::ParticleSystem;
using Ostrel::Platform::SpriteMask;
using Ostrel::Platform::SpriteRenderer;
using Ostrel::Platform::Transform;
using Ostrel::Platform::Tween;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector2Int;
using Ostrel::Platform::Vector3;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;

namespace {

// Exercises single pieces: Spawn builds one inactive, lets the test fill in its fields and then
// wakes it, after which the test calls its methods or raises the board's static events and reads
// back fields, children and components. Effect and layer pictures come from small templates that
// the helpers register by name. The events are shared by the pieces of a test, so one raise
// reaches several of them and each has to decide by its own cell, kind or state. Destroyed objects
// last until the frame ends, so checks that something is gone usually advance the driver first.
template <class T>
using Ref = Ostrel::Platform::Ref<T>;

class DotTest : public EngineTest {
protected:
    // A piece built like a template copy: its fields are set before it wakes.
    Dot* Spawn(Vector3 position, const std::function<void(Dot&, GameObject&)>& setup = {}) {
        auto* object = GameObject::Create("Piece");
        // An active object would wake the piece as soon as the component is added. Waking reads
        // the position for the cell and the sprite's sorting order for spriteLayer, so both have
        // to be in place before the object is switched on.
        object->SetActive(false);
        object->transform()->setPosition(position);
        auto* piece = object->AddComponent<Dot>();
        auto* spriteObject = GameObject::Create("Sprite", object->transform());
        piece->sprite = spriteObject->AddComponent<SpriteRenderer>();
        // The drawing orders expected in the tests build on this base of 3: a piece in row 2 draws
        // at 3 + 10 * 2 = 23.
        piece->sprite->setSortingOrder(3);
        // Setup runs after the sprite is made, so it may hang children under the sprite. With no
        // setup given the function is empty and must not be called.
        if (setup) setup(*piece, *object);
        object->SetActive(true);
        return piece;
    }

    // A template of `layers` hidden children, child k named "k".
    GameObject* LayeredTemplate(const std::string& name, int layers) {
        // The builder is stored and outlives this call, so it holds the name and layer count by
        // value.
        ObjectTemplates::Register(name, [name, layers] {
            auto* root = GameObject::Create(name);
            for (int k = 0; k < layers; ++k) {
                auto* child = GameObject::Create(std::to_string(k), root->transform());
                // Layers start hidden so that a test sees only the ones the piece itself switches
                // on.
                child->SetActive(false);
            }
            return root;
        });
        return ObjectTemplates::Get(name);
    }

    GameObject* PlainTemplate(const std::string& name) {
        ObjectTemplates::Register(name, [name] { return GameObject::Create(name); });
        return ObjectTemplates::Get(name);
    }

    // The flags come in child order, so entry k belongs to layer k. Each is the child's own
    // switch, whatever the state of its parents.
    static std::vector<bool> Shown(const Ref<GameObject>& visual) {
        std::vector<bool> shown;
        for (GameObject* child : visual->children()) shown.push_back(child->activeSelf());
        return shown;
    }
};

TEST_F(DotTest, CreationTakesTheCellByHalfToEvenRoundingAndDrawsHigherRowsOver) {
    struct Case {
        Vector3 position;
        int x, y;
    };
    // An exact half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and 0.5 gives 0 but
    // 1.5 gives 2. The last case has no halves and rounds to the nearest cell, (3, 1).
    const Case cases[] = {{{2.5f, 3.5f, 0}, 2, 4}, {{0.5f, 1.5f, 0}, 0, 2}, {{4.0f, 7.0f, 0}, 4, 7},
                          {{3.49f, 0.51f, 0}, 3, 1}};
    for (const Case& c : cases) {
        Dot* piece = Spawn(c.position, [](Dot& dot, GameObject& object) {
            dot.spriteMask = object.AddComponent<SpriteMask>();
        });
        EXPECT_EQ(piece->x, c.x);
        EXPECT_EQ(piece->y, c.y);
        EXPECT_EQ(piece->initPos, Vector2(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_EQ(piece->spriteLayer, 3);
        EXPECT_EQ(piece->sprite->sortingOrder(), 3 + 10 * c.y);
        // The mask's back order has to follow the sprite's, row by row: both are 43 in row 4 and
        // 73 in row 7.
        EXPECT_EQ(piece->spriteMask->backSortingOrder(), 3 + 10 * c.y);
        EXPECT_EQ(piece->id, piece->gameObject()->GetInstanceID());
        EXPECT_TRUE(piece->_isDotDamageble);
    }
}

TEST_F(DotTest, TheCellAfterASlideWrapsIntoTheBoardAndClearsTheGroupMark) {
    struct Case {
        Vector2 position;
        int w, h;
        int x, y;
    };
    // The board size is added before rounding, and the remainder is taken last. For -1 on a board
    // 6 wide that is 5, then 5; without the addition the remainder in C++ would be negative. In
    // the last case 2.2 + 7 = 9.2 gives 9 and then 2, and 5.8 + 9 = 14.8 gives 15 and then 6.
    const Case cases[] = {
        {{-0.5f, 2.5f}, 6, 8, 0, 2}, // 5.5 -> 6 -> 0; 10.5 -> 10 -> 2
        {{4.5f, 3.5f}, 6, 8, 4, 4},  // 10.5 -> 10 -> 4; 11.5 -> 12 -> 4
        {{-1.0f, -1.0f}, 6, 8, 5, 7},
        {{6.0f, 8.0f}, 6, 8, 0, 0},
        {{2.2f, 5.8f}, 7, 9, 2, 6},
    };
    for (const Case& c : cases) {
        // The piece wakes at the origin and is moved afterwards, so the cell checked below can
        // only come from SetXY.
        Dot* piece = Spawn({0, 0, 0});
        piece->isContact = true;
        piece->transform()->setPosition(Vector3(c.position.x, c.position.y, 0));
        piece->SetXY(c.w, c.h);
        EXPECT_EQ(piece->x, c.x) << c.position.x;
        EXPECT_EQ(piece->y, c.y) << c.position.y;
        EXPECT_EQ(piece->initPos, Vector2(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_FALSE(piece->isContact);
    }
}

TEST_F(DotTest, DrawingOrderFollowsTheRowWithBoxLayersAboveAndAToyBaseBelow) {
    Dot* box = Spawn({1, 2, 0}, [](Dot& dot, GameObject&) {
        dot.dotType = DotType::Box;
        dot.tileKind = TileKind::Box;
        for (int i = 0; i < 3; ++i) {
            auto* layer = GameObject::Create("layer", dot.sprite->transform());
            // Ordering the layers has to pass over a child without a renderer yet still count its
            // index: child 2 gets 23 + 2 + 2 = 27, not 26. The layerOrder helper below must not be
            // asked for child 1, where it would find no renderer.
            if (i != 1) layer->AddComponent<SpriteRenderer>(); // child 1 carries no picture
        }
    });
    auto layerOrder = [&](int i) {
        return box->sprite->transform()->GetChild(i)->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder();
    };
    EXPECT_EQ(box->sprite->sortingOrder(), 23);
    EXPECT_EQ(layerOrder(0), 23 + 0 + 2);
    EXPECT_EQ(layerOrder(2), 23 + 2 + 2);

    Dot* toy = Spawn({0, 4, 0}, [](Dot& dot, GameObject&) {
        dot.dotType = DotType::Toy;
        GameObject::Create("base", dot.sprite->transform())->AddComponent<SpriteRenderer>();
    });
    auto* base = toy->sprite->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(base->sortingOrder(), 43 - 1);

    // While sliding: the truncated height, without the base order; toys keep theirs.
    Dot* plain = Spawn({0, 0, 0});
    plain->transform()->setPosition({0.0f, 5.7f, 0.0f});
    plain->SpriteLayerYAxis();
    // The height 5.7 is cut to 5, which gives 50 - 100 = -50. That lies below the 3 of a settled
    // piece in row 0, so a sliding piece draws under the resting ones.
    EXPECT_EQ(plain->sprite->sortingOrder(), 5 * 10 - 100);
    toy->transform()->setPosition({0.0f, 1.2f, 0.0f});
    toy->SpriteLayerYAxis();
    EXPECT_EQ(toy->sprite->sortingOrder(), 43);

    // The cell comes from the argument and not from the transform, which still stands at height
    // 5.7. The base order counts again, so the sliding order of -50 is replaced by 3 + 60 = 63.
    plain->SetShuffle(Vector2(3.0f, 6.0f));
    EXPECT_EQ(plain->x, 3);
    EXPECT_EQ(plain->y, 6);
    EXPECT_EQ(plain->dotPos, Vector2(3.0f, 6.0f));
    EXPECT_EQ(plain->initPos, Vector2(3.0f, 6.0f));
    EXPECT_EQ(plain->sprite->sortingOrder(), 63);
}

TEST_F(DotTest, MakeBreakableSpawnsTheLayeredPictureShowingTheTopLayer) {
    GameObject* layers = LayeredTemplate("Layers", 3);
    struct Case {
        TileKind kind;
        int count;
        bool isLock;
        bool spawns;
        TileKind kindAfter;
        int countAfter;
    };
    // Only the plain kind gets a picture here, and only with a count above zero. The lock flag
    // turns it into Breakable, but not when the count is 0. Boxes and colour boxes keep the count
    // without a picture, and a MultiDot does not even take the count.
    const Case cases[] = {
        {TileKind::Dot, 3, false, true, TileKind::Dot, 3},
        {TileKind::Dot, 2, true, true, TileKind::Breakable, 2},
        {TileKind::Dot, 0, true, false, TileKind::Dot, 0},
        {TileKind::Box, 2, false, false, TileKind::Box, 2},
        {TileKind::ColorBox, 2, false, false, TileKind::ColorBox, 2},
        {TileKind::MultiDot, 2, false, false, TileKind::MultiDot, 0},
    };
    for (const Case& c : cases) {
        Dot* piece = Spawn({2, 1, 0}, [&](Dot& dot, GameObject&) {
            dot.tileKind = c.kind;
            dot.breakableVFX = layers;
        });
        piece->MakeBreakable(c.count, c.isLock);
        // _defaultTileType keeps the kind from before the call, also in the second case, where
        // tileKind itself changes to Breakable.
        EXPECT_EQ(piece->_defaultTileType, c.kind);
        EXPECT_EQ(static_cast<bool>(piece->_breakableVisual), c.spawns) << static_cast<int>(c.kind);
        EXPECT_EQ(piece->tileKind, c.kindAfter);
        EXPECT_EQ(piece->breakableCount, c.countAfter);
        if (c.spawns) {
            std::vector<bool> expected(3, false);
            // A count of n shows child n - 1 alone: 3 layers show child 2. The subtraction cannot
            // go below zero because the cases that spawn a picture have a count of at least 1.
            expected[static_cast<std::size_t>(c.count - 1)] = true;
            EXPECT_EQ(Shown(piece->_breakableVisual), expected);
            // The picture hangs under the sprite rather than the piece, so it moves and turns with
            // the sprite.
            EXPECT_EQ(piece->_breakableVisual->transform()->parent(), piece->sprite->transform());
        }
    }
}

TEST_F(DotTest, ANeighbourHitLandsOncePerPassWhileABlastAlwaysLands) {
    struct Case {
        const char* name;
        std::vector<bool> hits; // isDamageBomb of each hit within one pass
        int layersLeft;         // of 3
    };
    // Any hit that lands uses up _isDotDamageble, but only a neighbour hit is stopped by it. So a
    // neighbour then a blast goes 3, 2, 1, while a blast then a neighbour goes 3, 2 and stays at
    // 2.
    const Case cases[] = {
        {"two neighbouring matches", {false, false}, 2},
        {"neighbour first, then a blast", {false, true}, 1},
        {"blast first, then a neighbour", {true, false}, 2},
        {"two blasts", {true, true}, 1},
    };
    GameObject* layers = LayeredTemplate("Layers", 4);
    for (TileKind kind : {TileKind::Dot, TileKind::Box}) {
        for (const Case& c : cases) {
            Dot* piece = Spawn({0, 0, 0}, [&](Dot& dot, GameObject& object) {
                dot.breakableVFX = layers;
                // MakeBreakable spawns no picture for a box, and a hit on a piece without one is
                // ignored, so the box gets its layered copy here.
                if (kind == TileKind::Box) {
                    dot.dotType = DotType::Box;
                    dot.tileKind = TileKind::Box;
                    dot._breakableVisual = Object::Instantiate(layers, object.transform());
                }
            });
            piece->MakeBreakable(3, false);
            for (bool bomb : c.hits) piece->BreakableCountDetract(bomb);
            EXPECT_EQ(piece->breakableCount, c.layersLeft) << c.name << " kind " << static_cast<int>(kind);

            // The next pass makes it damageable again.
            Board::OnDotSetDemagable.raise();
            // A neighbour hit is used because a blast would land anyway and show nothing about the
            // reset.
            piece->BreakableCountDetract(false);
            EXPECT_EQ(piece->breakableCount, c.layersLeft - 1) << c.name << " kind " << static_cast<int>(kind);
            Object::Destroy(piece->gameObject());
            driver.advance();
        }
    }
}

TEST_F(DotTest, TheLastLayerReportsItsGoalOnceAndLeavesAPlainPiece) {
    GameObject* layers = LayeredTemplate("Layers", 2);
    struct Case {
        TileKind kind;
        bool fixed; // reported through OnCheckBreakable, else OnCheckMobileBreakable
    };
    // Only the Breakable kind reports through OnCheckBreakable. A plain Dot that carries layers
    // reports through the mobile event, just like MobileBreakable.
    const Case cases[] = {{TileKind::Breakable, true}, {TileKind::MobileBreakable, false}, {TileKind::Dot, false}};
    for (const Case& c : cases) {
        Dot* piece = Spawn({3, 5, 0}, [&](Dot& dot, GameObject&) { dot.breakableVFX = layers; });
        piece->MakeBreakable(2, false);
        // The kind is changed after MakeBreakable, which therefore spawned the picture for a plain
        // Dot and recorded Dot as the default kind.
        piece->tileKind = c.kind;
        // The spies are made anew for each case, so their counts start at zero and cover this
        // piece's hits only.
        EventSpy fixed(Board::OnCheckBreakable);
        EventSpy mobile(Board::OnCheckMobileBreakable);
        EventSpy align(Board::onAlignSpace);

        // Blasts are used so that both hits land without raising OnDotSetDemagable in between.
        piece->BreakableCountDetract(true);
        EXPECT_EQ(Shown(piece->_breakableVisual), (std::vector<bool>{true, false}));
        // With a layer still left nothing may be reported: the goal belongs to the step from 1 to
        // 0, not to each hit.
        EXPECT_EQ(fixed.count() + mobile.count(), 0u);
        piece->BreakableCountDetract(true);
        EXPECT_EQ(Shown(piece->_breakableVisual), (std::vector<bool>{false, false}));
        EXPECT_EQ(fixed.count(), c.fixed ? 1u : 0u);
        EXPECT_EQ(mobile.count(), c.fixed ? 0u : 1u);
        ASSERT_EQ(align.count(), 1u);
        // The board is told the piece's cell, here column 3 and row 5, once the last layer is
        // gone.
        EXPECT_EQ(align.last(), std::make_tuple(3, 5));
        if (fixed.count()) EXPECT_EQ(std::get<0>(fixed.last()), Vector3(3, 5, 0));
        EXPECT_EQ(piece->tileKind, TileKind::Dot);
        EXPECT_EQ(piece->breakableCount, 0);

        // Regression: a bare piece hit again (matched itself, or blasted)
        // once counted its breakable goal a second time.
        piece->BreakableCountDetract(true);
        EXPECT_EQ(fixed.count() + mobile.count(), 1u);
        EXPECT_EQ(align.count(), 1u);
        EXPECT_EQ(piece->breakableCount, 0);
    }
}

TEST_F(DotTest, LayerHitsDoNothingOnALockOrWithoutALayeredPicture) {
    GameObject* layers = LayeredTemplate("Layers", 2);
    Dot* locked = Spawn({0, 0, 0}, [&](Dot& dot, GameObject&) { dot.breakableVFX = layers; });
    locked->MakeBreakable(2, false);
    // The type changes after the layers are on, so only the lock can be what stops the hit. The
    // hit must not use up _isDotDamageble either.
    locked->dotType = DotType::Lock;
    locked->BreakableCountDetract(true);
    EXPECT_EQ(locked->breakableCount, 2);
    EXPECT_TRUE(locked->_isDotDamageble);

    Dot* bare = Spawn({1, 0, 0});
    // The count is set by hand, without MakeBreakable, so there is no layered picture. The hit has
    // to stop before it lowers the count, which stays at 2.
    bare->breakableCount = 2;
    bare->BreakableCountDetract(true);
    EXPECT_EQ(bare->breakableCount, 2);
}

TEST_F(DotTest, ALockLosesOneSidePerHitAndTakesBackItsKindWithTheLast) {
    Dot* piece = Spawn({2, 3, 0}, [](Dot& dot, GameObject& object) {
        dot.dotType = DotType::Green;
        auto* holder = GameObject::Create("locks", object.transform());
        // MakeLock finds the sides by these child names and switches on the ones in its string.
        // The sides not asked for stay as hidden children.
        for (const char* side : {"T", "D", "L", "R"}) {
            GameObject::Create(side, holder->transform())->SetActive(false);
        }
        dot.lockHolder = holder;
    });
    // MakeLock also writes the Lock kind into the grid it is given, at the piece's own cell (2,
    // 3), so the grid has to reach that far.
    KindGrid space(4, 18, TileKind::Dot);
    EventSpy<Ostrel::Sound::SoundManager::eventSFX> sounds(Ostrel::Sound::SoundManager::onSFX);

    piece->MakeLock("TR", space);
    EXPECT_EQ(piece->dotType, DotType::Lock);
    EXPECT_EQ(piece->tileKind, TileKind::Lock);
    EXPECT_EQ(space(2, 3), TileKind::Lock);
    // The count is one below the number of sides: two sides give 1. The last side therefore opens
    // the lock from a count of 0.
    EXPECT_EQ(piece->breakableCount, 1);
    auto shownSides = [&] {
        std::string shown;
        for (GameObject* side : piece->lockHolder->children()) {
            if (side->activeSelf()) shown += side->name();
        }
        return shown;
    };
    EXPECT_EQ(shownSides(), "TR");

    piece->LockBreakableCountDetract();
    // A hit side is destroyed and not just hidden, as the child count falling from 4 to 3 shows,
    // so the frame has to end before the children are read.
    driver.advance();
    EXPECT_EQ(shownSides(), "R");
    EXPECT_EQ(piece->lockHolder->children().size(), 3u);
    EXPECT_EQ(piece->dotType, DotType::Lock);
    EXPECT_EQ(sounds.count(), 1u);

    piece->LockBreakableCountDetract();
    driver.advance();
    EXPECT_EQ(shownSides(), "");
    // The piece has to remember its colour while dotType reads Lock, or Green could not come back
    // with the last side.
    EXPECT_EQ(piece->dotType, DotType::Green);
    EXPECT_EQ(piece->tileKind, TileKind::Dot);
    EXPECT_EQ(piece->breakableCount, 0);
    EXPECT_EQ(sounds.count(), 2u);

    // Open: further hits change nothing.
    piece->LockBreakableCountDetract();
    // The count must stay at 0 and not turn negative.
    EXPECT_EQ(piece->breakableCount, 0);

    // An empty side list puts no lock on.
    Dot* plain = Spawn({0, 0, 0});
    plain->MakeLock("", space);
    EXPECT_EQ(plain->tileKind, TileKind::Dot);
    EXPECT_EQ(plain->breakableCount, 0);
}

TEST_F(DotTest, ABoxPlaysTheEffectOfItsLayersLeftAndHidesItsTopLayer) {
    std::vector<Ref<GameObject>> effects;
    // The list is indexed by the number of layers, so a box of 3 needs four entries: 3, 2 and 1
    // for its hits and 0 for the final break.
    for (int i = 0; i < 4; ++i) effects.push_back(PlainTemplate("BoxFx" + std::to_string(i)));
    GameObject* layers = LayeredTemplate("BoxLayers", 3);

    Dot* box = Spawn({1, 1, 0}, [&](Dot& dot, GameObject& object) {
        dot.dotType = DotType::Box;
        dot.tileKind = TileKind::Box;
        dot.boxBreakableVFX = effects;
        GameObject* visual = Object::Instantiate(layers, object.transform());
        // A box shows all its layers at once and loses them from the top, unlike a breakable
        // piece, which shows only its current layer. The template's children start hidden, so they
        // are switched on here.
        for (GameObject* child : visual->children()) child->SetActive(true);
        dot._breakableVisual = visual;
    });
    box->MakeBreakable(3, false);
    // A copy carries the template's name with "(Clone)" added, so the lookup cannot mistake the
    // template for a played effect.
    auto spawned = [](int i) { return GameObject::Find("BoxFx" + std::to_string(i) + "(Clone)") != nullptr; };

    // The effect is picked before the count goes down. The first hit finds 3 layers, plays effect
    // 3 and hides child 2; the third finds 1, plays effect 1 and hides child 0.
    const std::vector<std::vector<bool>> shownAfter = {{true, true, false}, {true, false, false}, {false, false, false}};
    for (int hit = 0; hit < 3; ++hit) {
        // These are neighbour hits, which land once per pass, so without a reset before each one
        // only the first would count.
        Board::OnDotSetDemagable.raise();
        box->BreakableCountDetract(false);
        EXPECT_TRUE(spawned(3 - hit)) << hit;
        EXPECT_EQ(Shown(box->_breakableVisual), shownAfter[static_cast<std::size_t>(hit)]);
    }
    EXPECT_EQ(box->breakableCount, 0);
    EXPECT_EQ(box->tileKind, TileKind::Box); // the board removes the box
    // The three hits play effects 3, 2 and 1. Effect 0 needs this separate call, made once the
    // count has reached 0.
    box->PlayBoxBrokenVFX(true);
    EXPECT_TRUE(spawned(0));

    // A layer count the template has no effect for plays nothing (the
    // list is indexed by the layers left, so it is checked first).
    Dot* tall = Spawn({2, 2, 0}, [&](Dot& dot, GameObject&) {
        dot.tileKind = TileKind::ColorBox;
        dot.boxBreakableVFX = {PlainTemplate("OnlyFx")};
        dot.breakableCount = 5;
    });
    tall->PlayBoxBrokenVFX(false);
    // A negative count has to be caught as well as one past the end of the list.
    tall->breakableCount = -1;
    tall->PlayBoxBrokenVFX(true);
    EXPECT_EQ(GameObject::Find("OnlyFx(Clone)"), nullptr);
    // Index 0 is the one entry the list has. That it plays shows the two calls before were stopped
    // by their counts and not by a broken setup.
    tall->breakableCount = 0;
    tall->PlayBoxBrokenVFX(true);
    EXPECT_NE(GameObject::Find("OnlyFx(Clone)"), nullptr);
}

TEST_F(DotTest, GhostCopiesGoFourPerRunAndNeverToAPieceLeavingTheBoard) {
    GameObject* ghost = PlainTemplate("Ghost");
    auto make = [&](Vector3 at) {
        return Spawn(at, [&](Dot& dot, GameObject& object) {
            dot.ghostOBJ = ghost;
            dot.ghostObJHolder = GameObject::Create("ghosts", object.transform())->transform();
        });
    };
    Dot* touched = make({2, 2, 0});
    touched->SetGhostOBJ(6, 8); // its row run
    touched->SetGhostOBJ(6, 8); // its column run
    touched->SetGhostOBJ(6, 8); // never a third set
    // A full call makes four copies and a holder takes two sets, 2 * 4 = 8, since a piece can lie
    // in both a row run and a column run. The third call adds nothing.
    EXPECT_EQ(touched->ghostObJHolder->childCount(), 8);
    std::vector<Vector3> spots;
    for (int i = 0; i < 4; ++i) spots.push_back(touched->ghostObJHolder->GetChild(i)->position());
    // The copies stand one board size away on each side, in the order left, right, up, down. From
    // (2, 2) with sizes 6 and 8 that is x = 2 - 6 = -4 and 2 + 6 = 8, then y = 2 + 8 = 10 and 2 -
    // 8 = -6.
    EXPECT_EQ(spots, (std::vector<Vector3>{{-4, 2, 0}, {8, 2, 0}, {2, 10, 0}, {2, -6, 0}}));

    Dot* other = make({3, 2, 0});
    // A size of 0 means no copies along that axis, so only the left and right ones are made.
    other->SetGhostOBJ(6, 0);
    EXPECT_EQ(other->ghostObJHolder->childCount(), 2);

    Dot* leaving = make({4, 2, 0});
    leaving->isExp = true;
    leaving->SetGhostOBJ(6, 8);
    EXPECT_EQ(leaving->ghostObJHolder->childCount(), 0);
    Dot* empty = make({5, 2, 0});
    empty->tileKind = TileKind::Empty;
    empty->SetGhostOBJ(6, 8);
    EXPECT_EQ(empty->ghostObJHolder->childCount(), 0);

    // Regression: the copies removed at the end of a slide still counted
    // until the frame ended, so a slide-back in the same frame made none.
    Board::onDeleteGhostDot.raise();
    // No frame has passed since the event, so the holder must have let go of the copies at once.
    // With 8 still in it the next call would be refused.
    EXPECT_EQ(touched->ghostObJHolder->childCount(), 0);
    touched->SetGhostOBJ(6, 8);
    EXPECT_EQ(touched->ghostObJHolder->childCount(), 4);
    driver.advance();
    // After the frame has ended only the new copies can still be found, so removing the old ones
    // must not take these along.
    EXPECT_EQ(GameObject::Find("Ghost(Clone)") != nullptr, true);
}

TEST_F(DotTest, AGhostOfALayeredPieceCarriesAStillCopyOfItsLayersOnTheGhostLayer) {
    ObjectTemplates::Register("Layers", [] {
        auto* root = GameObject::Create("Layers");
        auto* layer = GameObject::Create("0", root->transform());
        layer->AddComponent<ParticleSystem>();
        GameObject::Create("picture", layer->transform())->AddComponent<SpriteRenderer>();
        return root;
    });
    GameObject* ghost = PlainTemplate("Ghost");
    Dot* piece = Spawn({1, 1, 0}, [&](Dot& dot, GameObject& object) {
        dot.ghostOBJ = ghost;
        dot.ghostObJHolder = GameObject::Create("ghosts", object.transform())->transform();
        dot.breakableVFX = ObjectTemplates::Get("Layers");
    });
    piece->MakeBreakable(1, false);
    piece->SetGhostOBJ(6, 0);
    ASSERT_EQ(piece->ghostObJHolder->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Transform* copy = piece->ghostObJHolder->GetChild(i);
        ASSERT_EQ(copy->childCount(), 1);
        // The ghost's first child is the copy of the whole layered picture, and that one's first
        // child is the layer "0", which holds the particles.
        Transform* layer = copy->GetChild(0)->GetChild(0);
        EXPECT_FALSE(layer->gameObject()->GetComponent<ParticleSystem>()->isPlaying());
        auto* picture = layer->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
        // The renderer sits below the layer, not on it, so setting the sorting layer has to reach
        // deeper children too.
        EXPECT_EQ(picture->sortingLayerName(), "GhostDot");
        EXPECT_EQ(picture->sortingOrder(), 0);
    }
}

TEST_F(DotTest, AnEmptyCellHidesItsMaskWhileSlidingAndShowsItWhenTheGhostsGo) {
    Dot* piece = Spawn({0, 0, 0}, [](Dot& dot, GameObject& object) {
        // Spawn has already made the sprite object as child 0, so these become children 1 to 3.
        // The piece switches its third child by position and not by name, which here is the one
        // called "b".
        for (const char* name : {"a", "b", "mask"}) GameObject::Create(name, object.transform());
        (void)dot;
    });
    piece->EmptyDot();
    EXPECT_FALSE(piece->sprite->enabled());
    EXPECT_EQ(piece->dotType, DotType::None);
    EXPECT_EQ(piece->tileKind, TileKind::Empty);
    GameObject* mask = piece->transform()->GetChild(2)->gameObject();
    piece->SetEmptyDotMask(false);
    EXPECT_FALSE(mask->activeSelf());
    // The event that removes the ghost copies at the end of a slide also shows the mask again, so
    // no separate call is needed.
    Board::onDeleteGhostDot.raise();
    EXPECT_TRUE(mask->activeSelf());

    // Any other kind leaves its third child alone.
    Dot* plain = Spawn({1, 0, 0}, [](Dot&, GameObject& object) {
        for (const char* name : {"a", "b", "c"}) GameObject::Create(name, object.transform());
    });
    plain->SetEmptyDotMask(false);
    EXPECT_TRUE(plain->transform()->GetChild(2)->gameObject()->activeSelf());
}

TEST_F(DotTest, TheMatchEffectPlaysDetachedAndGoesThreeSecondsLater) {
    Dot* piece = Spawn({0, 0, 0}, [](Dot& dot, GameObject& object) {
        dot.dotMatchVFX = GameObject::Create("match", object.transform())->AddComponent<ParticleSystem>();
    });
    // The effect must be held outside the piece, which is destroyed before the effect. A Ref turns
    // false once its object is gone.
    Ref<ParticleSystem> effect = piece->dotMatchVFX;
    piece->SetParticles();
    // Still a child, the effect would be destroyed along with the piece.
    EXPECT_EQ(effect->transform()->parent(), nullptr);
    Object::Destroy(piece->gameObject());
    // The checks stand at 2.5 s and 3.5 s, on either side of the three seconds.
    driver.advanceSeconds(2.5);
    EXPECT_TRUE(effect);
    driver.advanceSeconds(1.0);
    EXPECT_FALSE(effect);

    // Without an effect nothing happens.
    Dot* plain = Spawn({1, 0, 0});
    plain->SetParticles();
}

TEST_F(DotTest, TheMergeHighlightShowsOnlyOnTheAskedCellAndEveryPieceHidesIt) {
    auto shine = std::make_shared<Material>("shine", Ostrel::Platform::BlendMode::Additive);
    auto normal = std::make_shared<Material>("normal", Ostrel::Platform::BlendMode::Alpha);
    auto make = [&](Vector3 at) {
        return Spawn(at, [&](Dot& dot, GameObject& object) {
            dot.bombBorderHolder = GameObject::Create("frame", object.transform());
            dot.bombBorderHolder->SetActive(false);
            dot.shineGlowMat = shine;
            dot.defaultMat = normal;
        });
    };
    Dot* asked = make({2, 3, 0});
    Dot* other = make({3, 3, 0});
    // Each piece receives the event and compares the cell with its own. The other piece differs
    // only in its column, so a check of the row alone would light it too.
    Board::OnBombgMergeTileShineEffect.raise(2, 3);
    EXPECT_TRUE(asked->bombBorderHolder->activeSelf());
    EXPECT_EQ(asked->sprite->material(), shine);
    EXPECT_FALSE(other->bombBorderHolder->activeSelf());
    EXPECT_NE(other->sprite->material(), shine);

    // This event names no cell, so a piece needs no record of having been highlighted. It gets
    // defaultMat back whatever material it had before.
    Board::OnBombgMergeShineToDefaultEffect.raise();
    EXPECT_FALSE(asked->bombBorderHolder->activeSelf());
    EXPECT_EQ(asked->sprite->material(), normal);

    // A piece without a frame or materials is left alone.
    Dot* bare = Spawn({4, 3, 0});
    Board::OnBombgMergeTileShineEffect.raise(4, 3);
    EXPECT_EQ(bare->sprite->material(), Material::Default());
}

TEST_F(DotTest, TheTutorialSwitchesOffEveryColliderButThoseOnItsTwoCells) {
    std::vector<Dot*> pieces;
    for (int x = 0; x < 4; ++x) {
        pieces.push_back(Spawn({static_cast<float>(x), 1, 0}, [](Dot& dot, GameObject& object) {
            dot.dotCollider = object.AddComponent<BoxCollider2D>();
        }));
    }
    // The pieces stand in row 1 at columns 0 to 3. Columns 1 and 3 are the tutorial's cells, so
    // columns 0 and 2 lose their colliders.
    Board::OnDotColliderDisableded.raise(Vector2Int(1, 1), Vector2Int(3, 1));
    std::vector<bool> on;
    for (Dot* piece : pieces) on.push_back(piece->dotCollider->enabled());
    EXPECT_EQ(on, (std::vector<bool>{false, true, false, true}));
    Board::OnDotColliderEnableded.raise();
    for (Dot* piece : pieces) EXPECT_TRUE(piece->dotCollider->enabled());
}

TEST_F(DotTest, TweenKillSparesAToyUntilTheToyIsDestroyed) {
    Dot* toy = Spawn({0, 0, 0}, [](Dot& dot, GameObject&) { dot.dotType = DotType::Toy; });
    Dot* plain = Spawn({1, 0, 0});
    Tween::Move(toy->transform(), {0, 5, 0}, 2.0f);
    Tween::Move(plain->transform(), {1, 5, 0}, 2.0f);
    Board::OnDotTweenKill.raise();
    driver.advance();
    EXPECT_TRUE(Tween::IsTweening(toy->transform()));
    EXPECT_FALSE(Tween::IsTweening(plain->transform()));
    // Killing a tween leaves the piece at the height it had reached and does not jump to the
    // target of 5.
    const float stoppedAt = plain->transform()->position().y;
    driver.advanceSeconds(0.5);
    EXPECT_EQ(plain->transform()->position().y, stoppedAt);

    // The pointer is taken while the toy exists. After the destruction it serves only as the key
    // its tweens were filed under and must not be dereferenced.
    Transform* toyTransform = toy->transform();
    Object::Destroy(toy->gameObject());
    driver.advance();
    EXPECT_FALSE(Tween::IsTweening(static_cast<const void*>(toyTransform)));
}

TEST_F(DotTest, TheSlideJokerShakesOnlyItsCellAndStoppingStraightensThePiece) {
    auto make = [&](Vector3 at) {
        return Spawn(at, [](Dot& dot, GameObject& object) {
            dot.ghostObJHolder = GameObject::Create("ghosts", object.transform())->transform();
        });
    };
    Dot* shaken = make({2, 2, 0});
    Dot* still = make({3, 2, 0});
    Board::OnPlaySlideJokerShake.raise(2, 2);
    driver.advanceSeconds(1.3); // past the first 0.5 s: it repeats
    EXPECT_TRUE(Tween::IsTweening(shaken->sprite->transform()));
    // The ghost holder shakes together with the sprite, so the copies across the board edge move
    // like the piece itself.
    EXPECT_TRUE(Tween::IsTweening(shaken->ghostObJHolder.get()));
    EXPECT_FALSE(Tween::IsTweening(still->sprite->transform()));

    Board::OnStopSlideJokerShake.raise();
    // No frame passes after the event, so the tweens have to end at once. The angles are then set
    // back to zero, because a stopped shake would leave the piece tilted.
    EXPECT_FALSE(Tween::IsTweening(shaken->sprite->transform()));
    EXPECT_EQ(shaken->sprite->transform()->eulerAngles(), Vector3(0, 0, 0));
    EXPECT_EQ(shaken->ghostObJHolder->eulerAngles(), Vector3(0, 0, 0));
}

// A multi-cell piece: every cell carries the piece's layers, only the first counts them.
class MultiCell : public Dot {
public:
    bool first = false;

protected:
    // The layer total asks this before it adds a cell's count. If each of the four cells said yes,
    // a piece of 3 layers would count as 12.
    bool CountsOwnLayers() const override { return first; }
};

TEST_F(DotTest, TheLayerTotalCountsEachPieceOnceAndAMultiCellPieceOnItsFirstCell) {
    Dot* plain = Spawn({0, 0, 0});
    plain->breakableCount = 2;
    Dot* bare = Spawn({1, 0, 0});
    (void)bare;
    for (int i = 0; i < 4; ++i) {
        auto* object = GameObject::Create("cell");
        auto* cell = object->AddComponent<MultiCell>();
        // The fields are set after the component is added to an active object. That is early
        // enough here, because the total is only asked for later.
        cell->tileKind = TileKind::MultiDot;
        cell->breakableCount = 3;
        cell->first = i == 0;
    }
    int total = 0;
    // The total goes in by reference and each piece adds to it. The plain piece gives 2, the bare
    // one 0 and the first cell 3, while the other three cells give nothing.
    Board::OnCalculateDotCombinMission.raise(total);
    EXPECT_EQ(total, 2 + 3);
}

TEST_F(DotTest, APieceHearsTheBoardEventsOnlyWhileEnabled) {
    GameObject* layers = LayeredTemplate("Layers", 2);
    Dot* piece = Spawn({1, 1, 0}, [&](Dot& dot, GameObject& object) {
        dot.breakableVFX = layers;
        dot.dotCollider = object.AddComponent<BoxCollider2D>();
    });
    // One layer makes the total exactly 1. A handler attached twice would make it 2, which the
    // last probe would notice.
    piece->MakeBreakable(1, false);

    struct Probe {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> raise;
        std::function<bool()> reached;
    };
    // Each prepare step puts the piece in the state opposite to what its event brings, so a
    // leftover value cannot pass for a reaction. The total needs none, since its raise step
    // overwrites difX, with 0 if nobody answers.
    const Probe probes[] = {
        {"OnDotSetDemagable", [&] { piece->_isDotDamageble = false; }, [] { Board::OnDotSetDemagable.raise(); },
         [&] { return piece->_isDotDamageble; }},
        {"onResetSmartBomb", [&] { piece->isSmartBomb = true; }, [] { Board::onResetSmartBomb.raise(); },
         [&] { return !piece->isSmartBomb; }},
        {"onCheckNeighborForSmartBomb", [&] { piece->isSmartBomb = false; piece->dotPos = {1, 1}; },
         [] { SmartDrop::onCheckNeighborForSmartBomb.raise(Vector2Int(1, 2)); }, [&] { return piece->isSmartBomb; }},
        {"OnDotColliderDisableded", [&] { piece->dotCollider->setEnabled(true); },
         [] { Board::OnDotColliderDisableded.raise(Vector2Int(5, 5), Vector2Int(6, 6)); },
         [&] { return !piece->dotCollider->enabled(); }},
        {"OnCalculateDotCombinMission", [] {},
         [&] { int total = 0; Board::OnCalculateDotCombinMission.raise(total); piece->difX = total; },
         [&] { return piece->difX == 1; }},
    };
    for (const Probe& probe : probes) {
        probe.prepare();
        probe.raise();
        EXPECT_TRUE(probe.reached()) << probe.name << " while enabled";
    }
    // Only the component is switched off and its object stays active, so disabling the piece alone
    // has to detach its handlers.
    piece->setEnabled(false);
    for (const Probe& probe : probes) {
        probe.prepare();
        probe.raise();
        EXPECT_FALSE(probe.reached()) << probe.name << " while disabled";
    }
    // Enabled again: attached once more, not twice (the layer total would double).
    piece->setEnabled(true);
    for (const Probe& probe : probes) {
        probe.prepare();
        probe.raise();
        EXPECT_TRUE(probe.reached()) << probe.name << " after enabling again";
    }
}

TEST_F(DotTest, LayerParticlesStopLoopingOnAPressAndLoopAgainOnARelease) {
    ObjectTemplates::Register("Layers", [] {
        auto* root = GameObject::Create("Layers");
        for (int k = 0; k < 2; ++k) {
            auto* layer = GameObject::Create(std::to_string(k), root->transform());
            layer->AddComponent<ParticleSystem>();
            GameObject::Create("sparkle", layer->transform())->AddComponent<ParticleSystem>();
        }
        return root;
    });
    Dot* piece = Spawn({0, 0, 0}, [](Dot& dot, GameObject&) { dot.breakableVFX = ObjectTemplates::Get("Layers"); });
    piece->MakeBreakable(2, false);
    // The flags come in pairs, the layer's own particles and then its sparkle: layer 0, sparkle 0,
    // layer 1, sparkle 1.
    auto loops = [&] {
        std::vector<bool> out;
        for (GameObject* layer : piece->_breakableVisual->children()) {
            out.push_back(layer->GetComponent<ParticleSystem>()->main.loop);
            out.push_back(layer->children().front()->GetComponent<ParticleSystem>()->main.loop);
        }
        return out;
    };
    Ostrel::InputTouch::InputManager::OnMouseClickDown.raise();
    // Every layer's particles, and the first child's of every layer after the first.
    EXPECT_EQ(loops(), (std::vector<bool>{false, true, false, false}));
    Ostrel::InputTouch::InputManager::OnMouseClickUp.raise({}, {}, 0.0f, false);
    // Sparkle 0 kept looping through the press, so the release brings back the other three.
    EXPECT_EQ(loops(), (std::vector<bool>{true, true, true, true}));

    // A box's layers do not follow the finger.
    piece->tileKind = TileKind::Box;
    Ostrel::InputTouch::InputManager::OnMouseClickDown.raise();
    // The particles were looping before this press, so a box that did follow it would show false
    // here.
    EXPECT_EQ(loops(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(DotTest, TheDebugLabelShowsTheLayersInGreenOrWhite) {
    Dot* piece = Spawn({0, 0, 0}, [](Dot& dot, GameObject& object) {
        dot.textMesh = GameObject::Create("label", object.transform())->AddComponent<Ostrel::Platform::TextMesh>();
    });
    piece->breakableCount = 4;
    // The argument picks only the colour, 1 for green and 0 for white. The text comes from
    // breakableCount.
    piece->BreDotDebug(1);
    EXPECT_EQ(piece->textMesh->text(), "4");
    EXPECT_EQ(piece->textMesh->color(), Ostrel::Platform::Color(0, 1, 0, 1));
    piece->BreDotDebug(0);
    EXPECT_EQ(piece->textMesh->color(), Ostrel::Platform::Color(1, 1, 1, 1));
}

} // namespace
