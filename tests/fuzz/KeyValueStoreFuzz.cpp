// The settings file: the input is written as "settings.plist" in a writable folder of its own and read
// through the key-value store; reading every kind of value must work, and a value set afterwards must read
// back after a reload.
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    engine::FileSystem& files = engine::FileSystem::instance();
    files.setWritablePath(fuzz::scratchFolder());
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    {
        std::ofstream out(store.filePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    store.reload();
    for (const char* key : {"music", "sound", "volume", "name", "signInDay", ""}) {
        (void)store.has(key);
        (void)store.getInt(key, 7);
        (void)store.getFloat(key, 0.5f);
        (void)store.getBool(key, true);
        (void)store.getString(key, "x");
    }
    store.setInt("fuzzCheck", 12345);
    store.reload();
    if (store.getInt("fuzzCheck") != 12345)
        __builtin_trap();  // a damaged file must not stop the store from saving
    return 0;
}
