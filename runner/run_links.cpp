#include "runner/run_links.h"

namespace tavrin {

namespace {
RunLinks& Storage() {
    static RunLinks links;
    return links;
}
} // namespace

RunLinks& RunLinks::Get() { return Storage(); }
void RunLinks::Reset() { Storage() = RunLinks{}; }

} // namespace tavrin
