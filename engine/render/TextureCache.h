#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class Texture;

// Textures by file name, loaded once and shared.
//
// Synchronous loads decode and upload at once. Asynchronous loads decode on one worker thread; the frame
// loop calls deliverOneCompletion() once per frame on the main thread, which uploads one finished picture
// and runs its callbacks, so callbacks never run on another thread and at most one load completes per
// frame. Several requests for the same file share one decode; callbacks run in the order they were asked.
// With setDecodeOnDelivery() the delivery decodes too, and no thread is used.
//
// Names are resolved to paths through FileSystem's search paths, or by a path resolver set here. The cache
// retains every texture it holds until remove() or clear().
class TextureCache {
  public:
    using Completion = std::function<void(Texture* texture)>;  // null when the picture could not be loaded
    using PathResolver = std::function<std::string(const std::string& name)>;

    static TextureCache& instance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setPathResolver(PathResolver resolver);

    // The cached texture, or decodes and uploads it now. A missing or broken picture gives a log line
    // naming the file and null.
    Texture* load(const std::string& name);
    // Like load() but never null: a missing picture gives the placeholder texture (a magenta and black
    // checkerboard that is easy to spot on screen). The failure is still logged.
    Texture* loadOrPlaceholder(const std::string& name);
    // Starts a load on the worker thread; `done` runs on the main thread from deliverOneCompletion().
    // An already cached texture is reported at the next delivery too, never inside this call.
    void loadAsync(const std::string& name, Completion done);
    // Uploads one finished asynchronous load and runs its callbacks. Returns true when one was delivered.
    bool deliverOneCompletion();
    // Loads started and not yet delivered.
    [[nodiscard]] std::size_t pendingAsyncCount() const;
    // Ends the decoding thread (after the picture it is decoding), so that a program shuts down with no
    // thread of ours left; loads not yet decoded wait, and the next loadAsync() starts the thread again.
    void stopWorker();
    // Decoding at delivery instead of on the worker thread, for runs that must repeat exactly (headless):
    // deliverOneCompletion() then decodes the oldest request itself, so a load asked for during frame F
    // completes in frame F + 1 + the number of loads queued before it, however busy the machine is. Turning
    // it on ends the worker; pictures it already decoded are kept.
    void setDecodeOnDelivery(bool on);
    [[nodiscard]] bool decodesOnDelivery() const { return decodeOnDelivery_; }

    [[nodiscard]] Texture* find(const std::string& name) const;
    // Adds a texture made in code under a name (retained).
    void add(const std::string& name, Texture* texture);
    void remove(const std::string& name);
    // Releases every texture; pending asynchronous loads still complete.
    void clear();
    [[nodiscard]] std::size_t size() const { return textures_.size(); }

    // The checkerboard that stands in for a missing picture. Null only without a GL context.
    Texture* placeholder();

  private:
    TextureCache() = default;

    struct Job {
        std::uint64_t id = 0;
        std::string name;
        std::string path;
        std::optional<Image> image;  // set by the worker; nullopt after decoding = failed
        bool decoded = false;        // also true from the start for a name already cached
        std::vector<Completion> callbacks;
    };

    std::string resolve(const std::string& name) const;
    void startWorker();
    void workerLoop();

    PathResolver resolver_;
    std::map<std::string, Texture*> textures_;
    Texture* placeholder_ = nullptr;

    // Jobs in request order; the worker decodes them front to back, deliveries take the front when decoded.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::uint64_t nextJobId_ = 1;
    bool stopping_ = false;
    bool decodeOnDelivery_ = false;  // main thread only
    std::thread worker_;
};

}  // namespace engine
