// Default AddressSanitizer options of every program of the sanitizer build (the environment's ASAN_OPTIONS
// still override them).
//
// intercept_tls_get_addr=0: LeakSanitizer then does not record the thread-local blocks that glibc allocates
// for libraries loaded at run time (the GL driver and LLVM). GCC 12's runtime guesses the extent of such a
// block from the 16 bytes in front of it whenever the block starts 16 bytes past a page boundary; with
// ASan's allocator those bytes are the chunk header, so the guess is garbage, and the leak check's tracer
// faults reading it ("Tracer caught signal 11"), depending only on where the block happened to land.
// Those blocks belong to the drivers, whose allocations the suppressions leave out anyway; a root left
// unscanned can only add leak reports, never hide one.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
