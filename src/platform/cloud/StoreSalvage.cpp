#include "platform/cloud/StoreSalvage.h"

#include "platform/cloud/SqliteStatement.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <system_error>

namespace Ostrel::Platform {
namespace {

using Key = StoreSalvage::Key;
using Stretch = std::pair<Key, Key>;

// No stored text holds the byte 0xFF (it never occurs in UTF-8): above every key.
const std::string top(4, '\xff');
const Key lowest{"", ""};
const Key highest{top, ""};

// A text strictly between lo and hi (lo < hi), taken as fractions in base 256
// one byte longer than the longer of them; none when there is no room.
std::optional<std::string> between(const std::string& lo, const std::string& hi) {
    const std::size_t length = std::max(lo.size(), hi.size()) + 1;
    auto digit = [](const std::string& text, std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    std::vector<unsigned> sum(length + 1, 0); // sum[0] takes the carry out of the first byte
    unsigned carry = 0;
    for (std::size_t i = length; i-- > 0;) {
        unsigned s = digit(lo, i) + digit(hi, i) + carry;
        sum[i + 1] = s & 0xFF;
        carry = s >> 8;
    }
    sum[0] = carry;
    std::string middle(length, '\0');
    unsigned rest = sum[0];
    for (std::size_t i = 0; i < length; ++i) {
        unsigned current = rest * 256 + sum[i + 1];
        middle[i] = static_cast<char>(current / 2);
        rest = current % 2;
    }
    while (!middle.empty() && middle.back() == '\0' && middle.substr(0, middle.size() - 1) > lo) middle.pop_back();
    if (!(lo < middle && middle < hi)) return std::nullopt;
    return middle;
}

std::optional<Key> middle(const Key& lo, const Key& hi) {
    if (lo.collection == hi.collection) {
        if (auto id = between(lo.id, hi.id)) return Key{lo.collection, *id};
        return std::nullopt;
    }
    if (auto collection = between(lo.collection, hi.collection)) return Key{*collection, ""};
    // Collection names with no name between them: look further inside the lower one.
    if (auto id = between(lo.id, top)) return Key{lo.collection, *id};
    return std::nullopt;
}

class Walker {
public:
    explicit Walker(sqlite3* db)
        : up_(db, "SELECT collection, id FROM documents WHERE (collection, id) >= (?1, ?2) ORDER BY collection, id"),
          down_(db, "SELECT collection, id FROM documents WHERE (collection, id) < (?1, ?2) ORDER BY collection DESC, id DESC"),
          read_(db, "SELECT collection, id, fields FROM documents WHERE (collection, id) >= (?1, ?2)"
                    " ORDER BY collection, id LIMIT 1"),
          readFromAbove_(db, "SELECT collection, id, fields FROM documents WHERE (collection, id) <= (?1, ?2)"
                             " ORDER BY collection DESC, id DESC LIMIT 1") {}

    // Walks up from `from` and down from below it, within (lo, hi); what a
    // damaged page kept either walk from joins `left`.
    void Explore(const Key& from, const Key& lo, const Key& hi, std::deque<Stretch>& left) {
        Walk up = walk(up_, from, [&](const Key& key) { return key < hi; });
        if (up.damaged) {
            Key after = up.last.value_or(from);
            failures_.push_back({after, true});
            left.emplace_back(after, hi);
        }
        Walk down = walk(down_, from, [&](const Key& key) { return lo < key; });
        if (down.damaged) {
            Key before = down.last.value_or(from);
            failures_.push_back({before, false});
            left.emplace_back(lo, before);
        }
    }

    void ReadContents(StoreSalvage::Result& result) {
        for (const Key& key : keys_) {
            // A key that divides two pages stands above both: a lookup that
            // fails through the damaged one may pass through the other.
            if (auto fields = read(read_, key)) result.documents.push_back({key, std::move(*fields)});
            else if (auto again = read(readFromAbove_, key)) result.documents.push_back({key, std::move(*again)});
            else result.unreadable.push_back(key.Path());
        }
    }

    // Each place a walk was stopped, as the keys read on either side of it.
    std::vector<std::pair<std::string, std::string>> DamagedStretches() const {
        std::set<std::pair<std::string, std::string>> stretches;
        for (const auto& [at, upwards] : failures_) {
            // Upwards the damage lies just above `at`, downwards just below it:
            // `next` is the first key read beyond it.
            auto next = upwards ? keys_.upper_bound(at) : keys_.lower_bound(at);
            std::string first = next == keys_.begin() ? std::string() : std::prev(next)->Path();
            std::string last = next == keys_.end() ? std::string() : next->Path();
            stretches.emplace(first, last);
        }
        return {stretches.begin(), stretches.end()};
    }

private:
    struct Walk {
        std::optional<Key> last; // the last key read
        bool damaged = false;
    };

    static std::optional<std::string> read(Sqlite::Statement& statement, const Key& key) {
        Sqlite::ResetOnExit reset{statement};
        try {
            statement.Bind(1, key.collection).Bind(2, key.id);
            if (statement.Step() && statement.Text(0) == key.collection && statement.Text(1) == key.id) {
                return std::string(statement.Text(2));
            }
        } catch (const Sqlite::Failure&) {
        }
        return std::nullopt;
    }

    template <class Inside>
    Walk walk(Sqlite::Statement& statement, const Key& from, Inside inside) {
        Sqlite::ResetOnExit reset{statement};
        Walk result;
        try {
            statement.Bind(1, from.collection).Bind(2, from.id);
            while (statement.Step()) {
                Key key{std::string(statement.Text(0)), std::string(statement.Text(1))};
                if (!inside(key)) break;
                keys_.insert(key);
                result.last = std::move(key);
            }
        } catch (const Sqlite::Failure&) {
            result.damaged = true;
        }
        return result;
    }

    Sqlite::Statement up_, down_, read_, readFromAbove_;
    std::set<Key> keys_;
    std::vector<std::pair<Key, bool>> failures_; // where a walk stopped, and whether it went up
};

std::int64_t queryInteger(sqlite3* db, const char* sql) {
    Sqlite::Statement statement(db, sql);
    return statement.Step() ? statement.Integer(0) : 0;
}

std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) { return file += suffix; }

} // namespace

StoreSalvage::Result StoreSalvage::Read(const std::filesystem::path& file, int applicationId, int formatVersion) {
    Result result;
    std::error_code ec;
    const bool hadLog = std::filesystem::exists(withSuffix(file, "-wal"), ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK) Sqlite::Fail(db, rc, "opening it");
        sqlite3_extended_result_codes(db, 1);
        if (queryInteger(db, "PRAGMA application_id") != applicationId) {
            result.refusal = "it is not one of our stores";
        } else if (queryInteger(db, "PRAGMA user_version") != formatVersion) {
            result.refusal = "its format version is unknown";
        } else if (queryInteger(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'documents'") != 1) {
            result.refusal = "it holds no documents table";
        } else {
            Walker walker(db);
            std::deque<Stretch> left;
            walker.Explore(lowest, lowest, highest, left);
            for (int probes = 0; !left.empty() && probes < MaxProbes;) {
                auto [lo, hi] = left.front();
                left.pop_front();
                if (auto from = middle(lo, hi)) {
                    ++probes;
                    walker.Explore(*from, lo, hi, left);
                }
            }
            walker.ReadContents(result);
            result.damagedStretches = walker.DamagedStretches();
        }
    } catch (const Sqlite::Failure& failure) {
        result.refusal = "it cannot be read (" + failure.text + ")";
    }
    sqlite3_close_v2(db);
    // A read-only connection leaves its shared-memory index (and an empty log
    // where there was none) behind; they belong to no one now.
    std::filesystem::remove(withSuffix(file, "-shm"), ec);
    if (!hadLog && std::filesystem::file_size(withSuffix(file, "-wal"), ec) == 0 && !ec) {
        std::filesystem::remove(withSuffix(file, "-wal"), ec);
    }
    return result;
}

} // namespace Ostrel::Platform
