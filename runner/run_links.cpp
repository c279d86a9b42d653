/*
 * Keeps the run's one shared link table, built on first use.
 */
#include "runner/run_links.h"

namespace tavrin {

RunLinks& RunLinks::Get() {
    static RunLinks links;
    return links;
}

void RunLinks::Reset() { Get().LinkTable::Reset(); }

} // namespace tavrin
