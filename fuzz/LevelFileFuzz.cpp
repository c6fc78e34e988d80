// Level files: the loader's reading of the text, the designer tool's checks
// over a loaded level, and `ostrel-levels validate` over a folder holding the
// file. A level that loads is written back as the tool writes it and must
// read back to the same text.

#include "FuzzSupport.h"
#include "LevelChecks.h"
#include "LevelTool.h"

#include "board/BoardTemplates.h"
#include "board/LevelSO.h"
#include "platform/core/Engine.h"

#include <memory>
#include <sstream>
#include <string>

using namespace Ostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Platform::Engine engine({.seed = 1});
    BoardTemplates::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    std::string error;
    const std::shared_ptr<LevelSO> level = LevelSO::Parse(text, "level001.json", &error);
    if (level) {
        (void)LevelChecks::Check(*level);
        const std::string written = level->ToJson();
        const std::shared_ptr<LevelSO> again = LevelSO::Parse(written, "written.json", &error);
        Fuzz::Expect(again != nullptr, "a loaded level written back does not load: " + error, text);
        Fuzz::Expect(again->ToJson() == written, "a loaded level written back reads as another level", text);
    } else {
        Fuzz::Expect(!error.empty(), "a refused level file names no fault", text);
    }

    // The tool over a folder of this one file (the loader reads it from disk).
    Fuzz::OnlyScratchFile("level001.json", text);
    std::ostringstream out, err;
    const int status = LevelTool::Validate(Fuzz::Scratch(), out, err);
    Fuzz::Expect(status == 0 || status == 1, "validate answered a status it does not document", text);
    if (!level) Fuzz::Expect(status == 1, "validate passed a file the loader refuses", text);
    return 0;
}
