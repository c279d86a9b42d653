#include "track/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/input/synthetic_swipe.h"
#include "platform/physics/box_collider.h"
#include "platform/time/time.h"
#include "runner/game_data.h"
#include "runner/player_action_root.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "track/items_create_manager.h"
#include "track/new_item_base_obstracle.h"
#include "track/new_item_base_props.h"

namespace tavrin {

using engine::SwipeDirection;
using engine::Vec3;

namespace {
constexpr float kLanes[3] = {-2.f, 0.f, 2.f};
constexpr float kHalfWidth = 0.45f;  // hero trigger half width plus a little room
constexpr float kHeroHalfDepth = 0.4f;
// jump when the obstacle's near face is this many seconds away (the body clears 1.2 after ~0.12 s)
constexpr float kJumpLead = 0.27f, kRollLead = 0.22f;
// start a lane change this long before a block
constexpr float kDodgeLead = 0.75f;

int LaneIndex(float x) {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(x - kLanes[i]) < std::fabs(x - kLanes[best])) best = i;
    return best;
}
} // namespace

AutoPlayer::Seen AutoPlayer::Classify(engine::Transform& t) {
    auto& go = t.gameObject();
    Seen s{&t, nullptr, nullptr, Kind::Other};
    if (auto* o = go.GetComponent<NewItemBaseObstracle>()) {
        s.part = o;
        s.box = go.GetComponent<engine::BoxCollider>();
        s.kind = dynamic_cast<CollapseObstracle*>(o) ? Kind::Collapse
                 : dynamic_cast<GrowObstracle*>(o)   ? Kind::Grow
                                                     : Kind::Obstacle;
    } else if (auto* g = go.GetComponent<CoinGroup>()) {
        s.part = g;
        s.kind = Kind::CoinGroup;
    }
    return s;
}

std::array<AutoPlayer::LaneView, 3> AutoPlayer::Look() const {
    std::array<LaneView, 3> lanes{};
    auto* pc = PlayerController::Instance;
    auto* items = ItemsCreateManager::Instance;
    if (!pc || !items) return lanes;
    const Vec3 hero = pc->transform().position();
    const float v = std::max(pc->runSpeed, 1.f);
    const float feet = hero.y;
    if (seenChanges_ != engine::Component::changes) {
        seen_.clear();
        seenChanges_ = engine::Component::changes;
    }
    // Match the list against what was seen, in place: old entries still unread are
    // [r, oldEnd), written ones [0, w), and w never passes r.
    size_t w = 0, r = 0, oldEnd = seen_.size();
    for (auto* t : items->RoadItemsList) {
        size_t k = r;
        while (k < oldEnd && seen_[k].t != t) ++k;
        const bool fresh = k == oldEnd;
        Seen s;
        if (!fresh) {
            s = seen_[k];
            r = k + 1;
        } else {
            s = Classify(*t);
            if (w == r) r = oldEnd = 0;  // its slot holds an unread entry: drop the rest
        }
        if (w == seen_.size())
            seen_.push_back(s);
        else if (fresh || k != w)
            seen_[w] = s;
        ++w;
        auto& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (s.kind == Kind::Obstacle || s.kind == Kind::Grow || s.kind == Kind::Collapse) {
            auto* o = static_cast<NewItemBaseObstracle*>(s.part);
            auto* box = s.box;
            if (!box) continue;
            const auto b = box->bounds();
            Vec3 mn = b.min(), mx = b.max();
            if (mx.y < feet + 0.05f) continue;  // below a raised road the hero runs on
            if (o->itemType == NewItem_LadderObstacle) mn.z = std::min(mn.z, t->position().z);
            const float closing = v + (o->inMoving || o->isMovingObstacle ? o->speed : 0.f);
            const float tNear = (mn.z - (hero.z + kHeroHalfDepth)) / closing;
            const float tFar = (mx.z - (hero.z - kHeroHalfDepth)) / closing;
            if (tFar < 0 || tNear > horizon) continue;
            Need need = Need::Avoid;
            const bool grow = s.kind == Kind::Grow;
            auto* collapse = s.kind == Kind::Collapse ? static_cast<CollapseObstracle*>(o) : nullptr;
            bool standing = false;
            if (collapse) {
                // still upright: it will lie across its own lane and the next one on its fall side
                standing = std::fabs(t->localEulerAngles().z) < 1.f;
                if (standing) {
                    const float side = collapse->CollapseAngel < 0 ? 1.f : -1.f;
                    const float x = t->position().x;
                    mn.x = std::min(x - 0.4f, x + side * 3.2f);
                    mx.x = std::max(x + 0.4f, x + side * 3.2f);
                }
                need = Need::Jump;
            } else if (!grow) {
                switch (o->itemType) {
                case NewItem_RollObstacle: need = Need::Roll; break;
                case NewItem_RollAndJumpObstacle: need = Need::Roll; break;
                case NewItem_JumpObstacle:
                    need = go.name().find("A1") == std::string::npos && mx.y - mn.y < 1.8f ? Need::Jump : Need::Avoid;
                    break;
                default: break;
                }
            }
            for (int i = 0; i < 3; ++i) {
                if (mx.x <= kLanes[i] - kHalfWidth || mn.x >= kLanes[i] + kHalfWidth) continue;
                LaneView& l = lanes[static_cast<size_t>(i)];
                if (need == Need::Avoid) {
                    l.blockAt = std::min(l.blockAt, tNear);
                } else if (tNear < l.actAt) {
                    l.actAt = tNear;
                    l.actEnd = tFar;
                    l.act = need;
                }
            }
        } else {
            // coins and props: something worth steering for
            float tNear = (t->position().z - hero.z) / v;
            if (tNear < 0 || tNear > horizon) continue;
            float x = t->position().x;
            if (t->childCount() > 0 && s.kind == Kind::CoinGroup) {
                // a group counts while it still holds coins
                bool any = false;
                for (auto* c : t->children())
                    if (c->gameObject().activeSelf()) {
                        any = true;
                        x = c->position().x;
                        break;
                    }
                if (!any) continue;
            }
            if (t->position().y > feet + 2.5f) continue;  // up on a wall
            auto& l = lanes[static_cast<size_t>(LaneIndex(x))];
            l.coinAt = std::min(l.coinAt, tNear);
        }
    }
    seen_.resize(w);
    return lanes;
}

void AutoPlayer::Swipe(SwipeDirection dir, const char* why) {
    if (busy()) return;
    // keep the tail of the history, no allocation
    char entry[40];
    const char* d = dir == SwipeDirection::Left ? "L" : dir == SwipeDirection::Right ? "R" : dir == SwipeDirection::Up ? "U" : "D";
    int n = std::snprintf(entry, sizeof entry, " %s@%d:%s", d, frame_, why);
    if (n > 0) {
        size_t len = std::strlen(history.data());
        const size_t add = std::min<size_t>(static_cast<size_t>(n), sizeof entry - 1);
        // drop whole entries from the front until the new one fits
        while (len + add + 1 > history.size()) {
            const char* next = std::strchr(history.data() + 1, ' ');
            const size_t drop = next ? static_cast<size_t>(next - history.data()) : len;
            std::memmove(history.data(), history.data() + drop, len - drop + 1);
            len -= drop;
        }
        std::memcpy(history.data() + len, entry, add);
        history[len + add] = '\0';
    }
    auto built = engine::SyntheticSwipe::Build(dir, engine::Vec2(202.f, 420.f));
    for (size_t k = 0; k < built.size(); ++k) steps_[k] = Step{frame_ + built[k].frameOffset, built[k].event};
    stepCount_ = static_cast<int>(built.size());
    stepNext_ = 0;
    busyUntil_ = frame_ + engine::SyntheticSwipe::kFrames;
    swipes += 1;
    PushDue();
}

void AutoPlayer::PushDue() {
    while (stepNext_ < stepCount_ && steps_[static_cast<size_t>(stepNext_)].frame <= frame_) {
        engine::InputEvents::Push(steps_[static_cast<size_t>(stepNext_)].event);
        ++stepNext_;
    }
}

void AutoPlayer::AutoRevive() {
    auto* pc = PlayerController::Instance;
    if (!pc) return;
    const float dt = engine::Time::unscaledDeltaTime;
    // latched: a swipe on a frozen run may change the hero's state before the revive
    if ((pc->playerState == PlayerState_Dead && startingFor_ < 0) || deadFor_ >= 0) {
        deadFor_ = deadFor_ < 0 ? 0 : deadFor_ + dt;
        // the offer opens 1.5 s after the crash
        if (deadFor_ >= 1.7f) {
            deadFor_ = -1;
            startingFor_ = 0;
            revives += 1;
            pc->PlayerRevive();
        }
        return;
    }
    if (startingFor_ < 0) return;
    startingFor_ += dt;
    // the transition overlay starts the run about 2 s after a revive; start it when nobody does
    if (!GameData::Instance()->pauseRun) {
        startingFor_ = -1;
    } else if (startingFor_ >= 2.5f) {
        startingFor_ = -1;
        pc->StartRun();
    }
}

void AutoPlayer::Tap() {
    if (busy()) return;
    engine::InputEvent e;
    e.x = 202.f;
    e.y = 420.f;
    e.pointerId = 0;
    e.button = 1;
    e.type = engine::InputEvent::Type::PointerDown;
    steps_[0] = Step{frame_, e};
    e.type = engine::InputEvent::Type::PointerUp;
    steps_[1] = Step{frame_ + 1, e};
    stepCount_ = 2;
    stepNext_ = 0;
    busyUntil_ = frame_ + 3;
    PushDue();
}

void AutoPlayer::TutorialStep() {
    // a beat between tries, as a player reads the step
    if (frame_ % 20 != 0) return;
    static constexpr SwipeDirection kTries[] = {SwipeDirection::Right, SwipeDirection::Left, SwipeDirection::Up,
                                                SwipeDirection::Down};
    const int k = tutorialTry_++ % 5;
    if (k == 0)
        Tap();
    else
        Swipe(kTries[k - 1], "guide");
}

void AutoPlayer::Update() {
    ++frame_;
    PushDue();
    if (autoRevive) AutoRevive();
    if (!enabledPlay || busy()) return;
    if (auto& guide = RunLinks::Get().guideInShow; guide && guide()) {
        TutorialStep();
        return;
    }
    auto* pc = PlayerController::Instance;
    if (!pc || pc->playerState == PlayerState_Dead || GameData::Instance()->pauseRun || !pc->inRoadNode) return;
    if (pc->isFlying() || pc->playerState == PlayerState_Fly) return;  // nothing on the road can hurt in flight

    const auto lanes = Look();
    const float x = pc->transform().position().x;
    const int cur = LaneIndex(x);
    const LaneView& here = lanes[static_cast<size_t>(cur)];
    const bool changing = pc->m_bChangeLane;

    // 1. a block ahead in this lane: move to the neighbour that stays clear longest
    auto clearFor = [&](int i) {
        const LaneView& l = lanes[static_cast<size_t>(i)];
        float t = l.blockAt;
        // a jump or roll that comes too soon after the move is as bad as a block
        if (l.act != Need::Nothing && l.actAt < 0.18f) t = std::min(t, l.actAt);
        return t;
    };
    if (!changing && here.blockAt < kDodgeLead) {
        int best = -1;
        float bestT = here.blockAt + 0.05f;
        for (int n : {cur - 1, cur + 1}) {
            if (n < 0 || n > 2) continue;
            const float t = clearFor(n);
            if (t > bestT) {
                bestT = t;
                best = n;
            }
        }
        // both neighbours blocked as well: go two lanes over when the far side is clear
        if (best < 0 && cur != 1) {
            const int far = cur == 0 ? 2 : 0;
            if (clearFor(1) > 0.25f && clearFor(far) > here.blockAt) best = 1;
        }
        if (best >= 0) {
            Swipe(best < cur ? SwipeDirection::Left : SwipeDirection::Right, "dodge");
            return;
        }
    }

    // 2. something to jump or roll in this lane
    if (here.act != Need::Nothing && here.actAt < here.blockAt) {
        if (here.act == Need::Jump && here.actAt <= kJumpLead && pc->playerState != PlayerState_Jump) {
            Swipe(SwipeDirection::Up, "jump");
            return;
        }
        if (here.act == Need::Roll && here.actAt <= kRollLead) {
            if (pc->playerState != PlayerState_Roll) {
                Swipe(SwipeDirection::Down, "roll");
                return;
            }
            // a roll from an earlier obstacle ends too soon: hop out of it, and roll again from the air
            auto& roll = pc->actionRoot->action_roll;
            if (roll.animTime - roll.actionActiveTime < here.actEnd + 0.05f) {
                Swipe(SwipeDirection::Up, "hop");
                return;
            }
        }
        if (here.actAt < 0.6f) return;  // hold the lane until it is passed
    }

    // 3. nothing pressing: drift towards coins in a neighbouring lane that is clear
    if (!changing && here.blockAt > 1.5f && here.actAt > 0.8f && here.coinAt > 1.2f) {
        for (int n : {cur - 1, cur + 1}) {
            if (n < 0 || n > 2) continue;
            const LaneView& l = lanes[static_cast<size_t>(n)];
            if (l.coinAt < 1.2f && clearFor(n) > 1.5f && l.actAt > 0.8f) {
                Swipe(n < cur ? SwipeDirection::Left : SwipeDirection::Right, "coins");
                return;
            }
        }
    }
}

} // namespace tavrin
