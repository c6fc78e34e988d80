// The colour cards of the placeholders of a refill.

#include "pieces/SmartDropModel.h"

#include "foundation/Helper.h"

#include <algorithm>
#include <cstdlib>

using Ostrel::Enums::BombType;
using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Enums::Direction;
using Ostrel::Enums::SpecialBombType;
using Ostrel::Platform::Vector2Int;

namespace {

float CardPoint(bool automatic, int m, int b, int s, bool isRocket, bool isBomb, bool isBigBomb, bool bbPlusBb,
                bool bbPlusB, bool bbPlusR, bool bombPlus, bool specialBomb, bool rocketPlus) {
    const int w = (s >= 1 ? 2 : 0) + (b >= 1 ? 2 : 0) + (m >= 1 ? 4 : 0);
    const int numerator = automatic ? 4 * m + 2 * b + 2 * s : 2 * m + b + s;
    const float share = w == 0 ? 0.0f : static_cast<float>(numerator) / static_cast<float>(w);
    float bonus = automatic ? (isRocket ? 2.1f : 2.0f) : (isRocket ? 0.1f : 0.0f);
    if (isBomb) bonus += 0.2f;
    if (isBigBomb) bonus += 0.3f;
    if (bbPlusBb) bonus += 0.6f;
    if (bbPlusB) bonus += 0.5f;
    if (bbPlusR) bonus += 0.5f;
    if (bombPlus) bonus += 0.4f;
    if (specialBomb) bonus += 0.4f;
    if (rocketPlus) bonus += 0.3f;
    return share + bonus;
}

BombType BombTypeFor(int cells) {
    if (cells == 5) return BombType::Rocket;
    if (cells == 6 || cells == 7) return BombType::Bomb;
    if (cells >= 8) return BombType::BigBomb;
    return BombType::Null;
}

} // namespace

void SmartDropModel::GenerateSmartShiftedTraverses() {
    const std::vector<Vector2Int> placeholders = snap_->colors[SmartDropSnapshot::SmartList];
    const int n = static_cast<int>(placeholders.size());
    for (int i = 0; i < n; ++i) {
        const Vector2Int p = placeholders[static_cast<std::size_t>(i)];
        if (i >= 3 && i < n - 3) {
            UpdateDotOnBoard(p, DotType::None, nullptr);
            continue;
        }
        Smart smart;
        smart.originPos = p;
        smarts.push_back(std::move(smart));
        for (const DotType c : snap_->boardDotTypes) WriteCard(smarts.back(), c);
        ChooseColorForSmartMatch();
    }
}

void SmartDropModel::WriteCard(Smart& smart, DotType c) {
    const Vector2Int p = smart.originPos;
    smart.cards.push_back(ColorCard{});
    ColorCard& card = smart.cards.back();
    card.type = c;
    std::vector<Vector2Int> same{p};
    const int v = Ostrel::Enums::ToInt(c);
    if (v >= 0 && v <= 5) {
        const auto& list = snap_->colors[static_cast<std::size_t>(v)];
        same.insert(same.end(), list.begin(), list.end());
    } else {
        return; // only plain colours make groups
    }
    const std::uint32_t stamp = NextStamp(sameMark_, sameStamp_);
    for (const Vector2Int t : same) sameMark_[static_cast<std::size_t>(Idx(t))] = stamp;
    std::vector<int> rowsDone, columnsDone;
    for (const Vector2Int t : same) {
        const auto ti = static_cast<std::size_t>(Idx(t));
        const int row = rowRun_[ti];
        if (row >= 0 && std::abs(t.x - p.x) <= 3 && std::find(rowsDone.begin(), rowsDone.end(), row) == rowsDone.end()) {
            rowsDone.push_back(row);
            rowTraverses[static_cast<std::size_t>(row)].colors[static_cast<std::size_t>(rowIdx_[ti])] = c;
            ExamineRunForCard(row, Direction::Horizontal, c, p, same, sameMark_, stamp, card);
        }
        const int column = colRun_[ti];
        if (column >= 0 && std::abs(t.y - p.y) <= 3 &&
            std::find(columnsDone.begin(), columnsDone.end(), column) == columnsDone.end()) {
            columnsDone.push_back(column);
            columnTraverses[static_cast<std::size_t>(column)].colors[static_cast<std::size_t>(colIdx_[ti])] = c;
            ExamineRunForCard(column, Direction::Vertical, c, p, same, sameMark_, stamp, card);
        }
    }
}

void SmartDropModel::AddCardFinding(Finding& f, Vector2Int p, bool automatic, ColorCard& card) {
    if (f.group.size() < 3) return;
    for (const Vector2Int m : f.mapped) {
        if (!mobile_[static_cast<std::size_t>(Idx(m))]) continue;
        auto& list = f.lists[5];
        if (std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
    }
    if (std::find(f.mapped.begin(), f.mapped.end(), p) == f.mapped.end()) return;
    if (!AcceptsGroup(f)) return;
    AddToysAndLetters(f);
    CreateAndAddSmartMatch(f, automatic, card);
}

void SmartDropModel::CreateAndAddSmartMatch(const Finding& f, bool automatic, ColorCard& card) {
    SmartMatch m;
    m.target = f.start;
    m.color = f.color;
    m.neighbors = f.mapped;
    if (f.direction == Direction::Vertical) {
        std::stable_sort(m.neighbors.begin(), m.neighbors.end(), [](Vector2Int a, Vector2Int b) { return a.y < b.y; });
    } else {
        std::stable_sort(m.neighbors.begin(), m.neighbors.end(), [](Vector2Int a, Vector2Int b) { return a.x < b.x; });
    }
    m.breakableCount = static_cast<int>(f.lists[6].size());
    m.matchCount = static_cast<int>(f.mapped.size()) - m.breakableCount;
    for (const Vector2Int g : f.group) m.tileObjectCount += snap_->BubbleAt(g) ? 1 : 0;
    m.boxCount = static_cast<int>(f.lists[1].size());
    m.eggCount = static_cast<int>(f.lists[2].size());
    m.colorBoxCount = static_cast<int>(f.lists[4].size());
    m.mobileBreakableCount = static_cast<int>(f.lists[5].size());
    m.lockCount = static_cast<int>(f.lists[8].size());
    m.multiDotCount = static_cast<int>(f.lists[9].size());
    m.generatorMailBoxCount = static_cast<int>(f.lists[10].size());
    m.maxMissionCount = m.tileObjectCount + m.boxCount + m.eggCount + m.colorBoxCount + m.breakableCount +
                        m.mobileBreakableCount + m.lockCount + m.multiDotCount;
    auto lined = [&](const std::vector<Vector2Int>& list) {
        if (f.direction == Direction::Horizontal) return !list.empty();
        for (const Vector2Int t : list) {
            const Vector2Int below{t.x, t.y - 1};
            if (std::find(f.group.begin(), f.group.end(), below) == f.group.end()) return true;
        }
        return false;
    };
    m.isToy = lined(f.lists[3]);
    m.isLetter = lined(f.lists[7]);
    for (std::size_t i = 0; i < f.lists[0].size(); ++i) {
        const Vector2Int at = f.lists[0][i];
        switch (f.specialKinds[i]) {
        case DotType::Bomb: m.isBombNeighbour = true; m.bombNeigbourPos = at; break;
        case DotType::HorRocket: m.isHorRocketNeighbour = true; m.horRocketNeigbourPos = at; break;
        case DotType::VerRocket: m.isVerRocketNeighbour = true; m.verRocketNeigbourPos = at; break;
        case DotType::BigBomb: m.isBigBombNeighbour = true; m.bigBombNeigbourPos = at; break;
        default: break;
        }
    }
    m.isAutoMatch = automatic;
    if (automatic) {
        AutoMatchForCard(m, f, card);
    } else {
        PossibleMatchForCard(m, f, card);
    }
    card.boardcurrMovesLeft = currMovesLeft;
    card.boardTotalMission = currMissionsLeftSingle;
    card.smartMatches.push_back(std::move(m));
    card.maxMatchCount = static_cast<int>(card.smartMatches.size());
}

void SmartDropModel::AutoMatchForCard(SmartMatch& m, const Finding& f, ColorCard& card) {
    const int a = static_cast<int>(f.mapped.size()) - static_cast<int>(f.lists[6].size());
    m.autoMatchCount = a;
    if (a >= 5) m.bombType = BombTypeFor(a);
    card.isAutoMatch = true;
    card.autoMatchCount = a;
    card.aMMaxTileObjectCount = m.tileObjectCount;
    card.aMMaxBoxCount = m.boxCount;
    card.aMMaxEggCount = m.eggCount;
    card.aMMaxColorBoxCount = m.colorBoxCount;
    card.aMMaxMobileBreakableCount = m.mobileBreakableCount;
    card.aMMaxBreakableCount = m.breakableCount;
    card.aMMaxLockCount = m.lockCount;
    card.aMMaxMultiDotCount = m.multiDotCount;
    card.aMMaxGeneratorMailBoxCount = m.generatorMailBoxCount;
    if (m.bombType == BombType::Bomb) card.aMIsBomb = true;
    if (m.bombType == BombType::BigBomb) card.aMIsBigBomb = true;
    if (m.bombType == BombType::Rocket) card.aMIsRocket = true;
    for (std::size_t i = 0; i < f.lists[0].size(); ++i) {
        const Vector2Int at = f.lists[0][i];
        switch (f.specialKinds[i]) {
        case DotType::Bomb: card.aMIsBombNeighbour = true; card.aMBombNeigbourPos = at; break;
        case DotType::HorRocket: card.aMIsHorRocketNeighbour = true; card.aMHorRocketNeigbourPos = at; break;
        case DotType::VerRocket: card.aMIsVerRocketNeighbour = true; card.aMVerRocketNeigbourPos = at; break;
        case DotType::BigBomb: card.aMIsBigBombNeighbour = true; card.aMBigBombNeigbourPos = at; break;
        default: break;
        }
    }
    card.aMMaxMatchMission = std::max(card.aMMaxMatchMission, m.maxMissionCount);
    DeterminePotentialBombsAndMissions(m, f.direction);
    card.aMIsBigBombPlusBigBomb = m.isBigBombPlusBigBomb;
    card.aMIsBigBombPlusBomb = m.isBigBombPlusBomb;
    card.aMIsBigBombPlusRocket = m.isBigBombPlusRocket;
    card.aMIsBombPlus = m.isBombPlus;
    card.aMIsSpecialBomb = m.isSpecialBomb;
    card.aMIsRocketPlus = m.isRocketPlus;
    card.aMBombMissions = Helper::FindLargestInt(m.bombMissions);
    card.aMSpecialBombMissions = Helper::FindLargestInt(m.specialBombMissions);
    const float point = CardPoint(true, card.aMMaxMatchMission, card.aMBombMissions, card.aMSpecialBombMissions,
                                  card.aMIsRocket, card.aMIsBomb, card.aMIsBigBomb, card.aMIsBigBombPlusBigBomb,
                                  card.aMIsBigBombPlusBomb, card.aMIsBigBombPlusRocket, card.aMIsBombPlus,
                                  card.aMIsSpecialBomb, card.aMIsRocketPlus);
    if (point > card.cardPoint) card.cardPoint = point;
}

void SmartDropModel::PossibleMatchForCard(SmartMatch& m, const Finding& f, ColorCard& card) {
    if (m.matchCount >= 5) m.bombType = BombTypeFor(m.matchCount);
    card.pMMaxTileObjectCount = std::max(card.pMMaxTileObjectCount, m.tileObjectCount);
    card.pMMaxBoxCount = std::max(card.pMMaxBoxCount, m.boxCount);
    card.pMMaxEggCount = std::max(card.pMMaxEggCount, m.eggCount);
    card.pMMaxColorBoxCount = std::max(card.pMMaxColorBoxCount, m.colorBoxCount);
    card.pMMaxMobileBreakableCount = std::max(card.pMMaxMobileBreakableCount, m.mobileBreakableCount);
    card.pMMaxBreakableCount = std::max(card.pMMaxBreakableCount, m.breakableCount);
    card.pMMaxLockCount = std::max(card.pMMaxLockCount, m.lockCount);
    card.pMMaxMultiDotCount = std::max(card.pMMaxMultiDotCount, m.multiDotCount);
    card.pMMaxGeneratorMailBoxCount = std::max(card.pMMaxGeneratorMailBoxCount, m.generatorMailBoxCount);
    if (m.isToy && !card.isAutoMatch) card.pMIsToy = true;
    if (m.isLetter && !card.isAutoMatch) card.pMIsLetter = true;
    if (m.bombType == BombType::Bomb) card.pMIsBomb = true;
    if (m.bombType == BombType::BigBomb) card.pMIsBigBomb = true;
    if (m.bombType == BombType::Rocket) card.pMIsRocket = true;
    for (std::size_t i = 0; i < f.lists[0].size(); ++i) {
        const Vector2Int at = f.lists[0][i];
        switch (f.specialKinds[i]) {
        case DotType::Bomb: card.pMIsBombNeighbour = true; card.pMBombNeigbourPos = at; break;
        case DotType::HorRocket: card.pMIsHorRocketNeighbour = true; card.pMHorRocketNeigbourPos = at; break;
        case DotType::VerRocket: card.pMIsVerRocketNeighbour = true; card.pMVerRocketNeigbourPos = at; break;
        case DotType::BigBomb: card.pMIsBigBombNeighbour = true; card.pMBigBombNeigbourPos = at; break;
        default: break;
        }
    }
    DeterminePotentialBombsAndMissions(m, f.direction);
    card.pMIsBigBombPlusBigBomb = m.isBigBombPlusBigBomb;
    card.pMIsBigBombPlusBomb = m.isBigBombPlusBomb;
    card.pMIsBigBombPlusRocket = m.isBigBombPlusRocket;
    card.pMIsBombPlus = m.isBombPlus;
    card.pMIsSpecialBomb = m.isSpecialBomb;
    card.pMIsRocketPlus = m.isRocketPlus;
    card.pMMaxMatchMission = m.maxMissionCount;
    card.pMBombMissions = Helper::FindLargestInt(m.bombMissions);
    card.pMSpecialBombMissions = Helper::FindLargestInt(m.specialBombMissions);
    const float point = CardPoint(false, card.pMMaxMatchMission, card.pMBombMissions, card.pMSpecialBombMissions,
                                  card.pMIsRocket, card.pMIsBomb, card.pMIsBigBomb, card.pMIsBigBombPlusBigBomb,
                                  card.pMIsBigBombPlusBomb, card.pMIsBigBombPlusRocket, card.pMIsBombPlus,
                                  card.pMIsSpecialBomb, card.pMIsRocketPlus);
    if (point > card.cardPoint) card.cardPoint = point;
}

int SmartDropModel::CountCardArea(const std::vector<Vector2Int>& cells) {
    const std::uint32_t stamp = NextStamp(areaMark_, areaStamp_);
    int count = 0;
    for (const Vector2Int c : cells) {
        if (!OnGrid(c.x, c.y)) continue;
        auto& mark = areaMark_[static_cast<std::size_t>(Idx(c))];
        if (mark == stamp || !CardCellCounts(c.x, c.y)) continue;
        mark = stamp;
        ++count;
    }
    return count;
}

int SmartDropModel::CountBoardLine(Vector2Int v, bool column) {
    int count = 0;
    const int n = column ? H() : W();
    for (int i = 0; i < n; ++i) {
        const int x = column ? v.x : i;
        const int y = column ? i : v.y;
        if (!BoardCellCounts(x, y)) continue;
        missionPotential.currCompletableMissionForBombs.push_back({x, y});
        ++count;
    }
    return count;
}

void SmartDropModel::DeterminePotentialBombsAndMissions(SmartMatch& m, Direction d) {
    const int w = W();
    auto square = [](Vector2Int q, int r) {
        std::vector<Vector2Int> cells;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) cells.push_back({q.x + dx, q.y + dy});
        return cells;
    };
    auto rocketPlus = [w](Vector2Int q) {
        std::vector<Vector2Int> cells;
        for (int i = 0; i < w; ++i) {
            cells.push_back({q.x + i, q.y});
            cells.push_back({q.x - i, q.y});
            cells.push_back({q.x, q.y + i});
            cells.push_back({q.x, q.y - i});
        }
        return cells;
    };
    auto specialRocket = [w](Vector2Int q) {
        std::vector<Vector2Int> cells;
        for (int i = 0; i < w; ++i) {
            for (int j = -1; j <= 1; ++j) {
                cells.push_back({q.x + i, q.y + j});
                cells.push_back({q.x - i, q.y + j});
                cells.push_back({q.x + j, q.y + i});
                cells.push_back({q.x + j, q.y - i});
            }
        }
        return cells;
    };
    auto merge = [&](SpecialBombType kind, const std::vector<Vector2Int>& cells) {
        m.specialBombs.push_back(kind);
        m.specialBombMissions.push_back(CountCardArea(cells));
    };
    switch (m.bombType) {
    case BombType::Bomb:
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusBomb = true;
        } else if (m.isBombNeighbour) {
            m.isBombPlus = true;
            merge(SpecialBombType::BombPlus, square(m.bombNeigbourPos, 2));
        } else if (m.isHorRocketNeighbour) {
            m.isSpecialBomb = true;
            merge(SpecialBombType::SpecialRocket, specialRocket(m.horRocketNeigbourPos));
        } else if (m.isVerRocketNeighbour) {
            m.isSpecialBomb = true;
            merge(SpecialBombType::SpecialRocket, specialRocket(m.verRocketNeigbourPos));
        }
        break;
    case BombType::Rocket:
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusRocket = true;
        } else if (m.isBombNeighbour) {
            m.isSpecialBomb = true;
            merge(SpecialBombType::SpecialRocket, specialRocket(m.bombNeigbourPos));
        } else if (m.isHorRocketNeighbour) {
            m.isRocketPlus = true;
            merge(SpecialBombType::RocketPlus, rocketPlus(m.horRocketNeigbourPos));
        } else if (m.isVerRocketNeighbour) {
            m.isRocketPlus = true;
            merge(SpecialBombType::RocketPlus, rocketPlus(m.verRocketNeigbourPos));
        }
        break;
    case BombType::BigBomb:
        if (m.isBigBombNeighbour) {
            m.isBigBombPlusBigBomb = true;
        } else if (m.isBombNeighbour) {
            m.isBigBombPlusBomb = true;
        } else if (m.isHorRocketNeighbour || m.isVerRocketNeighbour) {
            m.isBigBombPlusRocket = true;
        }
        break;
    default: break;
    }
    if (m.isBigBombNeighbour || m.isHorRocketNeighbour || m.isVerRocketNeighbour) return;
    const Vector2Int v = Helper::FindSmallestVector(m.neighbors);
    if (m.bombType == BombType::Bomb) {
        m.bombs.push_back(DotType::Bomb);
        m.bombMissions.push_back(CountCardArea(square(v, 1)));
    } else if (m.bombType == BombType::Rocket) {
        const bool column = d == Direction::Vertical;
        m.bombs.push_back(column ? DotType::VerRocket : DotType::HorRocket);
        m.bombMissions.push_back(CountBoardLine(v, column));
    }
}

void SmartDropModel::CategorizeChartInSmart() {
    Smart& s = smarts.back();
    s.matchType.clear();
    s.matchCard.clear();
    s.noMatchType.clear();
    s.noMatchCard.clear();
    for (const ColorCard& card : s.cards) {
        if (!card.smartMatches.empty()) {
            s.matchCard.push_back(card);
        } else {
            s.noMatchType.push_back(card.type);
            s.noMatchCard.push_back(card);
        }
    }
    // Equal points keep the level's colour order.
    std::stable_sort(s.matchCard.begin(), s.matchCard.end(),
                     [](const ColorCard& a, const ColorCard& b) { return a.cardPoint < b.cardPoint; });
    for (const ColorCard& card : s.matchCard) s.matchType.push_back(card.type);
}
