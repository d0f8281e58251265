/*
 * Shares textures by name, with a direct path through load() and a queued one through loadAsync().
 * A queued job is decoded by the worker, or by deliverOneCompletion() itself, and then uploaded
 * and reported from the front of the queue. The mutex guards the job queue and the stop flag. The
 * worker never touches textures_ or GL, so the map has no lock and belongs to the thread that
 * loads and delivers.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    // Comes first because the worker uses the queue and mutex, and destroying a std::thread that
    // is still joinable terminates the program.
    stopWorker();
    clear();
    if (placeholder_)
        placeholder_->release();
}

// Affects later lookups only: queued jobs keep the path resolved when they were requested, and
// cached textures keep their names.
void TextureCache::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

std::string TextureCache::resolve(const std::string& name) const {
    return resolver_ ? resolver_(name) : name;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::add(const std::string& name, Texture* texture) {
    if (!texture)
        return;
    // Retained before the old entry is released, so adding the same texture again under its name
    // cannot destroy it.
    texture->retain();
    auto [it, inserted] = textures_.emplace(name, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

void TextureCache::remove(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end())
        return;
    it->second->release();
    textures_.erase(it);
}

// The placeholder is held outside the map and survives this.
void TextureCache::clear() {
    for (auto& [name, texture] : textures_)
        texture->release();
    textures_.clear();
}

Texture* TextureCache::load(const std::string& name) {
    if (Texture* cached = find(name))
        return cached;
    if (name.empty()) {
        ENGINE_LOG_ERROR("texture", "cannot load a picture with an empty name");
        return nullptr;
    }
    std::optional<Image> image = Image::decodeFile(resolve(name));
    if (!image) {
        ENGINE_LOG_ERROR("texture", "missing picture '%s'", name.c_str());
        return nullptr;
    }
    Texture* texture = Texture::create(*image, name);
    // A failure is not cached, so the next load() of this name tries again.
    if (texture)
        add(name, texture);
    return texture;
}

Texture* TextureCache::loadOrPlaceholder(const std::string& name) {
    if (Texture* texture = load(name))
        return texture;
    return placeholder();
}

Texture* TextureCache::placeholder() {
    if (placeholder_)
        return placeholder_;
    Image image;
    image.width = image.height = 16;
    image.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Cells are 4 pixels wide: (5, 0) gives 1 + 0, odd, so black; (5, 4) gives 1 + 1,
            // even, so magenta.
            bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            std::uint8_t* p = &image.rgba[(y * 16 + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    // True as written, since alpha is 255 everywhere; it spares upload() a copy.
    image.premultiplied = true;
    placeholder_ = Texture::create(image, "<missing picture>");
    if (placeholder_)
        placeholder_->retain();
    return placeholder_;
}

void TextureCache::loadAsync(const std::string& name, Completion done) {
    std::unique_lock lock(mutex_);
    // Joins any undelivered job of this name, even one already decoded, so each name has at most
    // one job in the queue.
    for (Job& job : jobs_) {
        if (job.name == name) {
            job.callbacks.push_back(std::move(done));
            return;
        }
    }
    Job job;
    job.id = nextJobId_++;
    job.name = name;
    job.callbacks.push_back(std::move(done));
    if (find(name) || name.empty()) {
        job.decoded = true;  // nothing to decode: delivered from the cache (or reported missing)
    } else {
        // Resolved here so that the resolver runs on the calling thread, not on the worker.
        job.path = resolve(name);
    }
    jobs_.push_back(std::move(job));
    lock.unlock();
    if (decodeOnDelivery_)
        return;
    startWorker();
    wake_.notify_one();
}

void TextureCache::setDecodeOnDelivery(bool on) {
    // Joining the worker before the flag changes means no job is being decoded elsewhere when
    // delivery starts decoding.
    if (on)
        stopWorker();
    decodeOnDelivery_ = on;
    if (!on) {
        std::unique_lock lock(mutex_);
        const bool waiting =
            std::any_of(jobs_.begin(), jobs_.end(), [](const Job& job) { return !job.decoded; });
        lock.unlock();
        // Jobs queued while the mode was on never woke a worker, so one is started for them now.
        if (waiting) {
            startWorker();
            wake_.notify_one();
        }
    }
}

void TextureCache::stopWorker() {
    if (!worker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    std::lock_guard lock(mutex_);
    // Reset after the join; otherwise the next worker would exit at once.
    stopping_ = false;
}

void TextureCache::startWorker() {
    if (worker_.joinable())
        return;
    worker_ = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Job* next = nullptr;
        // The condition also picks the job: the oldest undecoded one. Stopping is tested first, so
        // a waiting backlog does not delay stopWorker() beyond the current picture.
        wake_.wait(lock, [&] {
            if (stopping_)
                return true;
            for (Job& job : jobs_) {
                if (!job.decoded) {
                    next = &job;
                    return true;
                }
            }
            return false;
        });
        if (stopping_)
            return;
        // Id and path are copied because the lock is dropped while decoding, letting other threads
        // queue and deliver jobs meanwhile. The job is found again by id afterwards.
        std::uint64_t id = next->id;
        std::string path = next->path;
        lock.unlock();
        std::optional<Image> image = Image::decodeFile(path);
        if (image)
            image->premultiplyAlpha();
        lock.lock();
        // Deque elements other than the front never move; the job cannot have been delivered undecoded.
        for (Job& job : jobs_) {
            if (job.id == id) {
                job.image = std::move(image);
                job.decoded = true;
                break;
            }
        }
    }
}

bool TextureCache::deliverOneCompletion() {
    Job job;
    {
        std::lock_guard lock(mutex_);
        // Only the front is considered, so an undecoded job holds back decoded ones behind it and
        // deliveries keep request order.
        if (jobs_.empty() || (!jobs_.front().decoded && !decodeOnDelivery_))
            return false;
        // Taken out of the queue so that callbacks run without the lock and may call loadAsync().
        // Asking for the same name there starts a new job.
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    if (!job.decoded) {
        // Decoding at delivery: no worker runs, so the job is this thread's alone.
        job.image = Image::decodeFile(job.path);
        if (job.image)
            job.image->premultiplyAlpha();
        job.decoded = true;
    }
    // Looked up again because a synchronous load() may have cached the name since the request; the
    // decoded image is then dropped. A job queued as already cached has no image, so if its
    // texture was removed meanwhile it is reported as missing.
    Texture* texture = find(job.name);
    if (!texture && job.image) {
        texture = Texture::create(*job.image, job.name);
        if (texture)
            add(job.name, texture);
    }
    if (!texture)
        ENGINE_LOG_ERROR("texture", "missing picture '%s' (asynchronous load)", job.name.c_str());
    // Keep the texture alive across callbacks even if one of them removes it from the cache.
    if (texture)
        texture->retain();
    for (Completion& callback : job.callbacks) {
        if (callback)
            callback(texture);
    }
    if (texture)
        texture->release();
    return true;
}

std::size_t TextureCache::pendingAsyncCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace engine
