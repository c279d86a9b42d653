#pragma once
// Upward links. A layer calls the layers below it directly; what it needs from a
// layer above (a panel to show, a road to lay) it declares as a named Link in its
// one links table, with the provider named beside each link. The wiring file of a
// scene installs the links; at the end of the build it reports every link still
// empty, once per process, instead of the calls silently doing nothing.
//
//   struct RunLinks : engine::LinkTable {               // runner/run_links.h
//       RunLinks() : LinkTable("RunLinks") {}
//       // runflow: GameMainUI.SetCoinNum
//       engine::Link<void(float)> mainUISetCoinNum{this, "mainUISetCoinNum"};
//   };
//   RunLinks::Get().mainUISetCoinNum = [](float v) { ... };   // the scene's wiring file
//   CallLink(RunLinks::Get().mainUISetCoinNum, 12.f);         // the runner: skipped when empty
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class LinkTable;

class LinkBase {
public:
    LinkBase(const LinkBase&) = delete;
    LinkBase& operator=(const LinkBase&) = delete;
    const char* name() const { return name_; }
    virtual bool installed() const = 0;
    virtual void clear() = 0;

protected:
    LinkBase(LinkTable* table, const char* name);
    ~LinkBase() = default;

private:
    const char* name_;
};

template <class Sig> class Link;

template <class R, class... A> class Link<R(A...)> final : public LinkBase {
public:
    using Function = std::function<R(A...)>;
    Link(LinkTable* table, const char* name) : LinkBase(table, name) {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Link> && std::is_constructible_v<Function, F>)
    Link& operator=(F&& fn) {
        fn_ = std::forward<F>(fn);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    template <class... B> R operator()(B&&... args) const { return fn_(std::forward<B>(args)...); }
    bool installed() const override { return static_cast<bool>(fn_); }
    void clear() override { fn_ = nullptr; }

private:
    Function fn_;
};

class LinkTable {
public:
    // Scene tables are installed by a scene's wiring and emptied by ResetScenes; a
    // process table is installed once (when its provider's library is linked).
    enum class Scope { Scene, Process };

    explicit LinkTable(const char* name, Scope scope = Scope::Scene);
    ~LinkTable();
    LinkTable(const LinkTable&) = delete;
    LinkTable& operator=(const LinkTable&) = delete;

    const char* name() const { return name_; }
    const std::vector<LinkBase*>& links() const { return links_; }
    // Every link empty again.
    void Reset();
    // Logs each empty link once per process: "<scene>: link <Table>.<name> is not
    // installed; its calls do nothing" as a warning, or as a debug line when `absent`
    // names it (a part that is not built yet). Returns how many are empty and not absent.
    int ReportMissing(std::string_view scene, std::initializer_list<std::string_view> absent = {}) const;

    // Every scene table empty again, and every report forgotten (tests).
    static void ResetScenes();
    // Every table, in the order they were made.
    static std::vector<LinkTable*> All();

private:
    friend class LinkBase;
    const char* name_;
    Scope scope_;
    std::vector<LinkBase*> links_;
};

// Calls a link (or a plain function object) when it is installed.
template <class F, class... A> inline void CallLink(const F& fn, A&&... args) {
    if (fn) fn(std::forward<A>(args)...);
}

} // namespace engine
