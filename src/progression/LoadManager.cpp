#include "progression/LoadManager.h"
