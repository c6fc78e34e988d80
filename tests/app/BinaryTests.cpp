// The game binary run as a player or CI would run it.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string output;
};

// Runs the binary through the shell with `prefix` (environment changes) and
// arguments; stdout and stderr together.
Outcome RunGame(const std::string& arguments, const std::string& prefix = "") {
    fs::path log = fs::temp_directory_path() / ("ostrel-app-" + std::to_string(::getpid()) + ".log");
    std::string command = prefix + " '" + std::string(OSTREL_BINARY) + "' " + arguments + " >'" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(log);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class BinaryTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("ostrel-app-test-" + std::to_string(::getpid()));
    BinaryTest() { fs::create_directories(folder); }
    ~BinaryTest() override { fs::remove_all(folder); }
    std::string Data() const { return "--data-dir '" + (folder / "data").string() + "'"; }
};
} // namespace

TEST_F(BinaryTest, runs_headless_for_a_few_frames_and_exits_cleanly) {
    Outcome run = RunGame("--headless --frames 5 --seed 3 " + Data());
    EXPECT_EQ(run.code, 0) << run.output;
}

TEST_F(BinaryTest, writes_a_screenshot_at_the_reference_size) {
    for (const char* when : {"", "--screenshot-frame 2"}) {
        fs::path shot = folder / "shot.png";
        fs::remove(shot);
        Outcome run = RunGame("--headless --frames 5 " + Data() + " --screenshot '" + shot.string() + "' " + when);
        ASSERT_EQ(run.code, 0) << run.output;
        ASSERT_TRUE(fs::exists(shot)) << when;
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, 1080);
        EXPECT_EQ(image->h, 1920);
        SDL_FreeSurface(image);
    }
}

TEST_F(BinaryTest, a_screenshot_that_cannot_be_written_fails_the_run) {
    Outcome run = RunGame("--headless --frames 2 " + Data() + " --screenshot /no/such/folder/shot.png");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("could not write the screenshot"), std::string::npos) << run.output;
}

TEST_F(BinaryTest, bad_options_and_bad_input_scripts_exit_with_code_2) {
    Outcome bogus = RunGame("--bogus");
    EXPECT_EQ(bogus.code, 2);
    EXPECT_NE(bogus.output.find("unknown option '--bogus'"), std::string::npos) << bogus.output;
    EXPECT_NE(bogus.output.find("usage:"), std::string::npos);

    EXPECT_EQ(RunGame("--headless --frames 1 --input '" + (folder / "missing.txt").string() + "'").code, 2);
    fs::path script = folder / "broken.txt";
    std::ofstream(script) << "0.5 down 10 10\nnonsense\n";
    Outcome broken = RunGame("--headless --frames 1 " + Data() + " --input '" + script.string() + "'");
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.output.find("broken.txt"), std::string::npos) << broken.output;
}

// Fault pinned: a level without its file ran an empty game and exited 0.
TEST_F(BinaryTest, a_level_without_its_file_is_refused_with_a_message) {
    Outcome run = RunGame("--headless --frames 5 " + Data() + " --level 999");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("there is no level 999"), std::string::npos) << run.output;
}

TEST_F(BinaryTest, help_lists_the_options_and_succeeds) {
    Outcome run = RunGame("--help");
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find("--screenshot-frame"), std::string::npos);
}

TEST_F(BinaryTest, without_a_display_and_without_headless_it_says_so_and_fails) {
    Outcome run = RunGame("--frames 1 " + Data(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
}

TEST_F(BinaryTest, a_scripted_input_file_runs_headless) {
    fs::path script = folder / "taps.txt";
    std::ofstream(script) << "# a tap in the middle\n0.1 down 540 960\n0.2 up 540 960\n";
    Outcome run = RunGame("--headless --seconds 0.5 " + Data() + " --input '" + script.string() + "'");
    EXPECT_EQ(run.code, 0) << run.output;
}

// The committed script tools/play/special-piece-tap.input on a fresh start of
// level 5 with seed 12345: the level starts with a big bomb at (3, 4) beside
// a rocket, and the script's tap on the big bomb sets the pair off together;
// the turn ends with one move spent, the big bomb gone and every cell of the
// board filled, and frame 860 shows the blast where the bomb was.
TEST_F(BinaryTest, the_special_piece_tap_script_sets_off_the_big_bomb_beside_its_rocket) {
    const std::string script = std::string(OSTREL_SOURCE_DIR) + "/tools/play/special-piece-tap.input";
    const fs::path before = folder / "before.json", after = folder / "after.json";
    const fs::path restingShot = folder / "resting.png", blastShot = folder / "blast.png";
    const std::string play = "--headless --seed 12345 --level 5 --input '" + script + "' ";
    Outcome made = RunGame(play + "--seconds 10.9 " + Data() + " --dump-state '" + before.string() +
                           "' --screenshot '" + restingShot.string() + "'");
    ASSERT_EQ(made.code, 0) << made.output;
    fs::remove_all(folder / "data"); // the second run starts fresh too
    Outcome tapped = RunGame(play + "--seconds 26 " + Data() + " --dump-state '" + after.string() +
                             "' --screenshot-frame 860 --screenshot '" + blastShot.string() + "'");
    ASSERT_EQ(tapped.code, 0) << tapped.output;

    auto read = [](const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
    auto kindAt = [](const nlohmann::json& state, int x, int y) {
        for (const auto& cell : state["cells"])
            if (cell["x"] == x && cell["y"] == y) return cell["dotType"];
        return nlohmann::json();
    };
    const nlohmann::json ready = read(before), done = read(after);
    ASSERT_EQ(ready["gameType"], "Wait") << "the board is open before the tap";
    ASSERT_EQ(kindAt(ready, 3, 4), "BigBomb");
    ASSERT_EQ(kindAt(ready, 2, 4), "HorRocket");
    EXPECT_EQ(done["gameType"], "Wait") << "the tap's turn has ended";
    EXPECT_EQ(done["moves"].get<int>(), ready["moves"].get<int>() - 1) << "the tap spends one move";
    EXPECT_NE(kindAt(done, 3, 4), "BigBomb") << "the big bomb is gone";
    for (const auto& cell : done["cells"])
        if (cell["tileKind"] != "blank") EXPECT_FALSE(cell["dotType"].is_null()) << cell.dump();

    // Around (3, 4) (pixel 441, 951) the blast's frame differs from the
    // board at rest before the tap.
    SDL_Surface* resting = IMG_Load(restingShot.string().c_str());
    SDL_Surface* blast = IMG_Load(blastShot.string().c_str());
    ASSERT_TRUE(resting && blast) << IMG_GetError();
    SDL_Surface* a = SDL_ConvertSurfaceFormat(resting, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(blast, SDL_PIXELFORMAT_ARGB8888, 0);
    int sampled = 0, changed = 0;
    for (int y = 800; y < 1100; y += 4)
        for (int x = 291; x < 591; x += 4) {
            const auto pixel = [x, y](SDL_Surface* s) {
                return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
            };
            ++sampled;
            if (pixel(a) != pixel(b)) ++changed;
        }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(resting);
    SDL_FreeSurface(blast);
    EXPECT_GT(changed, sampled / 4) << changed << " of " << sampled << " pixels changed around the big bomb";
}

// The committed script tools/play/first-lesson.input on a new player's fresh
// start with seed 5: the three drags follow level 1's fingers, and the dump
// tells from outside where the lesson stands.
TEST_F(BinaryTest, the_first_lesson_script_follows_level_ones_fingers) {
    const std::string script = std::string(OSTREL_SOURCE_DIR) + "/tools/play/first-lesson.input";
    const auto run = [&](const char* seconds, const fs::path& dump) {
        fs::remove_all(folder / "data");
        Outcome outcome = RunGame("--headless --seed 5 --input '" + script + "' --seconds " + seconds + " " + Data() +
                                  " --dump-state '" + dump.string() + "'");
        EXPECT_EQ(outcome.code, 0) << outcome.output;
        return nlohmann::json::parse(std::ifstream(dump));
    };
    const nlohmann::json second = run("10.5", folder / "second.json");
    EXPECT_EQ(second["scene"], "GameScene");
    EXPECT_EQ(second["tutorial"]["step"], "BeginningSec") << "the first slide was followed";
    EXPECT_EQ(second["tutorial"]["touchable"], nlohmann::json::parse("[[2, 5]]"));
    EXPECT_EQ(second["moves"], 29);
    const nlohmann::json third = run("17.5", folder / "third.json");
    EXPECT_EQ(third["tutorial"]["step"], "BeginningThirdy") << "the last step lasts until the win";
    EXPECT_TRUE(third["tutorial"]["touchable"].empty()) << "its slide made, every dot can be touched";
    EXPECT_EQ(third["moves"], 27);
}

// The committed script tools/play/hammer-tap.input on a fresh start of level
// 9 with seed 12345: the hammer is taken from the joker bar and brought down
// on a dot; the turn ends with the cell refilled, no move spent and the
// hammer's stock one lower.
TEST_F(BinaryTest, the_hammer_script_clears_a_cell_without_spending_a_move) {
    const std::string script = std::string(OSTREL_SOURCE_DIR) + "/tools/play/hammer-tap.input";
    const fs::path before = folder / "before.json", after = folder / "after.json";
    const std::string play = "--headless --seed 12345 --level 9 --input '" + script + "' ";
    Outcome ready = RunGame(play + "--seconds 6.4 " + Data() + " --dump-state '" + before.string() + "'");
    ASSERT_EQ(ready.code, 0) << ready.output;
    fs::remove_all(folder / "data");
    Outcome used = RunGame(play + "--seconds 14 " + Data() + " --dump-state '" + after.string() + "'");
    ASSERT_EQ(used.code, 0) << used.output;

    auto read = [](const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
    const nlohmann::json start = read(before), end = read(after);
    ASSERT_EQ(start["gameType"], "Wait");
    EXPECT_EQ(end["gameType"], "Wait");
    EXPECT_EQ(end["moves"], start["moves"]);
    EXPECT_EQ(start["jokers"]["uhc"], 3);
    EXPECT_EQ(end["jokers"]["uhc"], 2);
    const std::set<std::string> colours = {"Blue", "Red", "Green", "Orange", "Purple", "Yellow"};
    for (const auto& cell : end["cells"]) {
        if (cell["x"] == 4 && cell["y"] == 4) {
            EXPECT_TRUE(colours.count(cell["dotType"].get<std::string>())) << cell.dump();
        }
    }
}

// Each level that brings in new piece kinds, run headless for two seconds:
// it starts, draws its picture and its board holds the level's new kinds.
TEST_F(BinaryTest, each_level_with_new_pieces_starts_with_them_on_its_board) {
    const struct {
        int level;
        std::vector<std::string> kinds; // piece kinds as the dump names them
    } levels[] = {
        {13, {"Toy", "Basket"}}, {14, {"Letter", "LetterBasket"}}, {15, {"Egg"}},     {16, {"Generator"}},
        {17, {"Block"}},         {18, {"Wall"}},                   {19, {"MultiDot"}}, {20, {"Monster"}},
    };
    for (const auto& row : levels) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const fs::path dump = folder / "state.json", shot = folder / "shot.png";
        fs::remove_all(folder / "data");
        fs::remove(dump);
        fs::remove(shot);
        Outcome run = RunGame("--headless --seed 12345 --level " + std::to_string(row.level) + " --seconds 2 " +
                              Data() + " --dump-state '" + dump.string() + "' --screenshot '" + shot.string() + "'");
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_TRUE(fs::exists(shot));
        const nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
        EXPECT_EQ(state["scene"], "GameScene");
        EXPECT_EQ(state["level"], row.level);
        std::set<std::string> named;
        for (const auto& cell : state["cells"])
            if (cell["dotType"].is_string()) named.insert(cell["dotType"].get<std::string>());
        for (const std::string& kind : row.kinds) EXPECT_TRUE(named.count(kind)) << kind << " is on the board";
    }
}

// Level 9 for a new player: the dump carries the five joker stocks (three
// each, the defaults written a second after the record is read), and a tap
// on the hammer's button darkens the screen around the board but not the
// board itself.
TEST_F(BinaryTest, on_level_9_the_dump_has_the_joker_stocks_and_the_hammer_darkens_all_but_the_board) {
    const fs::path state = folder / "state.json", plain = folder / "plain.png", armed = folder / "armed.png";
    const fs::path tap = folder / "hammer.txt";
    // The hammer's button: 340 across, 140 up from the bottom edge.
    std::ofstream(tap) << "3.0 down 340 1780\n3.05 up 340 1780\n";
    const std::string level = "--headless --seed 3 --level 9 --seconds 3.5 ";
    Outcome first = RunGame(level + Data() + " --dump-state '" + state.string() + "' --screenshot '" +
                            plain.string() + "'");
    ASSERT_EQ(first.code, 0) << first.output;
    fs::remove_all(folder / "data");
    Outcome second = RunGame(level + Data() + " --input '" + tap.string() + "' --screenshot '" + armed.string() + "'");
    ASSERT_EQ(second.code, 0) << second.output;

    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(state));
    ASSERT_TRUE(dump.contains("jokers")) << dump.dump();
    EXPECT_EQ(dump["jokers"], (nlohmann::json{{"uhc", 3}, {"uvrc", 3}, {"uhrc", 3}, {"ushufflec", 3}, {"usc", 3}}));

    SDL_Surface* loadedA = IMG_Load(plain.string().c_str());
    SDL_Surface* loadedB = IMG_Load(armed.string().c_str());
    ASSERT_TRUE(loadedA && loadedB) << IMG_GetError();
    SDL_Surface* a = SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto brightness = [](SDL_Surface* s, int x, int y) {
        const std::uint32_t p = static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
        return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
    };
    // Beside the board (left of its 9 columns) and on the top bar: dark.
    for (auto [x, y] : {std::pair{80, 900}, std::pair{540, 150}}) {
        EXPECT_LT(brightness(b, x, y) * 3, brightness(a, x, y)) << "at " << x << ", " << y;
    }
    // On the board's middle cells: as bright as before.
    for (auto [x, y] : {std::pair{540, 960}, std::pair{470, 1100}}) {
        EXPECT_NEAR(brightness(b, x, y), brightness(a, x, y), 30) << "at " << x << ", " << y;
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(loadedA);
    SDL_FreeSurface(loadedB);
}
