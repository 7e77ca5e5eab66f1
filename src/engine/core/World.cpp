#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

/// One copy of a recycled template, as its recipe built it: every object of its tree (root first,
/// depth first) with what the engine puts back when the copy is kept for reuse.
struct CopyRecord {
    const Template* from = nullptr;
    struct Member {
        SceneObject* object;
        SceneObject* parent;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
        bool active;
        int layer;
        std::size_t children;
        std::size_t firstComponent;  ///< into components
        std::size_t componentCount;
    };
    std::vector<Member> members;
    struct Switch {
        Component* component;
        bool enabled;
    };
    std::vector<Switch> components;
    bool kept = false;
};

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // A clean quit: every object gets its disabled and destroyed hooks, roots in creation order.
    keepCopies_ = false;
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
        if (!o->parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) destroyNow(*r);
    objects_.clear();
    keptObjects_.clear();  // never created, so no hooks to run
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) setParentOf(o, parent);
    if (building_ > 0) {
        if (!parent) builtRoots_.push_back(&o);
    } else if (!parent || parent->born_) {
        o.born_ = true;  // empty, so there is nothing to call yet
    }
    return o;
}

Template& World::registerTemplate(std::string name, Recipe recipe) {
    std::string key = name;
    Template& t = templates_[key];
    t = Template{std::move(name), std::move(recipe)};
    return t;
}

const Template* World::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

SceneObject& World::buildCopy(const Template& t) {
    ++building_;
    const std::size_t mark = builtRoots_.size();
    SceneObject& root = t.recipe(*this);
    --building_;
    // Objects the recipe made are this copy's; forget them as separate roots.
    builtRoots_.resize(mark);
    return root;
}

void World::placeCopy(SceneObject& root, SceneObject* parent) {
    if (parent) root.setParent(parent, true);
    if (building_ > 0) {
        if (!parent) builtRoots_.push_back(&root);
    } else {
        birth(root);
    }
}

SceneObject& World::instantiate(const Template& t, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
    SceneObject* kept = takeKeptCopy(t);
    SceneObject& root = kept ? *kept : buildCopy(t);
    if (!kept && t.recycle && building_ == 0) recordCopy(t, root);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    placeCopy(root, parent);
    return root;
}

SceneObject& World::instantiate(const Template& t) {
    SceneObject* kept = takeKeptCopy(t);
    SceneObject& root = kept ? *kept : buildCopy(t);
    if (!kept && t.recycle && building_ == 0) recordCopy(t, root);
    placeCopy(root, nullptr);
    return root;
}

// ---- recycled copies ----

void World::recordCopy(const Template& t, SceneObject& root) {
    auto r = std::make_unique<CopyRecord>();
    r->from = &t;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const Transform& tr = o->transform();
        r->members.push_back({o, o->parent_, tr.localPosition(), tr.localRotation(), tr.localScale(), o->activeSelf_,
                              o->layer, o->children_.size(), r->components.size(), o->components_.size()});
        for (auto& c : o->components_) r->components.push_back({c.get(), c->enabled_});
        o->copy_ = r.get();
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    ++copyCounts_[&t];
    copies_.push_back(std::move(r));
}

std::size_t World::copiesOf(const Template& t) const {
    auto it = copyCounts_.find(&t);
    return it == copyCounts_.end() ? 0 : it->second;
}

void World::prepareCopies(const Template& t, std::size_t count) {
    if (!t.recycle) return;
    prepareRequests_.emplace_back(&t, count);
    if (building_ == 0) prepareRequested();
}

void World::prepareRequested() {
    std::vector<std::pair<const Template*, std::size_t>> requests;
    requests.swap(prepareRequests_);
    for (auto [t, count] : requests)
        while (copiesOf(*t) < count) {
            SceneObject& root = buildCopy(*t);
            recordCopy(*t, root);
            keep(*root.copy_);
        }
    moveKeptOut();
}

SceneObject* World::takeKeptCopy(const Template& t) {
    if (!t.recycle || building_ > 0) return nullptr;
    auto it = kept_.find(&t);
    if (it == kept_.end() || it->second.empty()) return nullptr;
    CopyRecord* r = it->second.back();
    it->second.pop_back();
    r->kept = false;
    moveKeptOut();  // a copy kept this frame may still wait in objects_
    // Back among the scene's objects, at the end, as a new copy would be.
    for (const auto& m : r->members) {
        const std::size_t slot = m.object->keptSlot_;
        objects_.push_back(std::move(keptObjects_[slot]));
        if (slot + 1 != keptObjects_.size()) {
            keptObjects_[slot] = std::move(keptObjects_.back());
            keptObjects_[slot]->keptSlot_ = slot;
        }
        keptObjects_.pop_back();
    }
    return r->members.front().object;
}

void World::moveKeptOut() {
    if (!keptToMove_) return;
    keptToMove_ = false;
    std::size_t w = 0;
    for (auto& p : objects_) {
        if (p->moving_) {
            p->moving_ = false;
            p->keptSlot_ = keptObjects_.size();
            keptObjects_.push_back(std::move(p));
        } else {
            objects_[w++] = std::move(p);
        }
    }
    objects_.resize(w);
}

bool World::intact(const CopyRecord& r) const {
    for (const auto& m : r.members) {
        const SceneObject& o = *m.object;
        if (o.parent_ != m.parent || o.children_.size() != m.children || o.components_.size() != m.componentCount)
            return false;
        for (std::size_t i = 0; i < m.componentCount; ++i)
            if (o.components_[i].get() != r.components[m.firstComponent + i].component || o.components_[i]->removed_)
                return false;
    }
    return true;
}

void World::keep(CopyRecord& r) {
    for (const auto& m : r.members) {
        SceneObject& o = *m.object;
        for (std::size_t i = 0; i < m.componentCount; ++i) {
            Component& c = *o.components_[i];
            c.onRecycle();  // may still ask whether it had started
            c.started_ = false;
            c.enabled_ = r.components[m.firstComponent + i].enabled;
        }
        o.activeSelf_ = m.active;
        o.layer = m.layer;
        o.born_ = false;
        o.destroyPending_ = false;
        o.persistent_ = false;
        o.transform().setLocalPosition(m.position);
        o.transform().setLocalRotation(m.rotation);
        o.transform().setLocalScale(m.scale);
    }
    // A delayed destroy from the copy's last life must not end its next one.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
        const SceneObject* o = t.object.get();
        return !o || o->copy_ == &r;
    });
    r.kept = true;
    kept_[r.from].push_back(&r);
    // Out of objects_ in one pass for the frame's whole batch (unborn, finders skip them meanwhile).
    for (const auto& m : r.members) m.object->moving_ = true;
    keptToMove_ = true;
}

void World::dropCopy(CopyRecord& r) {
    for (const auto& m : r.members) m.object->copy_ = nullptr;
    if (auto it = copyCounts_.find(r.from); it != copyCounts_.end() && it->second > 0) --it->second;
    if (r.kept) std::erase(kept_[r.from], &r);
    std::erase_if(copies_, [&](const std::unique_ptr<CopyRecord>& p) { return p.get() == &r; });
}

std::size_t World::keptCopies() const {
    std::size_t n = 0;
    for (const auto& [t, list] : kept_) n += list.size();
    return n;
}

void World::birth(SceneObject& root) {
    std::vector<SceneObject*>& stack = walkStack_;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->born_ = true;
        for (auto* c : o->children_) stack.push_back(c);
    }
    if (root.activeInHierarchy()) activated(root);
}

// ---- activation ----

namespace {
// Calls fn on each of `children` as they are now and still alive, through handles, since hooks may
// move or destroy them; held on a shared stack (by index: deeper calls push above and may move it).
template <class Fn>
void forChildrenAsNow(std::vector<Ref<SceneObject>>& stack, const std::vector<SceneObject*>& children, Fn&& fn) {
    const std::size_t base = stack.size();
    for (auto* k : children) stack.emplace_back(k);
    const std::size_t end = stack.size();
    for (std::size_t i = base; i < end; ++i)
        if (SceneObject* k = stack[i].get()) fn(*k);
    stack.resize(base);
}
}  // namespace

void World::activated(SceneObject& o) {
    if (!o.activeSelf_ || o.destroyPending_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.removed_) continue;
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
            if (!o.activeInHierarchy()) return;  // the hook deactivated its own object
        }
        if (c.enabled_ && !c.live_) enableComponent(c);
        if (!o.activeInHierarchy()) return;
    }
    forChildrenAsNow(refStack_, o.children_, [&](SceneObject& k) {
        if (k.parent_ == &o && o.activeInHierarchy()) activated(k);
    });
}

void World::deactivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        engine_.scheduler().stopAll(c);
        if (c.live_) disableComponent(c);
    }
    forChildrenAsNow(refStack_, o.children_, [&](SceneObject& k) {
        if (k.activeSelf_) deactivated(k);
    });
}

void World::attached(Component& c) {
    SceneObject& o = c.object();
    if (!o.inScene() || !o.activeInHierarchy()) return;
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && !c.live_ && o.activeInHierarchy() && !c.removed_) enableComponent(c);
}

void World::enableComponent(Component& c) {
    c.live_ = true;
    c.liveSlot_ = live_.size();
    live_.push_back(&c);
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c) {
    c.live_ = false;
    if (c.liveSlot_ < live_.size() && live_[c.liveSlot_] == &c) {
        live_[c.liveSlot_] = nullptr;
        liveDirty_ = true;
    }
    c.onDisable();
}

void World::removeComponentLater(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    pendingRemovals_.emplace_back(&c);
}

void World::setParentOf(SceneObject& child, SceneObject* parent) {
    if (child.parent_) {
        auto& sib = child.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
    }
    const bool wasActive = child.born_ && child.activeInHierarchy();
    child.parent_ = parent;
    Transform::hierarchyChanged();
    if (parent) parent->children_.push_back(&child);
    if (!child.born_) return;
    const bool isActive = child.activeInHierarchy();
    if (wasActive && !isActive) deactivated(child);
    if (!wasActive && isActive) activated(child);
}

// ---- the frame's steps ----

void World::runFixedUpdates() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->live_ && c->started_) c->onFixedUpdate();
    }
}

void World::runPendingStarts() {
    // onStart may enable more components; they start in this same pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startBatch_);  // storage kept from the last frame
        batch.clear();
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_) continue;
            if (!c->live_) continue;  // starts when it is next enabled
            c->started_ = true;
            c->onStart();
        }
        batch.clear();
        startBatch_.swap(batch);
    }
}

void World::runUpdates() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->live_ && c->started_) c->onUpdate();
    }
}

void World::sendTriggerEnter(SceneObject& target, Collider& other) {
    if (!target.inScene()) return;
    const std::size_t n = target.components_.size();
    for (std::size_t i = 0; i < n && i < target.components_.size(); ++i) {
        Component& c = *target.components_[i];
        if (c.live_) c.onTriggerEnter(other);
    }
}

void World::runTimedDestroys() {
    const double now = engine_.time().time();
    std::vector<Ref<SceneObject>>& due = dueScratch_;
    due.clear();
    for (auto& t : timedDestroys_)
        if (t.due <= now) due.push_back(t.object);
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [&](const TimedDestroy& t) { return t.due <= now || !t.object; }),
                         timedDestroys_.end());
    for (auto& r : due)
        if (r) markDestroy(*r);
    due.clear();
}

void World::destroy(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        timedDestroys_.push_back(TimedDestroy{Ref<SceneObject>(object), engine_.time().time() + delay});
        return;
    }
    markDestroy(object);
}

void World::markDestroy(SceneObject& o) {
    if (o.destroyPending_) return;
    if (o.copy_ && o.copy_->kept && keepCopies_) return;  // already put away
    pendingDestroy_.emplace_back(&o);
    std::vector<SceneObject*>& stack = walkStack_;
    stack.clear();
    stack.push_back(&o);
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->destroyPending_ = true;
        for (auto* c : x->children_) stack.push_back(c);
    }
}

void World::dontDestroyOnLoad(SceneObject& object) { object.root().persistent_ = true; }

void World::runDestroyHooks(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        engine_.scheduler().forget(c);
        if (c.live_) disableComponent(c);
        if (c.created_) {
            c.created_ = false;
            c.onDestroy();
        }
        engine_.scheduler().forget(c);
    }
    const std::size_t base = hookStack_.size();
    for (auto* k : o.children_) hookStack_.push_back(k);
    const std::size_t end = hookStack_.size();
    for (std::size_t i = base; i < end; ++i) runDestroyHooks(*hookStack_[i]);
    hookStack_.resize(base);
}

void World::destroyNow(SceneObject& root) {
    Ref<SceneObject> alive(root);
    root.destroyPending_ = true;
    runDestroyHooks(root);
    if (!alive) return;
    if (root.parent_) {
        auto& sib = root.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
        Transform::hierarchyChanged();
    }
    if (CopyRecord* r = root.copy_; r && keepCopies_ && r->members.front().object == &root && intact(*r)) {
        keep(*r);
        return;
    }
    freeTree(root);
}

void World::freeTree(SceneObject& root) {
    std::vector<SceneObject*>& stack = walkStack_;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->doomed_ = true;
        if (x->copy_) dropCopy(*x->copy_);  // a copy that lost a piece is never handed out again
        for (auto* c : x->children_) stack.push_back(c);
    }
    // Moved out first (keeping the order of the rest) so destructors never see a half-erased vector.
    std::vector<std::unique_ptr<SceneObject>> freed;
    freed.swap(freedSpare_);
    std::size_t w = 0;
    for (auto& p : objects_) {
        if (p->doomed_)
            freed.push_back(std::move(p));
        else
            objects_[w++] = std::move(p);
    }
    objects_.resize(w);
    for (auto& f : freed) f->children_.clear();
    freed.clear();
    if (freedSpare_.empty()) freedSpare_.swap(freed);
}

// The destroy order, at the end of the frame (and for a scene load, before the next scene is built):
//   1. components removed on their own: each disabled hook (if active), then its destroyed hook
//      (if it was created), then its delayed calls and routines are dropped and it is freed;
//   2. objects, in the order destroy was asked for: every component of the object in the order
//      they were added, each disabled then destroyed, then the children depth first in child
//      order; the whole tree is freed only after all its hooks ran, so a hook still sees its
//      parent and children;
//   3. whatever those hooks destroyed in turn, in another round of 1 and 2 (at most 64 rounds).
// A scene load destroys every root not kept across loads the same way, in creation order, then
// tells the modules (sceneUnloaded) and builds the new scene.
void World::flushDestroys() {
    for (int guard = 0; guard < 64 && (!pendingDestroy_.empty() || !pendingRemovals_.empty()); ++guard) {
        std::vector<Ref<Component>> removals;
        removals.swap(removalBatch_);
        removals.clear();
        removals.swap(pendingRemovals_);
        for (auto& r : removals) {
            Component* c = r.get();
            if (!c) continue;
            engine_.scheduler().forget(*c);
            if (c->live_) disableComponent(*c);
            if (c->created_) {
                c->created_ = false;
                c->onDestroy();
            }
            engine_.scheduler().forget(*c);
            auto& list = c->object().components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                       list.end());
        }
        removals.clear();
        if (removalBatch_.empty()) removalBatch_.swap(removals);
        std::vector<Ref<SceneObject>> batch;
        batch.swap(destroyBatch_);
        batch.clear();
        batch.swap(pendingDestroy_);
        for (auto& r : batch)
            if (r) destroyNow(*r);
        batch.clear();
        if (destroyBatch_.empty()) destroyBatch_.swap(batch);
    }
}

void World::compactLive() {
    if (!liveDirty_) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i]) continue;
        live_[i]->liveSlot_ = w;
        live_[w++] = live_[i];
    }
    live_.resize(w);
    liveDirty_ = false;
}

void World::endOfFrame() {
    flushDestroys();
    moveKeptOut();
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        pendingScene_ = -1;
        loadSceneNow(index);
    }
    compactLive();
}

// ---- scenes ----

void World::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void World::loadScene(int buildIndex) {
    if (scenes_.count(buildIndex)) pendingScene_ = buildIndex;
}

void World::loadSceneNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) return;
    // Everything of the old scene goes; copies of recycled templates are kept for the next (they
    // belong to no scene while kept).
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) markDestroy(*o);
    flushDestroys();
    compactLive();
    mainCamera_.reset();  // looked up afresh in the new scene
    for (auto& m : engine_.modules()) m->sceneUnloaded();
    currentScene_ = buildIndex;
    currentSceneName_ = it->second.name;
    ++sceneLoads_;
    engine_.count("sceneLoads");
    if (sceneLoadHook_) sceneLoadHook_(buildIndex);

    ++building_;
    const std::size_t mark = builtRoots_.size();
    it->second.builder(*this);
    --building_;
    std::vector<Ref<SceneObject>> roots(builtRoots_.begin() + static_cast<std::ptrdiff_t>(mark), builtRoots_.end());
    builtRoots_.resize(mark);
    // Every object of the scene joins first, then the active ones are created, in build order.
    for (auto& r : roots) {
        std::vector<SceneObject*> stack{r.get()};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->born_ = true;
            for (auto* c : o->children_) stack.push_back(c);
        }
    }
    for (auto& r : roots)
        if (r && !r->parent_ && r->activeInHierarchy()) activated(*r);
    prepareRequested();
}

// ---- finding ----

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->inScene() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    findAllWithTag(tag, out);
    return out;
}

void World::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->inScene() && o->activeInHierarchy()) out.push_back(o.get());
}

SceneObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && o->inScene() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::objects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (o->inScene()) out.push_back(o.get());
    return out;
}

}  // namespace eng
