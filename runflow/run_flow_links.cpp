/*
 * Holds the one shared link table, built on first Get.
 */
#include "runflow/run_flow_links.h"

namespace tavrin {

RunFlowLinks& RunFlowLinks::Get() {
    static RunFlowLinks l;
    return l;
}

// The base class is named because a plain Reset() would call this function again.
void RunFlowLinks::Reset() { Get().LinkTable::Reset(); }

} // namespace tavrin
