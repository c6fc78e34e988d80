#pragma once
// LockInfo: a lock met while scanning the runs, with the side letters it has
// still to apply ("T", "D", "L", "R"). A letter is crossed off this copy once
// it has dropped a run; the lock piece keeps its own text.

#include "platform/core/Vector2Int.h"

#include <string>

class LockInfo {
public:
    Ostrel::Platform::Vector2Int position;
    std::string lockType;
};
