/*
 * Keeps a process-wide registry of link tables and reports the links nobody has installed. Tables
 * enter the registry when constructed and leave it when destroyed, while links add themselves to
 * their table, so resets and reports can walk both without a hand-kept list.
 */
#include "platform/core/link.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/core/log.h"

namespace engine {

namespace {
struct Tables {
    std::vector<LinkTable*> all;
    std::set<std::string> reported;  // "Table.link" already said
};
// leaked on purpose: tables are static and may outlive ordinary statics at exit
Tables& TheTables() {
    static Tables* t = new Tables;
    return *t;
}
} // namespace

// The name is kept as a pointer, so its text must outlive the link. A link with a null table works
// but is never reset or reported by one.
LinkBase::LinkBase(LinkTable* table, const char* name) : name_(name) {
    if (table) table->links_.push_back(this);
}

LinkTable::LinkTable(const char* name, Scope scope) : name_(name), scope_(scope) {
    TheTables().all.push_back(this);
}

LinkTable::~LinkTable() {
    auto& all = TheTables().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void LinkTable::Reset() {
    for (auto* l : links_) l->clear();
}

int LinkTable::ReportMissing(std::string_view scene, std::initializer_list<std::string_view> absent) const {
    int missing = 0;
    auto& t = TheTables();
    for (auto* l : links_) {
        if (l->installed()) continue;
        bool known = std::find(absent.begin(), absent.end(), std::string_view(l->name())) != absent.end();
        // Counted before the once-only check, so a repeated report stays silent but returns the
        // same number.
        if (!known) ++missing;
        std::string key = std::string(name_) + "." + l->name();
        if (!t.reported.insert(key).second) continue;
        LogLine(known ? LogLevel::Debug : LogLevel::Warning)
            << scene << ": link " << key << " is not installed; its calls do nothing";
    }
    return missing;
}

void LinkTable::ResetScenes() {
    TheTables().reported.clear();
    // Process tables keep their links, though their reports are forgotten too.
    for (auto* t : TheTables().all)
        if (t->scope_ == Scope::Scene) t->Reset();
}

std::vector<LinkTable*> LinkTable::All() { return TheTables().all; }

} // namespace engine
