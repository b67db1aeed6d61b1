#include "rackpilot/link/starttables.h"

