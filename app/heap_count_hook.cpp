// The game counts its own heap allocations (--stats), in every build.
#include "platform/core/heap_count_hook.h"
