// The piece templates: what every piece carries for the base piece's
// operations, and the layered pictures, locks and effects working on pieces
// of a built board.

#include "board/BoardFixture.h"
#include "board/BoxLayers.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::ObjectTemplates;

// Gives null past the last child instead of reading beyond the list, so a test can report a
// missing child through an assertion.
GameObject* childAt(GameObject* parent, std::size_t index) {
    auto children = parent->children();
    return index < children.size() ? children[index] : nullptr;
}

// Live, active copies of the template of that name anywhere in the scene.
int liveNamed(const std::string& name) {
    int found = 0;
    for (GameObject* object : Platform::Engine::current().liveObjects()) {
        // The name must match in full, so the template itself, which has no "(Clone)" ending, is
        // not counted. A copy under an inactive parent is left out too.
        if (object->activeInHierarchy() && object->name() == name + "(Clone)") ++found;
    }
    return found;
}

// Direct children only, in child order, judged by their own switch: the result does not depend on
// whether the parent is active. Tests compare the whole list, so order and extra entries both
// matter.
std::vector<std::string> activeNames(GameObject* parent) {
    std::vector<std::string> names;
    for (GameObject* child : parent->children()) {
        if (child->activeSelf()) names.push_back(child->name());
    }
    return names;
}

struct PieceCase {
    const char* name;
    DotType dotType;
    TileKind tileKind;
    bool hasGhost;
    bool isBox; // a box kind: planks on the sprite and break effects
};

// gtest finds this through the type's namespace, so it has to stay beside PieceCase for a failing
// row to print readably.
void PrintTo(const PieceCase& c, std::ostream* out) {
    *out << c.name << ": " << Board::Board::DotTypeName(c.dotType) << ", tile kind " << static_cast<int>(c.tileKind)
         << (c.hasGhost ? ", with a ghost" : "") << (c.isBox ? ", a box" : "");
}

// A colour box shares its dotType with the plain dot of that colour, and only tileKind tells them
// apart. SpecialBox has isBox false because its template carries neither planks nor break effects.
const PieceCase kPieceCases[] = {
    {"Blue", DotType::Blue, TileKind::Dot, true, false},
    {"Green", DotType::Green, TileKind::Dot, true, false},
    {"Orange", DotType::Orange, TileKind::Dot, true, false},
    {"Purple", DotType::Purple, TileKind::Dot, true, false},
    {"Red", DotType::Red, TileKind::Dot, true, false},
    {"Yellow", DotType::Yellow, TileKind::Dot, true, false},
    {"EmptyDot", DotType::Empty, TileKind::Empty, false, false},
    {"Smart", DotType::Smart, TileKind::Dot, false, false},
    {"Blank", DotType::Blank, TileKind::blank, false, false},
    {"Box", DotType::Box, TileKind::Box, false, true},
    {"SpecialBox", DotType::SpecialBox, TileKind::SpecialBox, false, false},
    {"ColorBoxBlue", DotType::Blue, TileKind::ColorBox, false, true},
    {"ColorBoxGreen", DotType::Green, TileKind::ColorBox, false, true},
    {"ColorBoxOrange", DotType::Orange, TileKind::ColorBox, false, true},
    {"ColorBoxPurple", DotType::Purple, TileKind::ColorBox, false, true},
    {"ColorBoxRed", DotType::Red, TileKind::ColorBox, false, true},
    {"ColorBoxYellow", DotType::Yellow, TileKind::ColorBox, false, true},
};

class PieceTemplateTest : public BoardTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PieceTemplateTest, CarriesEveryPartTheBasePieceUses) {
    const PieceCase& c = GetParam();
    GameObject* root = ObjectTemplates::Get(c.name);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), c.name); // level files name templates by their root
    auto* dot = root->GetComponent<Dot>();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->dotType, c.dotType);
    EXPECT_EQ(dot->tileKind, c.tileKind);
    EXPECT_EQ(dot->itemType, Enums::ItemType::Dot);
    // Every picture and part was found while building it.
    EXPECT_EQ(log.count(Platform::LogType::Error), 0) << "errors while building " << c.name;

    // Picture, press target and body.
    ASSERT_TRUE(dot->sprite);
    EXPECT_EQ(dot->sprite->gameObject(), childAt(root, 0));
    EXPECT_EQ(dot->sprite->sortingLayerName(), "Dot");
    ASSERT_TRUE(dot->dotCollider);
    EXPECT_NE(root->GetComponent<Platform::Rigidbody2D>(), nullptr);

    // Children by position: the ghost holder second, the empty cell's mask third.
    ASSERT_TRUE(dot->ghostObJHolder);
    EXPECT_EQ(dot->ghostObJHolder->gameObject(), childAt(root, 1));
    ASSERT_NE(childAt(root, 2), nullptr);
    EXPECT_FALSE(childAt(root, 2)->activeSelf());
    // Checked both ways: a ghost on a piece that should have none fails as surely as a missing
    // one.
    EXPECT_EQ(static_cast<bool>(dot->ghostOBJ), c.hasGhost);
    if (c.hasGhost) {
        // The ghost's picture is its first child, the piece's picture drawn
        // at the piece's own size; its second child is a hidden glow.
        GameObject* picture = childAt(dot->ghostOBJ.get(), 0);
        ASSERT_NE(picture, nullptr);
        auto* ghostSprite = picture->GetComponent<Platform::SpriteRenderer>();
        ASSERT_NE(ghostSprite, nullptr);
        ASSERT_TRUE(ghostSprite->sprite());
        // World scale takes in every parent's scale, so the holder's counts as well. A picture 2
        // units wide under a total scale of 0.5 is drawn 1 unit wide, and that must equal the
        // piece sprite's unscaled width.
        const float ghostWidth = ghostSprite->sprite()->size().x * picture->transform()->lossyScale().x;
        EXPECT_NEAR(ghostWidth, dot->sprite->sprite()->size().x, 1e-4f);
        ASSERT_NE(childAt(dot->ghostOBJ.get(), 1), nullptr);
        EXPECT_FALSE(childAt(dot->ghostOBJ.get(), 1)->activeSelf());
    }

    // One hidden picture per lock side, named by its letter.
    ASSERT_TRUE(dot->lockHolder);
    // Gathered in child order, so the comparison below fixes the order of the sides as well as
    // their names. Lists of active sides come out in this same order.
    std::vector<std::string> sides;
    for (GameObject* side : dot->lockHolder->children()) {
        sides.push_back(side->name());
        EXPECT_FALSE(side->activeSelf()) << side->name();
        EXPECT_NE(side->GetComponent<Platform::SpriteRenderer>(), nullptr) << side->name();
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"T", "D", "L", "R"}));

    // Effects, materials and label.
    EXPECT_TRUE(dot->lockBreakableVFX);
    EXPECT_TRUE(dot->cleaningVFX);
    EXPECT_TRUE(dot->breakableVFX);
    EXPECT_TRUE(dot->dotMatchVFX);
    EXPECT_TRUE(dot->bombBorderHolder);
    EXPECT_TRUE(dot->textMesh);
    EXPECT_TRUE(dot->defaultMat && dot->glowMat && dot->shineGlowMat);
    // These pieces have no merge value; the special templates carry 2, 3 or 5 here.
    EXPECT_EQ(dot->dotValue, 0);

    if (c.isBox) {
        // The planks are the sprite's children; the break effects cover every
        // count a box can have before a hit, 0 to the most planks.
        ASSERT_TRUE(dot->_breakableVisual);
        // On a box the layered visual is the sprite's own object. On a covered dot it is a
        // separate object parented to the sprite, as the covering test checks.
        EXPECT_EQ(dot->_breakableVisual.get(), dot->sprite->gameObject());
        EXPECT_NE(dot->_breakableVisual->GetComponent<BoxLayers>(), nullptr);
        EXPECT_EQ(dot->_breakableVisual->children().size(), static_cast<std::size_t>(BoardTemplates::kMaxLayers));
        // One effect for each count from 0 to kMaxLayers, hence one more than there are planks.
        ASSERT_EQ(dot->boxBreakableVFX.size(), static_cast<std::size_t>(BoardTemplates::kMaxLayers + 1));
        for (const auto& effect : dot->boxBreakableVFX) {
            ASSERT_TRUE(effect);
            EXPECT_NE(effect->GetComponent<Platform::ParticleSystem>(), nullptr) << effect->name();
            // Parts of an effect are found by position: children 0 and 1 hold the sounds, child 2
            // a second particle system.
            for (std::size_t voice : {0u, 1u})
                EXPECT_NE(childAt(effect.get(), voice)->GetComponent<Platform::AudioSource>(), nullptr) << effect->name();
            EXPECT_NE(childAt(effect.get(), 2)->GetComponent<Platform::ParticleSystem>(), nullptr) << effect->name();
        }
    } else {
        EXPECT_FALSE(dot->_breakableVisual);
        EXPECT_TRUE(dot->boxBreakableVFX.empty());
    }
}

// Test names come from the name field and gtest accepts no two alike in a suite, so a new row
// needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Pieces, PieceTemplateTest, ::testing::ValuesIn(kPieceCases),
                         CaseNames(&PieceCase::name));

class TemplateTest : public BoardTest {
protected:
    // A 3 x 3 board of random dots whose centre cell is shaped by `edit`.
    Board::Board* BuildWithCentre(const std::string& piece, const std::function<void(DotInfo&)>& edit) {
        auto level = LevelFrom({"???", "???", "???"});
        // Column first, then the cell within it; (1, 1) is the middle of the 3 x 3 board.
        DotInfo& centre = level->column(1)[1];
        centre.dotObject = ObjectTemplates::Get(piece);
        // A "Blue" centre stays random like its neighbours, so tests must not count on its colour.
        // Any other piece is pinned to its template.
        centre.isRandom = piece == "Blue";
        // Runs after the defaults above, so a test can override them, and before the board is
        // built, so the board sees the change.
        edit(centre);
        Board::Board* board = BuildBoard(level);
        driver.advance(1); // the pieces' first frame
        return board;
    }

};

TEST_F(TemplateTest, TheGhostLayerIsDeclaredAboveThePieces) {
    using Platform::SortingLayers;
    // Asserted first because the index comparisons below mean nothing for a layer that is not
    // declared.
    ASSERT_TRUE(SortingLayers::IsDeclared("GhostDot"));
    EXPECT_GT(SortingLayers::IndexOf("GhostDot"), SortingLayers::IndexOf("Dot"));
    EXPECT_LT(SortingLayers::IndexOf("GhostDot"), SortingLayers::IndexOf("UI"));
}

// The covering shows the picture for the layers left; each hit takes one.
TEST_F(TemplateTest, TheBreakableCoveringShowsOnePictureForTheLayersLeft) {
    for (int layers = 1; layers <= BoardTemplates::kMaxLayers; ++layers) {
        SCOPED_TRACE("layers " + std::to_string(layers));
        Board::Board* board = BuildWithCentre("Blue", [&](DotInfo& cell) { cell.breakableLevel = layers; });
        Dot* piece = PieceAt(*board, 1, 1);
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(piece->_breakableVisual);
        EXPECT_EQ(piece->_breakableVisual->transform()->parent(), piece->sprite->transform());
        // With three layers the passes expect Layer3, then Layer2, then Layer1, each alone, and
        // nothing after the last hit. A box differs: it shows all its remaining planks together.
        for (int left = layers; left > 0; --left) {
            EXPECT_EQ(activeNames(piece->_breakableVisual.get()),
                      (std::vector<std::string>{"Layer" + std::to_string(left)}));
            piece->BreakableCountDetract(true);
        }
        EXPECT_TRUE(activeNames(piece->_breakableVisual.get()).empty());
        EXPECT_EQ(piece->tileKind, TileKind::Dot);
        Platform::Object::Destroy(board->gameObject());
        // A frame passes before the next board is built, so the destroyed one can go first.
        driver.advance(1);
    }
}

TEST_F(TemplateTest, SpawnedEffectsRemoveThemselves) {
    Board::Board* board = BuildWithCentre("Blue", [](DotInfo& cell) {
        // Two layers, so one still covers the piece after the single hit below.
        cell.breakableLevel = 2;
    });
    Dot* piece = PieceAt(*board, 1, 1);
    ASSERT_NE(piece, nullptr);
    // The covering hangs under the sprite, not directly under the piece, so losing a layer does
    // not disturb this count.
    const std::size_t before = piece->gameObject()->children().size();
    piece->BreakableCountDetract(true); // spawns the cleaning effect under the piece
    EXPECT_EQ(piece->gameObject()->children().size(), before + 1);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(piece->gameObject()->children().size(), before);

    Board::Board* boxes = BuildWithCentre("Box", [](DotInfo& cell) { cell.breakableLevel = 1; });
    Dot* box = PieceAt(*boxes, 1, 1);
    ASSERT_NE(box, nullptr);
    // The effect is picked by the count before the hit: one plank gives number 1, and the box is
    // then left with none.
    box->BreakableCountDetract(true); // plays BoxBreakEffect1
    EXPECT_EQ(liveNamed("BoxBreakEffect1"), 1);
    box->PlayBoxBrokenVFX(true); // the final break, BoxBreakEffect0
    EXPECT_EQ(liveNamed("BoxBreakEffect0"), 1);
    // No time passes between the two breaks, so both effects are alive together until here. The
    // wait has to outlast the longer of them.
    driver.advanceSeconds(2.0);
    EXPECT_EQ(liveNamed("BoxBreakEffect1"), 0);
    EXPECT_EQ(liveNamed("BoxBreakEffect0"), 0);
}

// A box shows as many planks as its cell gives it, and loses the top one per hit.
TEST_F(TemplateTest, ABoxShowsItsPlanksAndLosesTheTopOnePerHit) {
    for (const char* kind : {"Box", "ColorBoxRed"}) {
        // Starts at 0 because a bare crate is a valid box: it shows no planks and reports a count
        // of 0.
        for (int planks = 0; planks <= BoardTemplates::kMaxLayers; ++planks) {
            SCOPED_TRACE(std::string(kind) + " with " + std::to_string(planks));
            Board::Board* board = BuildWithCentre(kind, [&](DotInfo& cell) { cell.breakableLevel = planks; });
            Dot* box = PieceAt(*board, 1, 1);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->breakableCount, planks);
            std::vector<std::string> shown;
            // Two planks give Layer1 and Layer2, and the hit below must leave Layer1 alone.
            for (int i = 1; i <= planks; ++i) shown.push_back("Layer" + std::to_string(i));
            EXPECT_EQ(activeNames(box->_breakableVisual.get()), shown);
            // A bare crate has no plank to lose, and pop_back on an empty list is undefined.
            if (planks > 0) {
                box->BreakableCountDetract(true);
                shown.pop_back();
                EXPECT_EQ(activeNames(box->_breakableVisual.get()), shown);
            }
            // Planks draw over the crate whatever its row.
            for (GameObject* plank : box->_breakableVisual->children()) {
                EXPECT_GT(plank->GetComponent<Platform::SpriteRenderer>()->sortingOrder(),
                          box->sprite->sortingOrder());
            }
            Platform::Object::Destroy(board->gameObject());
            driver.advance(1);
        }
    }
}

TEST_F(TemplateTest, ALockShowsItsClosedSidesAndLosesThemInOrder) {
    // Each letter closes one side, so "TR" needs two hits to open.
    Board::Board* board = BuildWithCentre("Blue", [](DotInfo& cell) { cell.lockLevel = "TR"; });
    Dot* lock = PieceAt(*board, 1, 1);
    ASSERT_NE(lock, nullptr);
    // The lock replaces the piece's type, though the cell was given a plain dot. The board's own
    // map of the cell must agree.
    EXPECT_EQ(lock->dotType, DotType::Lock);
    EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Lock);
    EXPECT_EQ(activeNames(lock->lockHolder.get()), (std::vector<std::string>{"T", "R"}));

    // T goes first. The piece stays a lock as long as R is closed.
    lock->LockBreakableCountDetract();
    driver.advance(1);
    EXPECT_EQ(activeNames(lock->lockHolder.get()), (std::vector<std::string>{"R"}));
    EXPECT_EQ(lock->tileKind, TileKind::Lock);
    EXPECT_EQ(liveNamed("LockBreakEffect"), 1);

    lock->LockBreakableCountDetract();
    EXPECT_EQ(lock->tileKind, TileKind::Dot);
    // The colour underneath is random, so the test can only say that the piece is no longer a
    // lock.
    EXPECT_NE(lock->dotType, DotType::Lock);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(liveNamed("LockBreakEffect"), 0);
}

} // namespace
} // namespace Ostrel::Testing
