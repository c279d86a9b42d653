/*
 * Keeps running tweens in one list and finished ones in another, so that starting a tween can
 * reuse an old object. A factory goes through Make, which registers the frame hook and the scene
 * listener, readies a tween and appends it to the running list. Step advances the entries that
 * were there when it began. Ended tweens stay in place, merely inactive, until Compact moves them
 * to the spares; it does so only when no stepping or killing loop is under way, so callbacks can
 * start and kill tweens freely.
 */
#include "platform/tween/tweens.h"

#include <algorithm>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace engine {

struct TweenInternals {
struct State {
    // Owned through pointers, so a Tween keeps its address when this vector grows or is reordered.
    std::vector<std::unique_ptr<Tween>> running;
    std::vector<std::unique_ptr<Tween>> spare;  // finished tweens kept for reuse
    int hook = 0;
    int freeListener = 0;
    // A depth, not a flag: a callback run by Step may call Kill, which raises it a second time.
    int stepping = 0;
    bool dirty = false;
};
static State& S() {
    static State s;
    return s;
}

static void EnsureRegistered() {
    State& s = S();
    // Zero capacity marks the first call. The reserve below makes it non-zero, and removing
    // elements never lowers it, so the spares are made once.
    if (s.running.capacity() == 0) {
        // tweens for a busy screen made up front: starting one mid-game takes a spare
        constexpr size_t kSpare = 48;
        s.running.reserve(4 * kSpare);
        s.spare.reserve(4 * kSpare);
        for (size_t i = 0; i < kSpare; ++i) {
            s.spare.emplace_back(new Tween());
            s.spare.back()->BuildCurve();
        }
    }
    auto& app = Application::Get();
    // hooks outlive Application::Shutdown, but a test may remove them: check, not just remember
    if (s.hook == 0 || !app.HasHook(s.hook)) s.hook = app.AddHook(FramePhase::Tweens, [] { Tweens::Update(); });
    if (s.freeListener == 0) {
        s.freeListener = Scene::AddFreeListener([](Scene&, GameObject* go) {
            State& st = S();
            for (auto& t : st.running) {
                // The tween is only marked here, since this can run from a callback inside a
                // stepping loop. A tween without a link never matches a single object and goes
                // only when the whole scene does.
                if (!t->active()) continue;
                // a whole scene going takes every tween with it: setters point into it
                if (!go || t->link_ == go) {
                    t->alive_ = false;
                    st.dirty = true;
                }
            }
        });
    }
}

static void Compact() {
    State& s = S();
    // While a loop is running, dirty stays set, so the outermost loop's own call does the work.
    if (!s.dirty || s.stepping > 0) return;
    s.dirty = false;
    auto& r = s.running;
    size_t keep = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        // Live tweens slide forward in their old order and dead ones drift to the end. With A and
        // C dead in A B C D, the swaps give B A C D, then B D C A; keep is 2, and A and C become
        // spares.
        if (r[i]->active()) {
            if (keep != i) std::swap(r[keep], r[i]);
            ++keep;
        }
    }
    while (r.size() > keep) {
        s.spare.push_back(std::move(r.back()));
        r.pop_back();
    }
}

template <class Pred> static int KillWhere(Pred pred, bool complete) {
    State& s = S();
    int n = 0;
    ++s.stepping;  // completions may start tweens: keep indexes stable
    // The count is fixed before the loop, so a tween started by a completion handler survives even
    // if it matches.
    size_t count = s.running.size();
    for (size_t i = 0; i < count; ++i) {
        // The raw pointer stays good even if a callback appends to the list and its storage moves.
        Tween* t = s.running[i].get();
        if (!t->active() || !pred(*t)) continue;
        t->Kill(complete);
        ++n;
    }
    --s.stepping;
    if (n) s.dirty = true;
    Compact();
    return n;
}
};

namespace {
using TI = TweenInternals;
} // namespace

// Every factory starts here. The returned reference is to the object itself, so moving its owner
// into the list does not disturb it.
Tween& Tweens::Make() {
    TI::EnsureRegistered();
    TI::State& s = TI::S();
    std::unique_ptr<Tween> t;
    if (!s.spare.empty()) {
        t = std::move(s.spare.back());
        s.spare.pop_back();
    } else {
        t.reset(new Tween());
    }
    // A spare still carries the settings of its last use, so they are cleared before it is marked
    // alive.
    t->Reset();
    t->alive_ = true;
    Tween& ref = *t;
    s.running.push_back(std::move(t));
    return ref;
}

// Fills in what transform tweens share. No start value is stored here, because it is read when the
// tween starts; a negative duration becomes 0.
Tween& Tweens::MakeTransform(Transform& tr, int kind, float seconds, Vec3 to) {
    Tween& t = Make();
    t.kind_ = static_cast<Tween::Kind>(kind);
    t.transform_ = &tr;
    t.link_ = &tr.gameObject();
    t.target_ = &tr;
    t.duration_ = std::max(0.f, seconds);
    t.to_ = to;
    return t;
}

Tween& Tweens::Move(Transform& t, Vec3 to, float s) {
    return MakeTransform(t, static_cast<int>(Tween::Kind::Move), s, to);
}
Tween& Tweens::LocalMove(Transform& t, Vec3 to, float s) {
    return MakeTransform(t, static_cast<int>(Tween::Kind::LocalMove), s, to);
}

// The single number is spread over all three components of the end value, and axis_ records which
// one the tween is for.
#define TAVRIN_AXIS_TWEEN(Name, kindName, axisIndex)                                   \
    Tween& Tweens::Name(Transform& t, float to, float s) {                              \
        Tween& tw = MakeTransform(t, static_cast<int>(Tween::Kind::kindName), s, Vec3(to)); \
        tw.axis_ = axisIndex;                                                           \
        return tw;                                                                      \
    }
TAVRIN_AXIS_TWEEN(MoveX, MoveAxis, 0)
TAVRIN_AXIS_TWEEN(MoveY, MoveAxis, 1)
TAVRIN_AXIS_TWEEN(MoveZ, MoveAxis, 2)
TAVRIN_AXIS_TWEEN(LocalMoveX, LocalMoveAxis, 0)
TAVRIN_AXIS_TWEEN(LocalMoveY, LocalMoveAxis, 1)
TAVRIN_AXIS_TWEEN(LocalMoveZ, LocalMoveAxis, 2)
#undef TAVRIN_AXIS_TWEEN

Tween& Tweens::Rotate(Transform& t, Vec3 eulerTo, float s) {
    return MakeTransform(t, static_cast<int>(Tween::Kind::Rotate), s, eulerTo);
}
Tween& Tweens::LocalRotate(Transform& t, Vec3 eulerTo, float s) {
    return MakeTransform(t, static_cast<int>(Tween::Kind::LocalRotate), s, eulerTo);
}
Tween& Tweens::Scale(Transform& t, Vec3 to, float s) {
    return MakeTransform(t, static_cast<int>(Tween::Kind::Scale), s, to);
}

Tween& Tweens::ShakeScale(Transform& t, float s, float strength, int vibrato, float randomness) {
    // The end value slot carries the randomness in degrees, because a shake returns to its start
    // and has no other end value.
    Tween& tw = MakeTransform(t, static_cast<int>(Tween::Kind::ShakeScale), s, Vec3(randomness));
    tw.shakeStrength_ = Vec3(strength);
    tw.shakeCount_ = vibrato;
    return tw;
}

Tween& Tweens::Value(float from, float to, float s, std::function<void(float)> setter) {
    Tween& tw = Make();
    tw.kind_ = Tween::Kind::Value;
    tw.from_ = Vec3(from);
    tw.to_ = Vec3(to);
    // There is no transform to read a start from, so the given one is marked as final. Link and
    // target are not set here; use SetLink or SetTarget to tie the tween to something.
    tw.fromGiven_ = true;
    tw.duration_ = std::max(0.f, s);
    tw.setter_ = std::move(setter);
    return tw;
}

int Tweens::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them.
    if (!target) return 0;
    return TI::KillWhere([target](const Tween& t) { return t.target_ == target; }, complete);
}

int Tweens::Kill(const std::string& id, bool complete) {
    return TI::KillWhere([&id](const Tween& t) { return t.id_ == id; }, complete);
}

void Tweens::KillAll(bool complete) {
    TI::KillWhere([](const Tween&) { return true; }, complete);
}

bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    for (auto& t : TI::S().running)
        if (t->active() && t->target_ == target) return true;
    return false;
}

bool Tweens::IsTweening(const std::string& id) {
    for (auto& t : TI::S().running)
        if (t->active() && t->id_ == id) return true;
    return false;
}

// Counts instead of taking the list's size, because ended tweens stay listed until the next
// compaction.
int Tweens::activeCount() {
    int n = 0;
    for (auto& t : TI::S().running)
        if (t->active()) ++n;
    return n;
}

void Tweens::Update() { Step(Time::deltaTime, Time::unscaledDeltaTime); }

void Tweens::Step(float scaledDt, float unscaledDt) {
    TI::State& s = TI::S();
    ++s.stepping;
    // tweens started by callbacks during this step get their first step next time
    size_t n = s.running.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = s.running[i].get();
        // Ended since the last compaction, perhaps by a callback earlier in this very step.
        if (!t->active()) {
            s.dirty = true;
            continue;
        }
        try {
            if (t->Advance(t->ignoreTimeScale_ ? unscaledDt : scaledDt)) s.dirty = true;
        } catch (const std::exception& e) {
            LogLine(LogLevel::Error) << "tween " << t->id_ << " failed: " << e.what();
            // A tween that throws is dropped without completing, and the others still get their
            // step.
            t->alive_ = false;
            s.dirty = true;
        } catch (...) {
            // anything else too: escaping would leave the step counter raised for good
            LogLine(LogLevel::Error) << "tween " << t->id_ << " failed";
            t->alive_ = false;
            s.dirty = true;
        }
    }
    // Must come before Compact, which does nothing while the counter is above zero.
    --s.stepping;
    TI::Compact();
}

} // namespace engine
