// One libFuzzer target; which one is fixed at build time (QUORVIX_FUZZ_TARGET).
#include "fuzz_entries.h"

#include <cstdlib>
#include <cstring>

namespace {

void (*Entry())(const uint8_t*, size_t) {
    static void (*run)(const uint8_t*, size_t) = [] {
        for (const FuzzEntry::Target& t : FuzzEntry::Targets())
            if (std::strcmp(t.name, QUORVIX_FUZZ_TARGET) == 0) return t.run;
        std::abort();
    }();
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Entry()(data, size);
    return 0;
}
