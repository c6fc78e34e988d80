// Level files: reading, checking and writing the JSON form of a LevelSO.

#include "board/LevelSO.h"

#include "board/BoardTemplates.h"
#include "pieces/Dot.h"
#include "pieces/Monster.h"
#include "pieces/MultiDot.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/PathText.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

using nlohmann::json;
using Ostrel::Enums::DotType;
using Ostrel::Enums::LevelDifficulty;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::BoundedFile;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::JsonFile;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::PathText;

namespace {

constexpr int kMaxHeight = 20; // the camera frames no taller board
// Stands for "no colour" in colorDots: a slot with this name skips the colour check, and a level
// whose slots all hold it is refused.
constexpr const char* kEmptyDot = "EmptyDot";

// A fault in the file: the field path and what is wrong with it.
struct FileFault : std::runtime_error {
    // The two parts join into one line, which Parse puts behind the source name, for example
    // "dot3[2].bubbleLevel: 5 is above 3".
    FileFault(const std::string& field, const std::string& problem) : std::runtime_error(field + ": " + problem) {}
};

// Used in both directions: readLevel looks a name up by key, ToJson searches for the value. The
// keys are part of the file format, so renaming one makes existing files fail, and each value may
// stand here only once for ToJson to find a single name.
const std::map<std::string, LevelDifficulty>& difficultyNames() {
    static const std::map<std::string, LevelDifficulty> names{{"Normal", LevelDifficulty::Normal},
                                                              {"Hard", LevelDifficulty::Hard},
                                                              {"VeryHard", LevelDifficulty::VeryHard},
                                                              {"SuperHard", LevelDifficulty::SuperHard},
                                                              {"EndLevel", LevelDifficulty::EndLevel}};
    return names;
}

// The number is held as a long long until both limits are checked, so 3000000000 is reported as
// above 2147483647 instead of being cut to an int. A number written as 2.0 is a float to the JSON
// library and is refused.
int readInt(const json& value, const std::string& field, int min = std::numeric_limits<int>::min(),
            int max = std::numeric_limits<int>::max()) {
    if (!value.is_number_integer()) throw FileFault(field, "expected a whole number");
    const auto n = value.get<long long>();
    if (n < min) throw FileFault(field, std::to_string(n) + " is below " + std::to_string(min));
    if (n > max) throw FileFault(field, std::to_string(n) + " is above " + std::to_string(max));
    return static_cast<int>(n);
}

float readFloat(const json& value, const std::string& field) {
    if (!value.is_number()) throw FileFault(field, "expected a number");
    const double number = value.get<double>();
    // Checked before the cast, as a double such as 1e39 has no finite float to become. The message
    // uses dump() to show the number as JSON.
    if (std::abs(number) > std::numeric_limits<float>::max()) throw FileFault(field, value.dump() + " is out of range");
    return static_cast<float>(number);
}

// A camera size: the half-width the camera shows, so it must be above 0.
float readCameraSize(const json& value, const std::string& field) {
    const float size = readFloat(value, field);
    // The test runs on the narrowed float, so a tiny value such as 1e-60, which becomes 0 there,
    // is refused as well.
    if (!(size > 0.0f)) throw FileFault(field, value.dump() + " is not above 0");
    return size;
}

bool readBool(const json& value, const std::string& field) {
    if (!value.is_boolean()) throw FileFault(field, "expected true or false");
    return value.get<bool>();
}

std::string readText(const json& value, const std::string& field) {
    // A null reads as an empty text. ToJson writes null for a missing template, so this is what
    // lets a hole be read back.
    if (value.is_null()) return {};
    if (!value.is_string()) throw FileFault(field, "expected a text");
    return value.get<std::string>();
}

// A registered template by name; an unknown name is a fault of the field.
GameObject* readTemplate(const json& value, const std::string& field) {
    const std::string name = readText(value, field);
    // No name is not a fault here, the caller decides: readCell takes the null as a hole, while
    // colorDots refuses it.
    if (name.empty()) return nullptr;
    // Asked before Get so that a misspelt name and a template that fails to build give different
    // messages.
    if (!ObjectTemplates::Has(name)) throw FileFault(field, "unknown template \"" + name + "\"");
    GameObject* found = ObjectTemplates::Get(name);
    if (!found) throw FileFault(field, "template \"" + name + "\" could not be built");
    return found;
}

// Calls read(value, path) for each member of `object`; a member without a
// reader is a fault (a misspelt field would otherwise be silently dropped).
void readMembers(const json& object, const std::string& prefix,
                 const std::map<std::string, std::function<void(const json&, const std::string&)>>& readers) {
    // The library's objects iterate in key order, not in file order, so "dot0" is read before
    // "height" and "width". A reader must therefore not depend on another field; checks across
    // fields wait until this call has returned.
    for (const auto& [key, value] : object.items()) {
        // Builds the path shown in faults: the prefix "dot3[2]" and the key "letter" give
        // "dot3[2].letter", while the top level has an empty prefix and shows the bare key.
        const std::string field = prefix.empty() ? key : prefix + "." + key;
        auto it = readers.find(key);
        if (it == readers.end()) throw FileFault(field, "unknown field");
        it->second(value, field);
    }
}

// One UTF-8 encoded character (a Turkish letter is two bytes, one character).
bool isOneCharacter(const std::string& text) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The high bits of the first byte tell the length. "Ş" is the bytes C5 9E: C5 shifted right by
    // 5 is 6, so two bytes are expected. A byte that cannot start a character gives 0 and is
    // refused below.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        // Each following byte must begin with the bits 10, as 9E does, or the text is not valid
        // UTF-8.
        if ((static_cast<unsigned char>(text[i]) >> 6) != 0x2) return false;
    }
    return true;
}

// Reads one entry of a column into a fresh DotInfo, so fields that are left out keep their
// defaults. Each reader checks its own value; the rules that tie a field to the cell's template
// follow after readMembers, once all fields are in.
DotInfo readCell(const json& value, const std::string& field) {
    if (!value.is_object()) throw FileFault(field, "expected a cell object");
    DotInfo cell;
    readMembers(value, field,
                {{"dotObject", [&](const json& v, const std::string& f) { cell.dotObject = readTemplate(v, f); }},
                 {"isRandom", [&](const json& v, const std::string& f) { cell.isRandom = readBool(v, f); }},
                 {"dotPos",
                  [&](const json& v, const std::string& f) {
                      if (!v.is_array() || v.size() != 2) throw FileFault(f, "expected [x, y]");
                      cell.dotPos = {readInt(v[0], f + "[0]"), readInt(v[1], f + "[1]")};
                  }},
                 {"grassLevel", [&](const json& v, const std::string& f) { cell.grassLevel = readInt(v, f, 0); }},
                 {"bubbleLevel",
                  [&](const json& v, const std::string& f) {
                      cell.bubbleLevel = readInt(v, f, 0, BoardTemplates::kMaxBubbles);
                  }},
                 {"breakableInfo", [&](const json& v, const std::string& f) { cell.breakableInfo = readText(v, f); }},
                 {"breakableLevel",
                  [&](const json& v, const std::string& f) { cell.breakableLevel = readInt(v, f, 0); }},
                 {"isLockBreakable",
                  [&](const json& v, const std::string& f) { cell.isLockBreakable = readBool(v, f); }},
                 {"isLetter", [&](const json& v, const std::string& f) { cell.isLetter = readBool(v, f); }},
                 {"letter", [&](const json& v, const std::string& f) { cell.letter = readText(v, f); }},
                 {"grassColor",
                  [&](const json& v, const std::string& f) {
                      if (!v.is_array() || v.size() != 4) throw FileFault(f, "expected [r, g, b, a]");
                      cell.grassColor = {readFloat(v[0], f + "[0]"), readFloat(v[1], f + "[1]"),
                                         readFloat(v[2], f + "[2]"), readFloat(v[3], f + "[3]")};
                  }},
                 {"lockLevel", [&](const json& v, const std::string& f) { cell.lockLevel = readText(v, f); }}});
    // isRandom only replaces the colour of an existing cell. Without a dotObject the cell is a
    // hole, and there would be nothing to draw a colour for.
    if (cell.isRandom && !cell.dotObject) throw FileFault(field + ".isRandom", "a random cell needs a dotObject");
    // Effects and ghost copies are templates too, but the board needs a piece.
    if (cell.dotObject && !cell.dotObject->GetComponent<Dot>()) {
        throw FileFault(field + ".dotObject", "template \"" + cell.dotObject->name() + "\" is not a piece");
    }
    // A letter or letter basket shows one character: a label of none or of
    // several could never be matched by the player.
    if (const Dot* piece = cell.dotObject ? cell.dotObject->GetComponent<Dot>() : nullptr;
        piece && (piece->tileKind == TileKind::Letter || piece->tileKind == TileKind::LetterBasket) &&
        !isOneCharacter(cell.letter)) {
        throw FileFault(field + ".letter", "a " + cell.dotObject->name() + " needs exactly one character");
    }
    return cell;
}

// The index in the list is the cell's y on the board, and the path has the same form as cellField
// gives, so faults from both point at a cell in the same way. An empty list passes here; the
// length is compared with the height in readLevel.
std::vector<DotInfo> readColumn(const json& value, const std::string& field) {
    if (!value.is_array()) throw FileFault(field, "expected a list of cells");
    std::vector<DotInfo> cells;
    for (std::size_t j = 0; j < value.size(); ++j) cells.push_back(readCell(value[j], field + "[" + std::to_string(j) + "]"));
    return cells;
}

// ---- Multi-cell pieces ------------------------------------------------------------
// A square piece is named cell by cell: its anchor at the top-left cell and
// a covered cell of the same piece (family, type, size and layers) on every
// other cell of its square. Anything else would leave cells without their
// piece or a piece without cells.

struct SquareCell {
    // The family keeps the types of different pieces apart: a tub and a monster may both have type
    // 1 and still do not match.
    Ostrel::Enums::TileKind family;
    // The enum value of a MultiDot's types or a Monster's monsterType, and 0 for any other
    // multi-cell piece.
    int type;
    int side;
    int layers;
    bool anchor;
    // The anchor flag is left out on purpose, because the anchor and its covered cells are meant
    // to differ in it.
    bool samePiece(const SquareCell& o) const {
        return family == o.family && type == o.type && side == o.side && layers == o.layers;
    }
};

// Gives nothing for a hole and for a piece of a single cell, so the callers can skip both with one
// test. The values come from the template itself, as no piece has been made yet.
std::optional<SquareCell> squareCellOf(const DotInfo& cell) {
    const auto* piece = cell.dotObject ? dynamic_cast<const MultiCellDot*>(cell.dotObject->GetComponent<Dot>()) : nullptr;
    if (!piece) return std::nullopt;
    int type = 0;
    if (const auto* tub = dynamic_cast<const MultiDot*>(piece)) type = static_cast<int>(tub->types);
    if (const auto* monster = dynamic_cast<const Monster*>(piece)) type = static_cast<int>(monster->monsterType);
    return SquareCell{piece->tileKind, type, piece->Side(), piece->breakableCount, piece->isFirstPiece};
}

std::string cellField(int x, int y) { return "dot" + std::to_string(x) + "[" + std::to_string(y) + "]"; }

// Works in two passes. The first goes from each anchor over its square, claims the cells and
// checks what they hold; the second finds covered cells that no anchor has claimed. Both are
// needed, since the first pass never reaches a covered cell that stands alone.
void checkMultiCells(const LevelSO& level) {
    const int w = level.width, h = level.height;
    // Indexes without a bounds check, so readLevel must first have made sure that each column
    // within the width holds at least height cells.
    const auto at = [&](int x, int y) -> const DotInfo& { return level.column(x)[static_cast<std::size_t>(y)]; };
    // One entry per cell, column after column: with a height of 8, cell (2, 3) is entry 2 * 8 + 3
    // = 19. An empty text means unclaimed; otherwise it describes the claiming piece for the fault
    // message.
    std::vector<std::string> owner(static_cast<std::size_t>(w * h));
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const DotInfo& cell = at(x, y);
            const std::optional<SquareCell> square = squareCellOf(cell);
            if (!square) continue;
            const std::string field = cellField(x, y);
            // These three rules stand before the anchor test, so they hold for covered cells as
            // well as for anchors.
            if (cell.isRandom) throw FileFault(field + ".isRandom", "a cell of a multi-cell piece cannot be random");
            if (!cell.lockLevel.empty()) throw FileFault(field + ".lockLevel", "a multi-cell piece takes no lock");
            if (cell.isLockBreakable) {
                throw FileFault(field + ".isLockBreakable", "a multi-cell piece takes its layers from its template");
            }
            if (!square->anchor) continue;
            const std::string size = std::to_string(square->side) + " x " + std::to_string(square->side);
            const std::string piece = "the " + size + " piece \"" + cell.dotObject->name() + "\" anchored at " + field;
            // The square runs right and down from its anchor, with y growing upwards. On a board 5
            // wide, a side of 2 fits at x = 3 (3 + 2 = 5) but not at x = 4; at y = 0 it would need
            // row -1. This must come before the loop, which indexes owner and the columns with
            // these cells.
            if (x + square->side > w || y - square->side + 1 < 0) {
                throw FileFault(field + ".dotObject", "the " + size + " piece anchored here reaches past the board");
            }
            for (const Ostrel::Platform::Vector2Int offset : MultiCellDot::Offsets(square->side)) {
                const int cx = x + offset.x, cy = y + offset.y;
                std::string& claimed = owner[static_cast<std::size_t>(cx * h + cy)];
                // Two squares of the same piece can each look right alone and still share a cell:
                // with side 2, anchors at (0, 3) and (1, 4) both cover (1, 3). The second one to
                // arrive is refused.
                if (!claimed.empty()) {
                    throw FileFault(cellField(cx, cy) + ".dotObject", "covered by " + claimed + " and by " + piece);
                }
                claimed = piece;
                // The anchor's own cell is claimed like the others, but it is not a covered cell,
                // so the check below must not see it.
                if (offset.x == 0 && offset.y == 0) continue;
                const DotInfo& covered = at(cx, cy);
                const std::optional<SquareCell> other = squareCellOf(covered);
                // Refuses a hole or single-cell piece, a second anchor inside the square, and a
                // covered cell of another piece, in that order.
                if (!other || other->anchor || !other->samePiece(*square)) {
                    const std::string found = covered.dotObject ? "\"" + covered.dotObject->name() + "\"" : "a hole";
                    throw FileFault(cellField(cx, cy) + ".dotObject",
                                    "holds " + found + ", not a covered cell of " + piece);
                }
            }
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const std::optional<SquareCell> square = squareCellOf(at(x, y));
            // Runs after all anchors have made their claims, because a covered cell can be named
            // on its own without its anchor.
            if (square && !square->anchor && owner[static_cast<std::size_t>(x * h + y)].empty()) {
                throw FileFault(cellField(x, y) + ".dotObject",
                                "a covered cell with no anchor of its piece above and to its left");
            }
        }
    }
}

// Fills the level in three steps: each field through its reader, then the required fields and
// column lengths, then the rules for the board as a whole. It throws at the first fault and may
// leave the level half filled, so the caller must drop it then.
void readLevel(const json& root, LevelSO& level) {
    if (!root.is_object()) throw FileFault("(file)", "expected a level object");
    std::set<std::string> seen;
    // Makes a reader for one number. The target is a member of level and outlives the reader, so
    // it is captured by reference; min and max are parameters that end with this call and must be
    // copied.
    auto intField = [&](int& target, int min = std::numeric_limits<int>::min(),
                        int max = std::numeric_limits<int>::max()) {
        return [&target, min, max](const json& v, const std::string& f) { target = readInt(v, f, min, max); };
    };
    auto floatField = [](float& target) {
        return [&target](const json& v, const std::string& f) { target = readFloat(v, f); };
    };
    auto boolField = [](bool& target) {
        return [&target](const json& v, const std::string& f) { target = readBool(v, f); };
    };
    std::map<std::string, std::function<void(const json&, const std::string&)>> readers{
        {"level", intField(level.level, 1, LevelSO::kMaxLevel)},
        {"width", intField(level.width, 1, LevelSO::kMaxWidth)},
        {"height", intField(level.height, 1, kMaxHeight)},
        {"difficultyScore", intField(level.difficultyScore)},
        {"camAnchor", [&](const json& v, const std::string& f) { level.camAnchor = readCameraSize(v, f); }},
        {"camX", floatField(level.camX)},
        {"camY", floatField(level.camY)},
        {"swCamAnchor", [&](const json& v, const std::string& f) { level.swCamAnchor = readCameraSize(v, f); }},
        {"swCamX", floatField(level.swCamX)},
        {"swCamY", floatField(level.swCamY)},
        {"moveCount", intField(level.moveCount, 0)},
        {"coinAmount", intField(level.coinAmount, 0)},
        {"verifyMinWinRate",
         [&](const json& v, const std::string& f) {
             const float rate = readFloat(v, f);
             // Both ends are allowed, so 0 and 1 pass.
             if (rate < 0.0f || rate > 1.0f) throw FileFault(f, "a share of seeds, 0 to 1");
             level.verifyMinWinRate = rate;
         }},
        {"LevelDifficulty",
         [&](const json& v, const std::string& f) {
             const std::string name = readText(v, f);
             auto it = difficultyNames().find(name);
             // A null or empty name ends here as well, as it is not in the table.
             if (it == difficultyNames().end()) throw FileFault(f, "unknown difficulty \"" + name + "\"");
             level.LevelDifficulty = it->second;
         }},
        {"isPuzzleLevel", boolField(level.isPuzzleLevel)},
        {"isLagBooster", boolField(level.isLagBooster)},
        {"blueCount", intField(level.blueCount, 0)},
        {"redCount", intField(level.redCount, 0)},
        {"greenCount", intField(level.greenCount, 0)},
        {"orangeCount", intField(level.orangeCount, 0)},
        {"purpleCount", intField(level.purpleCount, 0)},
        {"yellowCount", intField(level.yellowCount, 0)},
        {"breakableCount", intField(level.breakableCount, 0)},
        {"mobileBreakableCount", intField(level.mobileBreakableCount, 0)},
        {"seaBallCount", intField(level.seaBallCount, 0)},
        {"boxCount", intField(level.boxCount, 0)},
        {"specialBoxCount", intField(level.specialBoxCount, 0)},
        {"toyCount", intField(level.toyCount, 0)},
        {"letterCount", intField(level.letterCount, 0)},
        {"grassCount", intField(level.grassCount, 0)},
        {"washBashCount", intField(level.washBashCount, 0)},
        {"glassCount", intField(level.glassCount, 0)},
        {"generatorWashMachineCount", intField(level.generatorWashMachineCount, 0)},
        {"blockMonsterCount", intField(level.blockMonsterCount, 0)},
        {"monsterCount", intField(level.monsterCount, 0)},
        {"colorDots",
         [&](const json& v, const std::string& f) {
             // The count must match exactly, since the loop below writes one colorDots entry for
             // each name and leaves none unset.
             if (!v.is_array() || v.size() != LevelSO::kColorDotCount) {
                 throw FileFault(f, "expected a list of " + std::to_string(LevelSO::kColorDotCount) + " template names");
             }
             for (std::size_t i = 0; i < v.size(); ++i) {
                 const std::string entry = f + "[" + std::to_string(i) + "]";
                 GameObject* dot = readTemplate(v[i], entry);
                 if (!dot) throw FileFault(entry, "every colour slot needs a template (\"EmptyDot\" for none)");
                 if (dot->name() != kEmptyDot) {
                     auto* piece = dot->GetComponent<Dot>();
                     // Relies on the order of DotType: the values up to Yellow count as colours. A
                     // kind added before Yellow would be accepted as a colour, and a colour added
                     // after it would be refused.
                     if (!piece || static_cast<int>(piece->dotType) > static_cast<int>(DotType::Yellow)) {
                         throw FileFault(entry, "template \"" + dot->name() + "\" is not a colour dot");
                     }
                 }
                 level.colorDots[i] = dot;
             }
         }},
    };
    for (int k = 0; k < LevelSO::kMaxWidth; ++k) {
        // k is copied because the loop variable is gone by the time the reader runs. A reader
        // exists for every column up to kMaxWidth, whatever the level's width, so a file may name
        // columns beyond it.
        readers["dot" + std::to_string(k)] = [&level, k](const json& v, const std::string& f) {
            level.column(k) = readColumn(v, f);
        };
    }
    readMembers(root, "", readers);

    // Only these four have to be in the file; other fields that are left out keep the values
    // LevelSO starts with.
    for (const char* required : {"level", "width", "height", "colorDots"}) {
        if (!root.contains(required)) throw FileFault(required, "missing");
    }
    for (int x = 0; x < level.width; ++x) {
        const auto& cells = level.column(x);
        // Too few cells are a fault, extra ones are not: at a height of 8, a column of 7 is
        // refused and one of 10 passes. Columns at or beyond the width are not looked at.
        if (static_cast<int>(cells.size()) < level.height) {
            throw FileFault("dot" + std::to_string(x), "holds " + std::to_string(cells.size()) +
                                                           " cells, the level is " + std::to_string(level.height) +
                                                           " high");
        }
    }
    // Each slot has passed its own check by now, so this asks for at least one that is not
    // "EmptyDot".
    const bool anyColour = std::any_of(level.colorDots.begin(), level.colorDots.end(),
                                       [](const auto& dot) { return dot && dot->name() != kEmptyDot; });
    if (!anyColour) throw FileFault("colorDots", "no colour left once \"EmptyDot\" is left out");
    // Grass has no piece that counts it down: such a level could never be won.
    if (level.grassCount > 0) throw FileFault("grassCount", "nothing on the board counts grass down");
    // Has to come last, as it indexes every cell within width and height and depends on the column
    // check above.
    checkMultiCells(level);
}

// An empty ref becomes null, which reads back as a hole in a cell.
json templateName(const Ostrel::Platform::Ref<GameObject>& dot) {
    return dot ? json(dot->name()) : json(nullptr);
}

} // namespace

// Returns either a fully checked level or null, never a partly read one. On failure the error, if
// asked for, holds the source and the problem; on success it is cleared, so a caller can reuse one
// string for many files.
std::shared_ptr<LevelSO> LevelSO::Parse(const std::string& text, const std::string& source, std::string* error) {
    auto fail = [&](const std::string& problem) -> std::shared_ptr<LevelSO> {
        if (error) *error = source + ": " + problem;
        return nullptr;
    };
    std::string problem;
    std::optional<json> root = JsonFile::Parse(text, kMaxFileBytes, problem);
    if (!root) return fail("not a level file: " + problem);
    auto level = std::make_shared<LevelSO>();
    try {
        readLevel(*root, *level);
    } catch (const FileFault& fault) {
        return fail(fault.what());
    } catch (const json::exception& e) {
        // The JSON library's exceptions do not derive from FileFault, so they need their own
        // handler to end as a null result like other faults.
        return fail(std::string("unreadable: ") + e.what());
    }
    if (error) error->clear();
    return level;
}

// Reads at most kMaxFileBytes and leaves the checking to Parse, with the shortened path as the
// source name. The three ways a read can fail differ only in the message.
std::shared_ptr<LevelSO> LevelSO::Load(const std::filesystem::path& file, std::string* error) {
    BoundedFile::Result read = BoundedFile::Read(file, kMaxFileBytes);
    if (read.status != BoundedFile::Status::Read) {
        if (error) {
            *error = PathText::Short(file) + ": ";
            if (read.status == BoundedFile::Status::Missing) *error += "cannot be read";
            else if (read.status == BoundedFile::Status::Refused) *error += "refused: " + read.error;
            else *error += read.error;
        }
        return nullptr;
    }
    return Parse(read.bytes, PathText::Short(file), error);
}

// A file that fails costs only itself: its error is noted and the loop goes on. The caller
// therefore gets the good levels, and has to look at errors to learn of the rest.
std::vector<std::shared_ptr<LevelSO>> LevelSO::LoadAll(const std::filesystem::path& folder,
                                                       std::vector<std::string>* errors) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code form, a folder that cannot be opened yields no entries instead of an
    // exception, so the result is an empty list and one error.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec && errors) errors->push_back(PathText::Short(folder) + ": cannot be listed: " + ec.message());
    // The order in which a folder is listed is not fixed. Sorting makes it the same on each run
    // which of two files with one level number is kept.
    std::sort(files.begin(), files.end());

    std::vector<std::shared_ptr<LevelSO>> levels;
    std::map<int, std::filesystem::path> owners;
    for (const auto& file : files) {
        std::string error;
        auto level = Load(file, &error);
        if (!level) {
            if (errors) errors->push_back(error);
            continue;
        }
        // emplace leaves an existing entry alone, so the first path wins: if "a.json" and "b.json"
        // both hold level 4, the one from "b.json" is dropped and the error names "a.json".
        auto [it, added] = owners.emplace(level->level, file);
        if (!added) {
            if (errors) {
                errors->push_back(PathText::Short(file) + ": level: " + std::to_string(level->level) + " is also " +
                                  it->second.filename().string());
            }
            continue;
        }
        levels.push_back(std::move(level));
    }
    // Path order is not level order, as "10.json" sorts before "2.json".
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a->level < b->level; });
    return levels;
}

// Writes the field names that readLevel knows. A new field has to be added in both places, because
// the reader refuses a name it does not know.
std::string LevelSO::ToJson() const {
    json root = json::object();
    root["level"] = level;
    root["width"] = width;
    root["height"] = height;
    root["difficultyScore"] = difficultyScore;
    root["camAnchor"] = camAnchor;
    root["camX"] = camX;
    root["camY"] = camY;
    root["swCamAnchor"] = swCamAnchor;
    root["swCamX"] = swCamX;
    root["swCamY"] = swCamY;
    root["moveCount"] = moveCount;
    root["coinAmount"] = coinAmount;
    // A rate of exactly 0.5 is left out, so reading it back depends on LevelSO starting with that
    // same value. The plain comparison works because 0.5 is exact in a float.
    if (verifyMinWinRate != 0.5f) root["verifyMinWinRate"] = verifyMinWinRate;
    for (const auto& [name, value] : difficultyNames()) {
        // A value that is not in the table writes no field at all.
        if (value == LevelDifficulty) root["LevelDifficulty"] = name;
    }
    root["isPuzzleLevel"] = isPuzzleLevel;
    root["isLagBooster"] = isLagBooster;
    const std::pair<const char*, int> counts[] = {
        {"blueCount", blueCount},         {"redCount", redCount},
        {"greenCount", greenCount},       {"orangeCount", orangeCount},
        {"purpleCount", purpleCount},     {"yellowCount", yellowCount},
        {"breakableCount", breakableCount}, {"mobileBreakableCount", mobileBreakableCount},
        {"seaBallCount", seaBallCount},   {"boxCount", boxCount},
        {"specialBoxCount", specialBoxCount}, {"toyCount", toyCount},
        {"letterCount", letterCount},     {"grassCount", grassCount},
        {"washBashCount", washBashCount}, {"glassCount", glassCount},
        {"generatorWashMachineCount", generatorWashMachineCount}, {"blockMonsterCount", blockMonsterCount},
        {"monsterCount", monsterCount}};
    for (const auto& [name, value] : counts) root[name] = value;
    json colours = json::array();
    for (const auto& dot : colorDots) colours.push_back(templateName(dot));
    root["colorDots"] = colours;
    // Goes up to kMaxWidth and not just to the width, so cells kept beyond the board are written
    // too and an empty column becomes an empty list.
    for (int k = 0; k < kMaxWidth; ++k) {
        json cells = json::array();
        for (const DotInfo& cell : column(k)) {
            json c = json::object();
            c["dotObject"] = templateName(cell.dotObject);
            c["isRandom"] = cell.isRandom;
            // A braced list of numbers becomes a JSON array, here the [x, y] that readCell
            // expects; grassColor below works the same way with four.
            c["dotPos"] = {cell.dotPos.x, cell.dotPos.y};
            c["grassLevel"] = cell.grassLevel;
            c["bubbleLevel"] = cell.bubbleLevel;
            c["breakableInfo"] = cell.breakableInfo;
            c["breakableLevel"] = cell.breakableLevel;
            c["isLockBreakable"] = cell.isLockBreakable;
            c["isLetter"] = cell.isLetter;
            c["letter"] = cell.letter;
            c["grassColor"] = {cell.grassColor.r, cell.grassColor.g, cell.grassColor.b, cell.grassColor.a};
            c["lockLevel"] = cell.lockLevel;
            cells.push_back(c);
        }
        root["dot" + std::to_string(k)] = cells;
    }
    // Puts each value on its own line, indented by one space per level. It throws if a text is not
    // valid UTF-8.
    return root.dump(1);
}
