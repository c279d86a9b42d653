#include "track/track_links.h"

namespace tavrin {

namespace {
TrackLinks& Storage() {
    static TrackLinks links;
    return links;
}
} // namespace

TrackLinks& TrackLinks::Get() { return Storage(); }
void TrackLinks::Reset() { Storage() = TrackLinks{}; }

} // namespace tavrin
