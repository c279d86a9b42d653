/*
 * Keeps one shared TownLinks, created on first use, and resets it.
 */
#include "town/town_links.h"

namespace tavrin {

TownLinks& TownLinks::Get() {
    static TownLinks l;
    return l;
}

void TownLinks::Reset() { Get().LinkTable::Reset(); }

} // namespace tavrin
