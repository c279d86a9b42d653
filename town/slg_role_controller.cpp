/*
 * Walks, turns and draws one figure on the town map. MoveTo asks a building for a point and fills
 * path; Update then uses path up frame by frame and, once it is empty, has the figure turn to the
 * building and say a line. Turning only stores a yaw in facing_; Present turns that yaw into a
 * flip, the position into a drawing order, and the chosen character into a picture. A change of
 * place or yaw therefore needs a Present after it to be seen at once, though Update also calls it
 * each frame.
 */
#include "town/slg_role_controller.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "platform/ui/sprite_resources.h"
#include "profile/new_player_data.h"
#include "town/anim_object_show.h"
#include "town/base_slg_building.h"
#include "town/role_cloud_controller.h"
#include "town/town_map.h"
#include "town/town_nav_mesh.h"
#include "town/town_trace.h"

namespace tavrin {

using engine::Vec2;
using engine::Vec3;

namespace {

// PlayRandomShow draws an index below 5, so that number and this array's length have to change
// together.
constexpr const char* kShows[5] = {"Show1", "Show2", "Show3", "Show4", "Show5"};

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

} // namespace

// A xorshift step on rng_, then the remainder, giving 0 to n - 1. A state of zero would stay zero
// for good, which is why the seed must not be zero. For n of 1 or less the answer is 0, but the
// sequence still advances.
int SLGRoleController::Pick(int n) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return n <= 1 ? 0 : static_cast<int>(rng_ % static_cast<uint32_t>(n));
}

// Draws one of 2^20 even steps and divides by 2^20 - 1, so both ends can come out: a draw of 0
// gives lo, 1048575 gives hi.
float SLGRoleController::Pick(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Pick(1 << 20)) / static_cast<float>((1 << 20) - 1);
}

void SLGRoleController::Awake() {
    instance = this;
    // Setting the lowest bit keeps the state from being zero, whatever the seed.
    rng_ = static_cast<uint32_t>(engine::Random::seed() * 2246822519u) | 1u;
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
}

void SLGRoleController::OnDestroy() {
    // A newer controller may already have registered itself; its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

void SLGRoleController::OnEnable() {
    // the routine ends while the town is hidden (a run): it starts again with the town
    StartRoutine("Greeting", Greeting());
    Present();
}

engine::Routine SLGRoleController::Greeting() {
    for (;;) {
        co_await engine::WaitSeconds(Pick(5.f, 10.f));
        // A greeting that falls due during a walk is dropped, not put off: the next chance comes
        // after another 5 to 10 seconds.
        if (!isMoving) PlayRandomShow();
    }
}

Vec2 SLGRoleController::at() const { return Flat(transform().position()); }

void SLGRoleController::ThreeDLookAtTwoD(Vec2 target) {
    Vec2 d = target - at();
    // The angle of the direction, negated and shifted by 90: a target to the right gives 90, one
    // straight up 0, one to the left -90, one straight down 180.
    facing_ = -std::atan2(d.y, d.x) * 180.f / 3.14159265f + 90.f;
}

void SLGRoleController::SetTo(const AnimObjectShow& target) {
    if (!target.tempNavPoint) return;
    Vec3 p = transform().position(), nav = target.tempNavPoint->position();
    // Only x and y come from the nav point; the figure keeps its own z.
    transform().set_position(Vec3{nav.x, nav.y, p.z});
    ThreeDLookAtTwoD(Flat(target.transform().position()));
    Present();
}

void SLGRoleController::SetTo(Vec3 pos) {
    transform().set_position(pos);
    ThreeDLookAtTwoD(Flat(pos));
    Present();
}

void SLGRoleController::SetToIdle() {
    if (anim) anim->Play("Run");
}

void SLGRoleController::PlayRandomShow() {
    const char* show = kShows[Pick(5)];
    if (anim) anim->Play(show);
    TownTrace::HeroGreet(show);
}

int SLGRoleController::RepeatedLine(int sends, int lineCount) {
    if (lineCount <= 0) return -1;
    int line = sends < 6 ? Pick(2) : sends < 9 ? Pick(3) : 2;
    // the table may hold fewer than three lines
    return std::min(line, lineCount - 1);
}

void SLGRoleController::Say(BaseSLGBuilding& building, int line) {
    const auto& words = building.LocalWords();
    // Also turns away the -1 that RepeatedLine gives for a building without lines.
    if (line < 0 || line >= static_cast<int>(words.size())) return;
    if (auto* cloud = RoleCloudController::instance) cloud->ShowWords(words[static_cast<size_t>(line)]);
    TownTrace::HeroLine(building.id, line, words[static_cast<size_t>(line)]);
}

void SLGRoleController::MoveTo(BaseSLGBuilding* building) {
    if (isMoving || !building) return;
    Vec2 point = building->GetRandomPoint();
    targetBuilding = building;
    Vec2 from = at();
    // Closer than 0.1 units counts as being there already: no walk starts, and the count picks the
    // line. A walk sets the count to 1, so the next send that finds the figure in place makes it
    // 2.
    if (glm::length(point - from) < 0.1f) {
        ++thisTargetNum;
        ThreeDLookAtTwoD(Flat(building->transform().position()));
        Say(*building, RepeatedLine(thisTargetNum, static_cast<int>(building->LocalWords().size())));
        return;
    }
    if (navMesh) {
        if (!navMesh->FindPath(from, point, found_)) {
            // nowhere to go: the figure stays where it is and says nothing
            path.clear();
            TownTrace::HeroNoPath(building->id);
            return;
        }
    } else {
        // The start point goes in as well. Update reaches it without moving, drops it and hides
        // the cloud, so old words vanish as the walk begins.
        found_.clear();
        found_.push_back(from);
        found_.push_back(point);
    }
    path.assign(found_.begin(), found_.end());
    thisTargetNum = 1;
    if (anim) {
        anim->SetBool("IsRun", true);
        anim->Play("run");
    }
    isMoving = true;
    TownTrace::HeroWalk(building->id, static_cast<int>(path.size()));
}

void SLGRoleController::Update() {
    if (!path.empty()) {
        Vec2 here = at(), next = path.front();
        Vec2 d = next - here;
        float len = glm::length(d), step = moveSpeed * engine::Time::deltaTime;
        // A remaining distance within one step lands exactly on the point, which also keeps a zero
        // length out of the division. At speed 1.6 and 1/60 s a step is about 0.027 units; what is
        // left of it is not carried on to the next point.
        Vec2 moved = len <= step ? next : here + d * (step / len);
        transform().set_position(Vec3{moved, 0});
        if (glm::length(next - moved) < 0.01f) {
            path.erase(path.begin());
            if (auto* cloud = RoleCloudController::instance) cloud->Hide();
        } else {
            ThreeDLookAtTwoD(next);
        }
    }
    // Clearing isMoving makes the arrival happen once per walk. It comes after the Hide above, so
    // the line said here is not wiped in the same frame.
    if (path.empty() && isMoving) {
        isMoving = false;
        if (targetBuilding) {
            TownTrace::HeroArrive(targetBuilding->id);
            int lines = static_cast<int>(targetBuilding->LocalWords().size());
            if (lines > 0) Say(*targetBuilding, Pick(lines));
            ThreeDLookAtTwoD(Flat(targetBuilding->transform().position()));
        }
    }
    if (path.empty() && anim) anim->SetBool("IsRun", false);
    Present();
}

void SLGRoleController::Dress(int characterId) {
    dressed_ = characterId;
    if (!figure) return;
    // the character's own figure once its pictures exist, the town's cat until then
    std::string name = "CharacterFigure/" + std::to_string(characterId);
    std::shared_ptr<engine::Sprite> picture;
    if (characterId > 0 && engine::SpriteResources::Has(name)) {
        picture = engine::SpriteResources::Get(name);
        pictureFacesLeft_ = figureFacesLeft;
    }
    if (!picture || picture->placeholder) {
        picture = fallbackPicture;
        pictureFacesLeft_ = fallbackFacesLeft;
    }
    figure->sprite = picture;
    if (picture && picture->h > 0) {
        // The picture's height in units is h / pixelsPerUnit. With figureHeight 0.5, a picture of
        // 200 pixels at 100 per unit is 2 units tall and gets scale 0.25.
        float s = figureHeight / (picture->h / picture->pixelsPerUnit);
        figure->transform().set_localScale(Vec3{s, s, 1});
    }
}

void SLGRoleController::Present() {
    if (!figure) return;
    // the equipped character may change in the character window
    int chosen = dressed_;
    if (NewPlayerData::HasInstance()) {
        try {
            // If the profile throws here, chosen keeps the character already worn.
            chosen = NewPlayerData::Instance().GetChosenCharacter();
        } catch (const std::exception&) {
        }
    }
    // A figure still without a sprite is dressed again at each call, even when the character is
    // the same.
    if (chosen != dressed_ || !figure->sprite) Dress(chosen);
    float s = std::sin(facing_ * engine::mathf::Deg2Rad);
    // straight up or down the screen keeps the last turn
    if (std::abs(s) > 1e-3f) figure->flipX = (s < 0) != pictureFacesLeft_;
    figure->sortingOrder = TownFigureOrder(at());
    if (shadow) shadow->sortingOrder = figure->sortingOrder - 1;
}

} // namespace tavrin
