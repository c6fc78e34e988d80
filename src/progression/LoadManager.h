#pragma once
// LoadManager: a marker on the level tree map's object; it has no fields and
// does nothing.

#include "platform/core/Component.h"

class LoadManager : public Ostrel::Platform::Component {};
