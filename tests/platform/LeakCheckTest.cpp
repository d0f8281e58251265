// The leak check of the sanitizer build survives whatever the heap looks like: a thread-local block of a
// library loaded at run time that glibc happens to place 16 bytes past a page boundary once made
// LeakSanitizer's tracer read a made-up range and crash ("Tracer caught signal 11").
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::size_t kBlockSize = 24;  // the probe library's thread-local block

// Allocates blocks of the probe's size until the allocator's next one of that size starts 16 bytes past a
// page boundary, then takes the probe's thread-local block, which glibc allocates with that very size.
// Returns the block's address; `kept` holds the blocks allocated on the way.
std::uintptr_t placeBlockAtPageOffset16(char* (*probe)(), std::vector<void*>& kept) {
    void* previous = std::malloc(kBlockSize);
    kept.push_back(previous);
    for (int i = 0; i < 20000; ++i) {
        void* next = std::malloc(kBlockSize);
        kept.push_back(next);
        const auto stride =
            reinterpret_cast<std::uintptr_t>(next) - reinterpret_cast<std::uintptr_t>(previous);
        previous = next;
        if (stride == 0 || stride > 256)
            continue;
        if ((reinterpret_cast<std::uintptr_t>(next) + stride) % kPage == 16)
            break;
    }
    return reinterpret_cast<std::uintptr_t>(probe());
}

}  // namespace
#endif

TEST(LeakCheck, ThreadLocalBlockOfALoadedLibraryAtAnyOffsetIsScannedSafely) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build has a leak check";
#else
    void* library = dlopen(QUARRION_THREAD_LOCAL_PROBE, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto probe = reinterpret_cast<char* (*)()>(dlsym(library, "quarrionProbeBlockAddress"));
    ASSERT_NE(probe, nullptr);

    // Each new thread gets a new block; a few tries place one where the old runtime misread it.
    bool placed = false;
    for (int attempt = 0; attempt < 8 && !placed; ++attempt) {
        std::vector<void*> kept;
        std::thread thread([&] {
            const std::uintptr_t block = placeBlockAtPageOffset16(probe, kept);
            if (block % kPage != 16)
                return;
            placed = true;
            // The thread is alive with its block during the check, as driver threads are at exit.
            EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
        });
        thread.join();
        for (void* block : kept)
            std::free(block);
    }
    EXPECT_TRUE(placed) << "no thread-local block could be placed 16 bytes past a page boundary";
    dlclose(library);
#endif
}
