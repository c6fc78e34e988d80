// The special pieces: the big bomb's colour choice, the bomb's blast picture
// and the rocket's direction. The board does not make them from templates
// yet, so each test builds its own piece object.

#include "pieces/BigBomb.h"
#include "pieces/Bomb.h"
#include "pieces/Rocket.h"

#include "pieces/PieceBoard.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Quaternion.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ostrel::Enums::DotType;
using Ostrel::Enums::ItemType;
using Ostrel::Enums::RocketType;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Object;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::ParticleSystem;
using Ostrel::Platform::Quaternion;
using Ostrel::Platform::Transform;
using Ostrel::Platform::Vector3;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::PieceBoard;

namespace {

class SpecialPiecesTest : public EngineTest {
protected:
    // A board written as PieceBoard rows with 'X' for the big bomb; the
    // neighbour step has run, so the bomb's around is filled.
    struct BombBoard {
        explicit BombBoard(std::vector<std::string> rows) : board(WithoutBomb(rows)) {
            for (int row = 0; row < board.height; ++row) {
                const auto column = rows[static_cast<std::size_t>(row)].find('X');
                if (column == std::string::npos) continue;
                const int x = static_cast<int>(column);
                const int y = board.height - 1 - row;
                auto* object = GameObject::Create("BigBomb");
                object->transform()->setPosition(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
                bomb = object->AddComponent<BigBomb>();
                bomb->itemType = ItemType::SpecialDot;
                bomb->dotType = DotType::BigBomb;
                bomb->dotValue = 5;
                board.matchArray(x, y) = object;
                board.currentDots.push_back(bomb);
            }
            board.Neighbours();
        }

        static std::vector<std::string> WithoutBomb(std::vector<std::string> rows) {
            for (auto& row : rows) {
                for (char& c : row) {
                    if (c == 'X') c = '.';
                }
            }
            return rows;
        }

        // Every piece on the board, the bomb included, as the board passes them.
        ObjectList Pieces() const {
            ObjectList pieces;
            for (Dot* piece : board.currentDots) pieces.emplace_back(piece->gameObject());
            return pieces;
        }

        DotType Choose() {
            bomb->BigBombSelectedDotType(Pieces());
            return bomb->dotType;
        }

        PieceBoard board;
        BigBomb* bomb = nullptr;
    };

    void Clear() {
        for (auto* object : Object::FindObjectsOfType<Transform>(true)) Object::Destroy(object->gameObject());
        driver.advance();
    }
};

TEST_F(SpecialPiecesTest, TheBigBombClearsTheTouchingColourWithTheMostPiecesAroundAndOnTheBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        DotType expected;
    };
    const Case cases[] = {
        // Around: red (left), blue (right), red (up). Red 2 + 10, blue 1 + 12.
        {"more blues on the board outweigh two red neighbours",
         {"BBBBG", "BBBBB", "RRRBB", "RRRRR", "RRXBG"},
         DotType::Blue},
        // Red 6, blue 6: the tie goes to red, which was met first (left).
        {"a tie goes to the colour met first", {"RRRRRXBBBBB"}, DotType::Red},
        // The same counts mirrored: now blue is met first.
        {"a tie goes to the colour met first, mirrored", {"BBBBBXRRRRR"}, DotType::Blue},
        // Around: red (left), red (down), blue (right), red (up). Red 3 + 11,
        // blue 1 + 12: the neighbours count again on top of the board.
        {"neighbours count on top of the board",
         {"BBBBG", "BBBBB", "RRRRR", "BRXBB", "RRRRR"},
         DotType::Red},
        // Green fills the board but touches nothing; red 1 + 2, blue 1 + 1.
        {"a colour that does not touch the bomb never wins",
         {"GGGGGG", "GGGGGG", "GGGGxG", "GGRRXB"},
         DotType::Red},
        {"no colour around gives blue", {"RRR", "xxx", "xXx"}, DotType::Blue},
        {"a special piece or a hole around is not a colour", {"GGG", "G#G", "SX."}, DotType::Blue},
    };
    for (const Case& c : cases) {
        BombBoard board(c.board);
        ASSERT_NE(board.bomb, nullptr) << c.name;
        EXPECT_EQ(board.Choose(), c.expected) << c.name;
        Clear();
    }
}

// The tally is not emptied before a choice: a second call adds to the first,
// so a colour that no longer touches the bomb still takes part.
TEST_F(SpecialPiecesTest, ASecondChoiceAddsToTheFirstTally) {
    BombBoard board({"RRRRRXBBBBB"});
    ASSERT_EQ(board.Choose(), DotType::Red);
    ASSERT_EQ(board.bomb->dotTypes.size(), 12u);

    // Now blue on both sides and eight reds: counted afresh blue would win
    // alone; with the first tally red has 6 + 8 against blue's 6 + 2 + 2.
    const char* second = "RRRRBXBRRRR";
    for (Dot* piece : board.board.currentDots) {
        if (piece == board.bomb) continue;
        piece->dotType = second[piece->x] == 'R' ? DotType::Red : DotType::Blue;
    }
    board.bomb->dotType = DotType::BigBomb;
    board.board.Neighbours();
    EXPECT_EQ(board.Choose(), DotType::Red);
    EXPECT_EQ(board.bomb->dotTypes.size(), 24u);
}

TEST_F(SpecialPiecesTest, ARocketKeepsTheDirectionOfItsTemplateWhereverItStands) {
    struct Template {
        const char* name;
        DotType dotType;
        RocketType rocketType;
    };
    const Template templates[] = {
        {"TestHorRocket", DotType::HorRocket, RocketType::Horizontal},
        {"TestVerRocket", DotType::VerRocket, RocketType::Vertical},
    };
    const Vector3 positions[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.0f}, {1.0f, 4.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    for (const Template& t : templates) {
        ObjectTemplates::Register(t.name, [t] {
            auto* root = GameObject::Create(t.name);
            auto* rocket = root->AddComponent<Rocket>();
            rocket->itemType = ItemType::SpecialDot;
            rocket->dotType = t.dotType;
            rocket->rocketType = t.rocketType;
            rocket->dotValue = 2;
            return root;
        });
        for (const Vector3& position : positions) {
            PieceBoard board({"RGBRG", "GBRGB", "BRGBR", "RGBRG", "GBRGB"});
            const int x = static_cast<int>(position.x);
            const int y = static_cast<int>(position.y);
            Dot* replaced = board.at(x, y);
            std::erase(board.currentDots, replaced);
            Object::Destroy(replaced->gameObject());
            auto* object = Object::Instantiate(ObjectTemplates::Get(t.name), position, Quaternion::identity());
            auto* rocket = object->GetComponent<Rocket>();
            ASSERT_NE(rocket, nullptr) << t.name;
            board.matchArray(x, y) = object;
            board.currentDots.push_back(rocket);
            board.Neighbours();
            EXPECT_EQ(rocket->rocketType, t.rocketType) << t.name << " at " << x << ", " << y;
            EXPECT_EQ(rocket->dotType, t.dotType) << t.name << " at " << x << ", " << y;
            EXPECT_EQ(rocket->dotValue, 2) << t.name;
            Clear();
        }
    }
}

TEST_F(SpecialPiecesTest, TheBlastPictureAppearsWhereTheBombStandsUnrotated) {
    ObjectTemplates::Register("TestBlast", [] {
        auto* root = GameObject::Create("TestBlast");
        root->AddComponent<ParticleSystem>();
        return root;
    });
    auto* object = GameObject::Create("Bomb");
    object->transform()->setPosition(Vector3(3.0f, 4.0f, 0.0f));
    object->transform()->setRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    auto* bomb = object->AddComponent<Bomb>();
    bomb->bombAnim = ObjectTemplates::Get("TestBlast");

    bomb->SetAnim();

    const auto blasts = Object::FindObjectsOfType<ParticleSystem>();
    ASSERT_EQ(blasts.size(), 1u);
    const Transform* blast = blasts.front()->transform();
    EXPECT_EQ(blast->position(), Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(blast->rotation(), Quaternion::identity());
    EXPECT_EQ(blast->parent(), nullptr); // stays when the bomb leaves the board
}

TEST_F(SpecialPiecesTest, ABombWithoutABlastTemplateSpawnsNothing) {
    auto* object = GameObject::Create("Bomb");
    object->transform()->setPosition(Vector3(3.0f, 4.0f, 0.0f));
    auto* bomb = object->AddComponent<Bomb>();
    const auto before = Object::FindObjectsOfType<Transform>(true).size();

    bomb->SetAnim();

    EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), before);
}

} // namespace
