// The lesson steps against the lesson levels they point into. Every step's
// touchable cells must hold a dot of its level file, and the shipped level's
// fixed start must make the pointed move do what the step teaches: on the
// real board, played through the touch reader, with a small stand-in for the
// lesson that answers the board's questions as the running step would (the
// current step, the special piece kept where its group began, level 1's
// scripted new dots) and moves on or starts over when the board says so.
// A level edited later cannot silently break its lesson.

#include "board/BoardCamera.h"
#include "board/BoardFixture.h"
#include "events/BoardEvents.h"
#include "events/TutorialManagerEvents.h"
#include "foundation/InputManager.h"
#include "pieces/SmartDrop.h"
#include "platform/device/AssetFolder.h"
#include "platform/input/ScriptedInput.h"
#include "scenes/TutorialDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::ItemType;
using Enums::TileKind;
using Enums::TutorialType;
using Platform::GameObject;
using Platform::ScriptedInput;
using Platform::Vector2;
using Platform::Vector2Int;
using Scenes::TutorialDesign;
using Scenes::TutorialStepDesign;
using UserInterface::TutorialManagerEvents;

constexpr Vector2Int kNone{-1, -1};

std::shared_ptr<LevelSO> ShippedLevel(int number) {
    std::vector<std::string> errors;
    for (auto& level : LevelSO::LoadAll(Platform::AssetFolder::Path("levels"), &errors)) {
        if (level->level == number) return level;
    }
    return nullptr;
}

// The level a step teaches on; 0 for the menu lessons.
int LessonLevel(TutorialType type) {
    switch (type) {
    case TutorialType::Beginning:
    case TutorialType::BeginningSec:
    case TutorialType::BeginningThirdy: return 1;
    case TutorialType::RocketTutorial:
    case TutorialType::RocketFinger: return 2;
    case TutorialType::BombTutorial:
    case TutorialType::bombFinger: return 3;
    case TutorialType::BigBombTutorial:
    case TutorialType::BigBombFinger: return 4;
    case TutorialType::SpecialBombTutorial: return 5;
    case TutorialType::JokerHammmer:
    case TutorialType::JokerHammerSec: return 8;
    case TutorialType::JokerShower:
    case TutorialType::JokerShowerSec: return 13;
    case TutorialType::JokerBrash:
    case TutorialType::JokerBrashSec: return 16;
    case TutorialType::JokerShuffle:
    case TutorialType::JokerShuffleSec: return 20;
    case TutorialType::JokerSlide:
    case TutorialType::JokerSlideSec: return 24;
    default: return 0;
    }
}

// Rows may slide in these steps, columns in the others (the board's own
// lock of the other axis).
bool SlidesRow(TutorialType type) {
    return type == TutorialType::Beginning || type == TutorialType::BeginningThirdy ||
           type == TutorialType::RocketTutorial;
}

// The level file's piece at a cell, or none for a hole or a cell off the board.
const Dot* DesignedPiece(const LevelSO& level, Vector2Int cell) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= level.width || cell.y >= level.height) return nullptr;
    const auto& info = level.dots(cell.x, cell.y);
    if (!info || !info->dotObject) return nullptr;
    return info->dotObject->GetComponent<Dot>();
}

bool Draggable(const LevelSO& level, Vector2Int cell) {
    const Dot* piece = DesignedPiece(level, cell);
    const auto& info = level.dots(cell.x, cell.y);
    return piece && piece->tileKind == TileKind::Dot && info->breakableLevel == 0 && info->lockLevel.empty();
}

std::string CellText(Vector2Int c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

class LessonFilesTest : public BoardTest {};

// Every board step's cells are on its level and hold a dot a finger can
// take; a slide's finger end lies on its cell's row or column, a press's on
// its cell; the joker steps' cell holds a dot the joker acts on, and the
// glove's column runs from it up to the slide's end.
TEST_F(LessonFilesTest, EveryStepPointsAtDotsItsLevelHolds) {
    for (const TutorialStepDesign& step : TutorialDesign::Steps()) {
        const int number = LessonLevel(step.type);
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(step.type)) + " on level " + std::to_string(number));
        if (number == 0) {
            EXPECT_EQ(step.selected, kNone);
            continue;
        }
        const auto level = ShippedLevel(number);
        ASSERT_TRUE(level);
        level->AlignDots();
        const Vector2Int finger = TutorialDesign::FingerCell(step);
        if (step.selected == kNone) {
            // A joker lesson's first step: the finger is on the joker bar.
            EXPECT_EQ(step.secSelected, kNone);
            continue;
        }
        for (const Vector2Int cell : {step.selected, step.secSelected}) {
            if (cell == kNone) continue;
            SCOPED_TRACE("cell " + CellText(cell));
            const Dot* piece = DesignedPiece(*level, cell);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->tileKind, TileKind::Dot);
        }
        if (step.press) {
            EXPECT_EQ(finger, step.selected);
            continue;
        }
        EXPECT_TRUE(Draggable(*level, step.selected));
        const bool row = step.type == TutorialType::JokerSlideSec ? finger.y == step.selected.y : SlidesRow(step.type);
        if (row) EXPECT_EQ(finger.y, step.selected.y);
        else EXPECT_EQ(finger.x, step.selected.x);
        EXPECT_NE(finger, step.selected);
        if (step.secSelected != kNone) {
            // Either dot of the run slides it by the pointed distance.
            EXPECT_TRUE(Draggable(*level, step.secSelected));
            if (row) EXPECT_EQ(step.secSelected.y, step.selected.y);
            else EXPECT_EQ(step.secSelected.x, step.selected.x);
        }
        if (step.type == TutorialType::JokerSlideSec) {
            // Every cell from the dot up to the slide's end slides with it.
            for (int y = step.selected.y; y <= finger.y; ++y) EXPECT_TRUE(Draggable(*level, {finger.x, y})) << y;
        }
    }
}

// ---- On the real board ----------------------------------------------------------------------

// The lesson as the board sees it, written from what each step asks: the
// first step at the level's start, the next step (or the end) when the
// board says the move was made, the same step again when it says it was not.
struct LessonStandIn {
    TutorialType step = TutorialType::Null;
    int nexts = 0;
    int restarts = 0;
    int scripted = 0;
    int chosenByBoard = 0;
    int columnSix = 0;
    bool gloveEnded = false;

    bool showing = false;

    // A step shows: only its cells can be touched.
    void Show(TutorialType type, std::optional<Vector2Int> second = std::nullopt) {
        Close();
        step = type;
        showing = true;
        const TutorialStepDesign& d = TutorialDesign::Step(type);
        Board::BoardEvents::OnDotColliderDisableded.raise(d.selected, second.value_or(d.secSelected));
    }
    // The showing step goes (a match pass starts, a joker is used): every
    // dot can be touched again; the step itself stays.
    void Close() {
        if (!showing) return;
        showing = false;
        Board::BoardEvents::OnDotColliderEnableded.raise();
    }

    void Start(int index) {
        static const std::map<int, TutorialType> first = {
            {0, TutorialType::Beginning},    {1, TutorialType::RocketTutorial},  {2, TutorialType::BombTutorial},
            {3, TutorialType::BigBombTutorial}, {4, TutorialType::SpecialBombTutorial}, {7, TutorialType::JokerHammmer},
            {23, TutorialType::JokerSlide}};
        const auto found = first.find(index);
        if (found == first.end()) return;
        Show(found->second);
    }

    void Next() {
        ++nexts;
        switch (step) {
        case TutorialType::Beginning: Show(TutorialType::BeginningSec); break;
        case TutorialType::BeginningSec: Show(TutorialType::BeginningThirdy); break;
        case TutorialType::RocketTutorial: Show(TutorialType::RocketFinger); break;
        case TutorialType::BombTutorial:
            Show(TutorialType::bombFinger, TutorialDesign::Step(TutorialType::BombTutorial).secSelected);
            break;
        case TutorialType::BigBombTutorial:
            Show(TutorialType::BigBombFinger, TutorialDesign::Step(TutorialType::BigBombTutorial).secSelected);
            break;
        case TutorialType::RocketFinger:
        case TutorialType::bombFinger:
        case TutorialType::BigBombFinger:
        case TutorialType::SpecialBombTutorial:
        case TutorialType::JokerHammerSec:
        case TutorialType::JokerShowerSec:
        case TutorialType::JokerBrashSec:
        case TutorialType::JokerShuffleSec:
            Close();
            step = TutorialType::Null;
            break;
        case TutorialType::JokerSlideSec: Board::BoardEvents::OnGloveTutorialSlide.raise(); break;
        default: break;
        }
    }

    void Restart() {
        ++restarts;
        Close();
        const int n = static_cast<int>(step);
        if (n >= 1 && n <= 10) Show(step);
    }

    Platform::Ref<GameObject> NewDot(int column) {
        const char* colour = nullptr;
        if ((step == TutorialType::Beginning || step == TutorialType::BeginningSec) && column == 6) {
            static const char* const sequence[] = {"Blue", "Yellow", "Orange"};
            if (columnSix < 3) colour = sequence[columnSix];
            ++columnSix;
        } else if (step == TutorialType::BeginningSec && column >= 2 && column <= 5) {
            static const char* const columns[] = {"Green", "Yellow", "Blue", "Blue"};
            colour = columns[column - 2];
        }
        if (!colour) {
            ++chosenByBoard;
            return nullptr;
        }
        ++scripted;
        return Platform::ObjectTemplates::Get(colour);
    }

    bool KeepsSpecialInPlace() const {
        return step == TutorialType::RocketTutorial || step == TutorialType::BombTutorial ||
               step == TutorialType::BigBombTutorial;
    }
};

class LessonBoardTest : public BoardTest {
protected:
    LessonBoardTest() {
        driver.setFrameSeconds(0.02);
        input = GameObject::Create("Input")->AddComponent<InputTouch::InputManager>();
        input->range = 0.2f;
        auto* drop = GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
        drop->model().rnd = Platform::Rng(26);
        TutorialManagerEvents::onTutorial.attach(this, [this](int index) { lesson.Start(index); });
        TutorialManagerEvents::OnSetTutorialType.attach(this, [this] { return lesson.step; });
        TutorialManagerEvents::OnSetTutorialBomb.attach(this, [this] { return lesson.KeepsSpecialInPlace(); });
        TutorialManagerEvents::OnTutorialSmartDrop.attach(this, [this](int column) { return lesson.NewDot(column); });
        TutorialManagerEvents::OnNextTutorial.attach(this, [this] { lesson.Next(); });
        TutorialManagerEvents::OnRestartTutorial.attach(this, [this] { lesson.Restart(); });
        TutorialManagerEvents::OnCloseTutorial.attach(this, [this] { lesson.Close(); });
        TutorialManagerEvents::OnGloveEndTutorial.attach(this, [this] { lesson.gloveEnded = true; });
    }
    ~LessonBoardTest() override {
        TutorialManagerEvents::onTutorial.detachAll(this);
        TutorialManagerEvents::OnSetTutorialType.detachAll(this);
        TutorialManagerEvents::OnSetTutorialBomb.detachAll(this);
        TutorialManagerEvents::OnTutorialSmartDrop.detachAll(this);
        TutorialManagerEvents::OnNextTutorial.detachAll(this);
        TutorialManagerEvents::OnRestartTutorial.detachAll(this);
        TutorialManagerEvents::OnCloseTutorial.detachAll(this);
        TutorialManagerEvents::OnGloveEndTutorial.detachAll(this);
    }

    // The shipped level built and past its start: the lesson's first step
    // shows. A board of an earlier play goes first, with its camera.
    void Play(int number) {
        if (board) Platform::Object::Destroy(board->gameObject());
        if (camera) Platform::Object::Destroy(camera->gameObject());
        board = nullptr;
        driver.advance(1);
        lesson = LessonStandIn{};
        auto level = ShippedLevel(number);
        ASSERT_TRUE(level);
        centre = {static_cast<float>(level->width - 1) * 0.5f, static_cast<float>(level->height - 1) * 0.5f};
        camera = MakeBoardCamera(centre);
        board = BuildBoard(level);
        board->layerM = 1 << BoardTemplates::kPieceLayer;
        Board::Board::OnLoadMoveCount.raise(level->moveCount);
        driver.advanceSeconds(1.1);
    }

    Vector2 Screen(Vector2Int cell) const {
        return {540.0f + (static_cast<float>(cell.x) - centre.x) * 100.0f,
                960.0f + (static_cast<float>(cell.y) - centre.y) * 100.0f};
    }
    // A finger on one cell, dragged to another in ten frames, held, lifted;
    // then the turn runs out.
    void Slide(Vector2Int from, Vector2Int to) {
        ScriptedInput::Press(Screen(from));
        driver.advance(1);
        for (int i = 1; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            const Vector2 a = Screen(from), b = Screen(to);
            ScriptedInput::Move({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            driver.advance(1);
        }
        for (int i = 0; i < 4; ++i) {
            ScriptedInput::Move(Screen(to));
            driver.advance(1);
        }
        ScriptedInput::Release(Screen(to));
        driver.advanceSeconds(4.0);
    }
    void Tap(Vector2Int cell) {
        ScriptedInput::Press(Screen(cell));
        driver.advance(2);
        ScriptedInput::Release(Screen(cell));
        driver.advanceSeconds(5.0);
    }
    // The pointed slide of a step: from its cell (or its second) to the
    // cell under its finger end, the same distance along the same line.
    void SlideStep(TutorialType type, bool fromSecond = false) {
        const TutorialStepDesign& d = TutorialDesign::Step(type);
        const Vector2Int end = TutorialDesign::FingerCell(d);
        const Vector2Int from = fromSecond ? d.secSelected : d.selected;
        Slide(from, {from.x + end.x - d.selected.x, from.y + end.y - d.selected.y});
    }

    DotType KindAt(Vector2Int cell) const {
        const Dot* piece = PieceAt(*board, cell.x, cell.y);
        return piece ? piece->dotType : DotType::None;
    }

    std::string Rows() const {
        std::string text;
        for (int y = board->levelHeight() - 1; y >= 0; --y) {
            for (int x = 0; x < board->levelWidth(); ++x) {
                const Dot* piece = PieceAt(*board, x, y);
                const int kind = piece ? static_cast<int>(piece->dotType) : -1;
                text += kind < 0 ? '.' : kind <= 5 ? "BGOPRY"[kind] : '#';
                if (piece && piece->itemType == ItemType::SpecialDot) text.back() = '*';
            }
            text += '\n';
        }
        return text;
    }

    InputTouch::InputManager* input = nullptr;
    Platform::Camera* camera = nullptr;
    Board::Board* board = nullptr;
    Vector2 centre{};
    LessonStandIn lesson;
};

// Level 1: the three pointed slides each match, the first two take exactly
// one fall each (one next step apiece, none started over), and every new dot
// of those two falls is a scripted one, so the third slide always finds the
// board the lesson expects; it matches from either of its two cells.
TEST_F(LessonBoardTest, LevelOneThreeSlidesMatchWithTheScriptedDots) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "third slide from its second cell" : "third slide from its first cell");
        Play(1);
        ASSERT_EQ(lesson.step, TutorialType::Beginning);
        SlideStep(TutorialType::Beginning);
        EXPECT_EQ(lesson.nexts, 1);
        EXPECT_EQ(lesson.restarts, 0);
        EXPECT_EQ(KindAt({6, 4}), DotType::Blue);
        EXPECT_EQ(KindAt({6, 5}), DotType::Yellow);
        EXPECT_EQ(KindAt({6, 6}), DotType::Orange);
        ASSERT_EQ(lesson.step, TutorialType::BeginningSec);

        SlideStep(TutorialType::BeginningSec);
        EXPECT_EQ(lesson.nexts, 2) << Rows();
        EXPECT_EQ(lesson.restarts, 0);
        EXPECT_GT(lesson.scripted, 3);
        EXPECT_EQ(lesson.chosenByBoard, 0);
        ASSERT_EQ(lesson.step, TutorialType::BeginningThirdy);

        SlideStep(TutorialType::BeginningThirdy, second);
        EXPECT_GE(lesson.nexts, 3);
        EXPECT_EQ(lesson.restarts, 0);
        EXPECT_EQ(lesson.step, TutorialType::BeginningThirdy);
    }
}

struct SpecialLesson {
    int level;
    TutorialType slide;
    TutorialType press;
    std::vector<DotType> kinds; // what the press cell may hold after the slide
};

// Levels 2 to 4: the pointed slide (from either cell) leaves the rocket,
// bomb or big bomb on the press step's cell, after exactly one fall; the
// press there sets it off and ends the lesson.
TEST_F(LessonBoardTest, TheSpecialPieceLessonsLeaveTheirPieceUnderThePress) {
    const std::vector<SpecialLesson> lessons = {
        {2, TutorialType::RocketTutorial, TutorialType::RocketFinger, {DotType::HorRocket, DotType::VerRocket}},
        {3, TutorialType::BombTutorial, TutorialType::bombFinger, {DotType::Bomb}},
        {4, TutorialType::BigBombTutorial, TutorialType::BigBombFinger, {DotType::BigBomb}},
    };
    for (const auto& l : lessons) {
        for (const bool second : {false, true}) {
            if (second && TutorialDesign::Step(l.slide).secSelected == kNone) continue;
            SCOPED_TRACE("level " + std::to_string(l.level) + (second ? " from the second cell" : ""));
            lesson = LessonStandIn{};
            Play(l.level);
            ASSERT_EQ(lesson.step, l.slide);
            SlideStep(l.slide, second);
            EXPECT_EQ(lesson.nexts, 1) << Rows();
            EXPECT_EQ(lesson.restarts, 0);
            ASSERT_EQ(lesson.step, l.press);
            const Vector2Int cell = TutorialDesign::Step(l.press).selected;
            EXPECT_NE(std::find(l.kinds.begin(), l.kinds.end(), KindAt(cell)), l.kinds.end())
                << "at " << CellText(cell) << " stands kind " << static_cast<int>(KindAt(cell));

            // A tap leaves its piece in its cell, which asks for the step
            // again half a second later: the lesson is over by then.
            Tap(cell);
            EXPECT_EQ(lesson.step, TutorialType::Null);
            EXPECT_EQ(std::find(l.kinds.begin(), l.kinds.end(), KindAt(cell)), l.kinds.end());
        }
    }
}

// Level 5: the big bomb and the rocket stand side by side; a press on either
// merges them, which ends the lesson.
TEST_F(LessonBoardTest, LevelFivePressMergesTheTwoSpecialPieces) {
    const TutorialStepDesign& d = TutorialDesign::Step(TutorialType::SpecialBombTutorial);
    for (const Vector2Int cell : {d.selected, d.secSelected}) {
        SCOPED_TRACE("press at " + CellText(cell));
        Play(5);
        ASSERT_EQ(lesson.step, TutorialType::SpecialBombTutorial);
        const std::vector<DotType> pair = {KindAt(d.selected), KindAt(d.secSelected)};
        EXPECT_EQ(pair[0], DotType::BigBomb);
        EXPECT_TRUE(pair[1] == DotType::HorRocket || pair[1] == DotType::VerRocket);
        Tap(cell);
        EXPECT_EQ(lesson.step, TutorialType::Null);
        EXPECT_NE(KindAt(d.selected), DotType::BigBomb);
    }
}

// Levels 1 and 2: every other distance of the pointed dot along its line
// matches nothing, so the board slides it back and the step starts over
// (never a next step the player did not earn).
TEST_F(LessonBoardTest, EveryOtherDistanceOfThePointedDotStartsOver) {
    for (const TutorialType type : {TutorialType::Beginning, TutorialType::RocketTutorial}) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(type)));
        Play(LessonLevel(type));
        const TutorialStepDesign& d = TutorialDesign::Step(type);
        const int w = board->levelWidth();
        const int pointed = ((TutorialDesign::FingerCell(d).x - d.selected.x) % w + w) % w;
        int wrong = 0;
        for (int k = 1; k < w; ++k) {
            if (k == pointed) continue;
            SCOPED_TRACE("moved by " + std::to_string(k));
            const int by = d.selected.x + k < w ? k : k - w;
            Slide(d.selected, {d.selected.x + by, d.selected.y});
            ++wrong;
            EXPECT_EQ(lesson.nexts, 0);
            EXPECT_EQ(lesson.restarts, wrong);
            EXPECT_EQ(lesson.step, type);
        }
    }
}

struct ShortColumnLesson {
    int level;
    TutorialType slide;
    TutorialType press;
    std::vector<int> otherDistances;
};

// Levels 3 and 4: a slide of the pointed dot by another distance in its
// short column never strands the lesson: either the press step comes with a
// special piece on one of its touchable cells, or the board's falls have
// already run the lesson to its end.
TEST_F(LessonBoardTest, TheShortColumnsOtherSlidesNeverStrandThePress) {
    const std::vector<ShortColumnLesson> lessons = {
        {3, TutorialType::BombTutorial, TutorialType::bombFinger, {1, -2}},
        {4, TutorialType::BigBombTutorial, TutorialType::BigBombFinger, {1, 3, -1}},
    };
    for (const auto& l : lessons) {
        const TutorialStepDesign& d = TutorialDesign::Step(l.slide);
        const Vector2Int press = TutorialDesign::Step(l.press).selected;
        for (const int by : l.otherDistances) {
            SCOPED_TRACE("level " + std::to_string(l.level) + " moved by " + std::to_string(by));
            Play(l.level);
            Slide(d.selected, {d.selected.x, d.selected.y + by});
            EXPECT_GE(lesson.nexts, 1);
            EXPECT_EQ(lesson.restarts, 0);
            if (lesson.step == TutorialType::Null) continue;
            ASSERT_EQ(lesson.step, l.press);
            bool reachable = false;
            for (const Vector2Int cell : {press, d.secSelected}) {
                const Dot* piece = PieceAt(*board, cell.x, cell.y);
                reachable = reachable || (piece && piece->itemType == ItemType::SpecialDot);
            }
            EXPECT_TRUE(reachable) << Rows();
        }
    }
}

struct JokerLesson {
    int level;
    Enums::JokerType joker;
    TutorialType use;
};

// The joker lessons: with the joker chosen, the lesson's cell takes it (the
// hammer, the shower and the brush act on its dot; the shuffle acts as it
// is chosen) and the board's next step ends the lesson; the glove slides the
// cell's dot up to the slide's end, which ends its lesson.
TEST_F(LessonBoardTest, EachJokerLessonEndsOnItsLevel) {
    const std::vector<JokerLesson> lessons = {
        {8, Enums::JokerType::Hammer, TutorialType::JokerHammerSec},
        {13, Enums::JokerType::Vertical, TutorialType::JokerShowerSec},
        {16, Enums::JokerType::Horizontal, TutorialType::JokerBrashSec},
        {20, Enums::JokerType::Shuffle, TutorialType::JokerShuffleSec},
        {24, Enums::JokerType::Slide, TutorialType::JokerSlideSec},
    };
    for (const auto& l : lessons) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        Play(l.level);
        const TutorialStepDesign& d = TutorialDesign::Step(l.use);
        const GameObject* before = board->matchArray(d.selected.x, d.selected.y).get();
        ASSERT_NE(before, nullptr);
        lesson.Show(l.use);
        Board::BoardEvents::onCheckJoker.raise(l.joker);
        if (l.joker == Enums::JokerType::Shuffle) {
            driver.advanceSeconds(8.0);
        } else if (l.joker == Enums::JokerType::Slide) {
            SlideStep(l.use);
            EXPECT_TRUE(lesson.gloveEnded);
            EXPECT_EQ(board->matchArray(4, 8).get(), before) << "the glove's dot stands at the slide's end";
            continue;
        } else {
            Tap(d.selected);
            EXPECT_NE(board->matchArray(d.selected.x, d.selected.y).get(), before) << "the joker took the dot";
        }
        EXPECT_GE(lesson.nexts, 1);
        EXPECT_EQ(lesson.step, TutorialType::Null);
    }
}

// The board tells the lesson which move was made: the pointed slide moves it
// on and never starts it over; a slide of the pointed dot by another
// distance matches nothing, slides back and starts the step over; a drag
// on a dot the step does not point at moves nothing.
TEST_F(LessonBoardTest, ThePointedSlideMovesOnAWrongOneStartsOver) {
    for (const TutorialType type : {TutorialType::Beginning, TutorialType::RocketTutorial}) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(type)));
        Play(LessonLevel(type));
        ASSERT_EQ(lesson.step, type);
        const TutorialStepDesign& d = TutorialDesign::Step(type);
        const Vector2Int end = TutorialDesign::FingerCell(d);

        // Another row's (or column's) dot is out of reach.
        const Vector2Int other{(d.selected.x + 3) % board->levelWidth(), (d.selected.y + 3) % board->levelHeight()};
        const DotType before = KindAt(other);
        Slide(other, {other.x + 1, other.y});
        EXPECT_EQ(KindAt(other), before);
        EXPECT_EQ(lesson.nexts, 0);

        // One cell past the pointed end (the other way for a one-cell slide).
        const int along = end.x - d.selected.x;
        const Vector2Int wrong{d.selected.x + (along < -1 ? along + 1 : along == -1 ? 1 : along - 1), d.selected.y};
        Slide(d.selected, wrong);
        EXPECT_EQ(lesson.nexts, 0);
        EXPECT_EQ(lesson.restarts, 1);
        EXPECT_EQ(lesson.step, type);

        SlideStep(type);
        EXPECT_EQ(lesson.nexts, 1);
        EXPECT_EQ(lesson.restarts, 1);
        EXPECT_NE(lesson.step, type);
    }
}

} // namespace
} // namespace Ostrel::Testing
