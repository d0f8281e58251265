/*
 * Exercises the texture cache with small PNGs written on the spot: decoding, sharing, failures and
 * asynchronous loads. loadAsync() only queues a request; callbacks run inside
 * deliverOneCompletion(), which a test calls as a game loop would, once per frame. Requests finish
 * in the order they were made, whether a worker thread decodes them or delivery does it itself.
 * The cache is a singleton, so the fixture clears it around each test.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// Writes a w x h PNG whose pixels are all `rgba` (straight alpha) and returns its path.
std::string writePng(const std::string& name, int w, int h, std::uint32_t rgba) {
    // The bytes go in R, G, B, A order, so 0xFF000080 is half-transparent red, not yet multiplied
    // by its alpha.
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(),
                          {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                           static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)});
    std::string path = testsupport::tempDir() + name;
    // This function returns a value, so a fatal ASSERT cannot be used here. The path is returned
    // even when saving failed.
    EXPECT_TRUE(image.savePng(path));
    return path;
}

// Delivers until `pending` is zero, one completion per simulated frame; returns the frames it took.
int deliverAll(TextureCache& cache) {
    // Counts calls, including those that found nothing ready, so with a worker thread the result
    // is a lower bound check at best. The deadline keeps a load that never finishes from hanging
    // the test run.
    int frames = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cache.pendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        cache.deliverOneCompletion();
        ++frames;
        // Gives the decoding thread time to work between two deliveries.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

class TextureCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(testsupport::TestWindow::get(), nullptr);
        TextureCache::instance().clear();
    }
    void TearDown() override {
        // The cache gives up its textures first, then the pool drops what is still waiting in it.
        TextureCache::instance().clear();
        ReleasePool::instance().drain();
        setLogSink({});
    }
};

TEST_F(TextureCacheTest, DecodedPixelsArePremultipliedAndShared) {
    std::string path = writePng("half_red.png", 3, 2, 0xFF000080);
    std::optional<Image> decoded = Image::decodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    // Decoding alone leaves the alpha straight. (2, 1) is the last pixel of the 3x2 picture.
    EXPECT_EQ(decoded->pixel(2, 1), 0xFF000080u);
    decoded->premultiplyAlpha();
    // 255 * 128 / 255 = 128 = 0x80. A second multiplication would give 128 * 128 / 255 = 64 =
    // 0x40, so the image has to remember that it was already done.
    EXPECT_EQ(decoded->pixel(2, 1), 0x80000080u);
    decoded->premultiplyAlpha();  // only once
    EXPECT_EQ(decoded->pixel(2, 1), 0x80000080u);

    Texture* texture = TextureCache::instance().load(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size(), Size(3, 2));
    // The second load returns the same object and adds no entry.
    EXPECT_EQ(TextureCache::instance().load(path), texture);
    EXPECT_EQ(TextureCache::instance().size(), 1u);
}

TEST_F(TextureCacheTest, MissingPictureLogsItsNameAndGivesNullOrThePlaceholder) {
    std::vector<std::string> lines;
    setLogSink([&](LogLevel, const std::string&, const std::string& message) { lines.push_back(message); });
    EXPECT_EQ(TextureCache::instance().load("no/such/picture.png"), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("no/such/picture.png"), std::string::npos);

    std::string garbage = testsupport::tempDir() + "garbage.png";
    // This file exists but does not decode, which must end in null just like a missing file.
    std::ofstream(garbage) << "not a picture";
    EXPECT_EQ(TextureCache::instance().load(garbage), nullptr);

    Texture* placeholder = TextureCache::instance().loadOrPlaceholder("no/such/picture.png");
    ASSERT_NE(placeholder, nullptr);
    // One placeholder is shared by all failures, and it is not counted among the cached textures.
    EXPECT_EQ(placeholder, TextureCache::instance().placeholder());
    EXPECT_EQ(TextureCache::instance().size(), 0u);  // failures are not cached
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnePerFrameInRequestOrder) {
    TextureCache& cache = TextureCache::instance();
    std::string a = writePng("async_a.png", 8, 8, 0x00FF00FF);
    std::string b = writePng("async_b.png", 16, 4, 0x0000FFFF);
    std::string cached = writePng("async_cached.png", 2, 2, 0xFFFFFFFF);
    ASSERT_NE(cache.load(cached), nullptr);

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::vector<Texture*> results;
    auto record = [&](const std::string& label) {
        // The label is copied because record()'s parameter is gone by the time the callback runs.
        // The vectors are captured by reference and live until the test ends.
        return [&, label](Texture* t) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(label);
            results.push_back(t);
        };
    };
    cache.loadAsync(a, record("a1"));
    cache.loadAsync("missing_async.png", record("missing"));
    cache.loadAsync(b, record("b"));
    cache.loadAsync(a, record("a2"));  // joins the first request for a
    // Even a picture already in the cache goes through the queue, so its callback waits its turn
    // like the others.
    cache.loadAsync(cached, record("cached"));
    EXPECT_TRUE(order.empty());  // never inside loadAsync
    // Five calls but four requests, because the two for a count as one.
    EXPECT_EQ(cache.pendingAsyncCount(), 4u);

    // One delivery per frame: after the first successful delivery exactly the shared pair ran.
    while (!cache.deliverOneCompletion())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2"}));
    int frames = deliverAll(cache);
    // Three requests remain and each takes a delivery of its own. The count is higher when some
    // calls found the worker still busy.
    EXPECT_GE(frames, 3);
    ASSERT_EQ(order, (std::vector<std::string>{"a1", "a2", "missing", "b", "cached"}));
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0]->size(), Size(8, 8));
    // A failed load still calls back, with null and in its place in the order.
    EXPECT_EQ(results[2], nullptr);
    EXPECT_EQ(results[3], cache.find(b));
    EXPECT_EQ(results[4], cache.find(cached));
    // With nothing queued there is nothing to deliver.
    EXPECT_FALSE(cache.deliverOneCompletion());
}

TEST_F(TextureCacheTest, DecodingOnDeliveryCompletesEachLoadAtAFixedFrame) {
    TextureCache& cache = TextureCache::instance();
    // Large enough that a decoding thread would not have finished by the first delivery.
    std::string big = writePng("fixed_big.png", 1024, 1024, 0xFF0000FF);
    std::string small = writePng("fixed_small.png", 4, 4, 0x00FF00FF);
    std::string cached = writePng("fixed_cached.png", 2, 2, 0xFFFFFFFF);
    ASSERT_NE(cache.load(cached), nullptr);
    // From here each delivery decodes its request on the calling thread, so the arrival frame no
    // longer depends on how fast a worker runs.
    cache.setDecodeOnDelivery(true);

    std::vector<std::pair<int, std::string>> arrivals;  // (frame, label)
    int frame = 0;
    auto record = [&](const std::string& label) {
        // frame is captured by reference, so the callback records its value at delivery and not at
        // the time of the request.
        return [&, label](Texture* t) { arrivals.emplace_back(frame, label + (t ? "" : " (null)")); };
    };
    cache.loadAsync(big, record("big"));
    cache.loadAsync("missing_fixed.png", record("missing"));
    cache.loadAsync(small, record("small"));
    cache.loadAsync(cached, record("cached"));
    cache.loadAsync(big, record("big again"));  // joins the first request

    // One delivery per frame, none of them waiting for anything: frames 1..4, then nothing is left.
    std::vector<bool> delivered;
    // Uses the outer variable on purpose, since the callbacks read it. The fifth call finds the
    // queue empty and returns false.
    for (frame = 1; frame <= 5; ++frame)
        delivered.push_back(cache.deliverOneCompletion());
    // Switched back before the checks, so an ASSERT that ends the test early does not leave the
    // singleton in this mode.
    cache.setDecodeOnDelivery(false);
    EXPECT_EQ(delivered, (std::vector<bool>{true, true, true, true, false}));
    // The joined request arrives with the first one in frame 1, although it was made last.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "big"}, {1, "big again"}, {2, "missing (null)"}, {3, "small"}, {4, "cached"}};
    EXPECT_EQ(arrivals, expected);
    ASSERT_NE(cache.find(big), nullptr);
    EXPECT_EQ(cache.find(big)->size(), Size(1024, 1024));
    EXPECT_EQ(cache.pendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, LoadsQueuedBeforeDecodingOnDeliveryStillArriveAfterwards) {
    // Switching either way mid-run loses no request: the worker's queue is taken over at delivery, and
    // requests left when switching back go to a new worker.
    TextureCache& cache = TextureCache::instance();
    std::string a = writePng("switch_a.png", 8, 8, 0x00FF00FF);
    std::string b = writePng("switch_b.png", 8, 8, 0x0000FFFF);
    std::vector<std::string> order;
    // The label also records a null result, so the order checks prove that both pictures were
    // really decoded.
    cache.loadAsync(a, [&](Texture* t) { order.push_back(t ? "a" : "a (null)"); });
    cache.setDecodeOnDelivery(true);
    cache.loadAsync(b, [&](Texture* t) { order.push_back(t ? "b" : "b (null)"); });
    // a was queued while a worker was in use, yet this one call is enough to complete it.
    EXPECT_TRUE(cache.deliverOneCompletion());
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    // b is still waiting at this point and has to be handed over, so deliverAll() may need several
    // frames to see it arrive.
    cache.setDecodeOnDelivery(false);
    deliverAll(cache);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
