#include "progression/LevelCharacter.h"
