/*
 * Recycles scene objects by template. Spawn takes the newest idle instance from the template's
 * bucket or has Templates build one, and Despawn parks it under an inactive holder and puts it
 * back in that bucket. instances_ is the master record: an entry points to its bucket and, while
 * handed out, holds its index in spawnedList_, so the marking and forgetting steps must keep all
 * three in line. The scene's free listener drops objects that die elsewhere.
 */
#include "platform/content/pool.h"

#include <algorithm>
#include <stdexcept>

#include "platform/content/i_poolable.h"
#include "platform/content/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine {

Pool::Pool(std::string name) : name_(std::move(name)) {
    // instances destroyed behind the pool's back (with their scene, or by a parent) are forgotten
    listener_ = Scene::AddFreeListener([this](Scene&, GameObject* go) {
        if (!go) return;
        // The holder can die with its scene; null makes Holder build a new one when next asked.
        if (go == holder_) holder_ = nullptr;
        if (instances_.count(go)) Forget(go);
    });
}

// The listener captures this, so it must be removed before the pool is gone.
Pool::~Pool() { Scene::RemoveFreeListener(listener_); }

Pool::Bucket* Pool::FindBucket(std::string_view name) {
    auto it = buckets_.find(name);
    return it == buckets_.end() ? nullptr : &it->second;
}

Pool::Bucket& Pool::GetBucket(std::string_view name) {
    if (Bucket* b = FindBucket(name)) return *b;
    auto [it, ok] = buckets_.emplace(std::string(name), Bucket{});
    it->second.name = it->first;
    return it->second;
}

// `near` only picks the scene when a holder has to be made; an existing holder is returned
// whatever scene `near` is in.
GameObject* Pool::Holder(GameObject* near) {
    if (!holder_) {
        Scene* s = near ? &near->scene() : Scene::Active();
        if (!s) throw std::logic_error("pool " + name_ + " used without an active scene");
        holder_ = &GameObject::Create(*s, "[Pool " + name_ + "]");
        holder_->SetActive(false);
    }
    return holder_;
}

// Records the pose and the poolables as they stand now, so it has to run before the instance is
// handed to a caller. Spawn restores this pose on reuse, and an IPoolable added later is not told
// of spawns.
Pool::Instance& Pool::Adopt(GameObject& go, Bucket& b) {
    Instance& inst = instances_[&go];
    inst.bucket = &b;
    Transform& t = go.transform();
    inst.position = t.localPosition();
    inst.rotation = t.localRotation();
    inst.scale = t.localScale();
    go.GetComponentsInChildren<IPoolable>(inst.poolables, true);
    ++b.total;
    // room for every instance of the template, so taking one back never allocates
    if (b.idle.capacity() < b.total) b.idle.reserve(std::max<size_t>(b.total, b.idle.capacity() * 2));
    // Room for every instance being out at once, so MarkSpawned does not allocate. With 9
    // instances and a capacity of 8 it reserves 16.
    if (spawnedList_.capacity() < instances_.size())
        spawnedList_.reserve(std::max(instances_.size(), spawnedList_.capacity() * 2));
    return inst;
}

void Pool::MarkSpawned(GameObject& go, Instance& inst) {
    inst.spawned = true;
    inst.listIndex = spawnedList_.size();
    spawnedList_.push_back(&go);
    ++spawned_;
}

// Removes in constant time by moving the last entry into the freed place: with A, B, C out, taking
// back A leaves C, B and sets C's listIndex to 0. The instance must be spawned, as listIndex is
// stale otherwise. Adding it to the idle list is left to the caller.
void Pool::MarkIdle(GameObject& go, Instance& inst) {
    (void)go;
    inst.spawned = false;
    size_t i = inst.listIndex;
    GameObject* last = spawnedList_.back();
    spawnedList_[i] = last;
    instances_[last].listIndex = i;
    spawnedList_.pop_back();
    --spawned_;
}

void Pool::Forget(GameObject* go) {
    auto it = instances_.find(go);
    if (it == instances_.end()) return;
    Instance& inst = it->second;
    if (inst.spawned) {
        MarkIdle(*go, inst);
    } else {
        std::erase(inst.bucket->idle, go);
    }
    // inst lives inside the map entry, so the bucket is updated before the erase.
    --inst.bucket->total;
    instances_.erase(it);
}

// An idle instance is enough even if its template has been unregistered since, because Spawn then
// does not ask Templates.
GameObject* Pool::TrySpawn(std::string_view templateName, Transform* parent) {
    Bucket* b = FindBucket(templateName);
    if ((!b || b->idle.empty()) && !Templates::Has(templateName)) {
        LogLine(LogLevel::Warning) << "pool " << name_ << ": no template '" << templateName << "'";
        return nullptr;
    }
    return &Spawn(templateName, parent);
}

void Pool::MakeRoomUnder(Transform* parent) {
    // a parent that is full gets room for every idle instance at once: growing one child at
    // a time would allocate again at each new high deep into a game
    if (!parent || parent->children().size() < parent->children().capacity()) return;
    // The difference counts idle instances of all templates, including the one Spawn has just
    // popped but not yet marked. With 8 children, 10 instances and 4 out, it asks for room for 14.
    parent->ReserveChildren(parent->children().size() + (instances_.size() - spawned_));
}

GameObject& Pool::Spawn(std::string_view templateName, Transform* parent) {
    Bucket* b = FindBucket(templateName);
    if (b && !b->idle.empty()) {
        GameObject* go = b->idle.back();
        b->idle.pop_back();
        Instance& inst = instances_.find(go)->second;
        Transform& t = go->transform();
        MakeRoomUnder(parent);
        // Parent and pose are set before SetActive, so handlers run by the activation see the
        // instance in place.
        t.SetParent(parent, false);
        t.set_localPosition(inst.position);
        t.set_localRotation(inst.rotation);
        t.set_localScale(inst.scale);
        // Marked before activation, so IsSpawned already answers true inside those handlers.
        MarkSpawned(*go, inst);
        go->SetActive(true);
        for (auto* p : inst.poolables) p->OnSpawned();
        return *go;
    }
    GameObject& go = Templates::Instantiate(templateName, parent);
    // b is still valid if the builder used this pool itself, since map entries do not move when
    // others are added.
    Instance& inst = Adopt(go, b ? *b : GetBucket(templateName));
    MarkSpawned(go, inst);
    go.SetActive(true);
    for (auto* p : inst.poolables) p->OnSpawned();
    return go;
}

bool Pool::Despawn(GameObject& go) {
    auto it = instances_.find(&go);
    if (it == instances_.end()) {
        LogLine(LogLevel::Warning) << "pool " << name_ << ": '" << go.name() << "' is not one of its instances";
        return false;
    }
    Instance& inst = it->second;
    if (!inst.spawned) return false;
    for (auto* p : inst.poolables) p->OnDespawned();
    // a callback may have taken it back already, or destroyed it
    it = instances_.find(&go);
    if (it == instances_.end() || !it->second.spawned) return false;
    // Marked idle before deactivation, so a disable handler that calls Despawn again just gets
    // false.
    MarkIdle(go, it->second);
    go.SetActive(false);
    go.transform().SetParent(&Holder(&go)->transform(), false);
    // Joins the idle list last, so Spawn cannot pick an instance that is only half put away.
    it->second.bucket->idle.push_back(&go);
    return true;
}

void Pool::DespawnAll() {
    // newest first, so the order is the same on every run
    while (!spawnedList_.empty()) {
        size_t before = spawnedList_.size();
        Despawn(*spawnedList_.back());
        // With 5 out, a callback that spawns a replacement leaves 5 again and the loop ends, so
        // instances may still be out afterwards.
        if (spawnedList_.size() >= before) break;  // a callback keeps spawning: stop rather than spin
    }
}

// `count` is compared with the total, handed-out instances included: with 3 out and 2 idle, asking
// for 8 builds 3. Zero or less builds nothing.
void Pool::Prewarm(std::string_view templateName, int count) {
    Bucket& b = GetBucket(templateName);
    while (static_cast<int>(b.total) < count) {
        // built under the inactive holder, so nothing wakes until it is first handed out
        GameObject& go = Templates::Instantiate(templateName, &Holder(nullptr)->transform());
        // Clears the object's own flag too, so leaving the holder does not activate it and Spawn's
        // SetActive(true) does.
        go.SetActive(false);
        Adopt(go, b);
        b.idle.push_back(&go);
        prepared_.clear();
        go.GetComponentsInChildren<Component>(prepared_, true);
        for (Component* c : prepared_) c->Prepare();
    }
}

bool Pool::IsSpawned(const GameObject& go) const {
    auto it = instances_.find(&go);
    return it != instances_.end() && it->second.spawned;
}

bool Pool::Owns(const GameObject& go) const { return instances_.count(&go) > 0; }

size_t Pool::despawnedCount() const { return instances_.size() - spawned_; }

// Searches without creating a bucket, so an unknown template gives 0.
size_t Pool::Count(std::string_view templateName) const {
    auto it = buckets_.find(templateName);
    return it == buckets_.end() ? 0 : it->second.total;
}

size_t Pool::IdleCount(std::string_view templateName) const {
    auto it = buckets_.find(templateName);
    return it == buckets_.end() ? 0 : it->second.idle.size();
}

} // namespace engine
