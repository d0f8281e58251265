/*
 * Counts references and live objects, and holds the pool of deferred releases. A pool entry adds
 * no reference: it stands for one release() still owed, so an object queued twice is released
 * twice.
 */
#include "engine/base/RefCounted.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"

namespace engine {

namespace {
std::atomic<std::int64_t> g_liveObjects{0};
}

RefCounted::RefCounted() {
    ++g_liveObjects;
}

RefCounted::~RefCounted() {
    --g_liveObjects;
}

void RefCounted::retain() {
    ++refs_;
}

void RefCounted::release() {
    if (refs_ == 0) {
        logAssert("RefCounted::release on an object with no references");
        return;
    }
    // Deletion happens inside this call, so a caller must not touch the object afterwards unless
    // it holds another reference.
    if (--refs_ == 0)
        delete this;
}

RefCounted* RefCounted::releaseLater() {
    ReleasePool::instance().add(this);
    return this;
}

std::int64_t RefCounted::liveObjects() {
    return g_liveObjects.load();
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(RefCounted* object) {
    if (object)
        pending_.push_back(object);
}

bool ReleasePool::contains(const RefCounted* object) const {
    for (const RefCounted* p : pending_) {
        if (p == object)
            return true;
    }
    return false;
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors queue more releases; keep going until empty.
    while (!pending_.empty()) {
        // Swapping the queue out first lets destructors add to pending_ without disturbing this
        // iteration; the outer loop picks up what they add.
        std::vector<RefCounted*> batch;
        batch.swap(pending_);
        for (RefCounted* object : batch)
            object->release();
    }
}

}  // namespace engine
