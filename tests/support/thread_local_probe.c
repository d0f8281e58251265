/* A library loaded at run time with a thread-local block of its own: glibc allocates the block with malloc
   on each thread's first access (tests/platform/LeakCheckTest.cpp). */
__thread char quarrionProbeBlock[24];

char* quarrionProbeBlockAddress(void) {
    return quarrionProbeBlock;
}
