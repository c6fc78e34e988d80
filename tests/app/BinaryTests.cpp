// The game binary run as a player or CI would run it.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
