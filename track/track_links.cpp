/*
 * Holds the single link table, built on first use.
 */
#include "track/track_links.h"

namespace tavrin {

TrackLinks& TrackLinks::Get() {
    static TrackLinks links;
    return links;
}

void TrackLinks::Reset() { Get().LinkTable::Reset(); }

} // namespace tavrin
