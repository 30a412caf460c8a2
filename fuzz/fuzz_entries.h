#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The fuzz targets' entry functions: one input in, nothing out. The fuzzers
// (libFuzzer, with sanitizers) and the ordinary test suite's replay of kept
// inputs call the same functions, so a finding stays a test.
namespace FuzzEntry {

// Errors the code reports as such (bad filter, unreadable statement, invalid
// layout, amount beyond words) are caught here: only crashes, sanitizer
// reports and hangs are findings.
void FilterParser(const uint8_t* data, size_t size);
void JetTranslator(const uint8_t* data, size_t size);
void VCardReader(const uint8_t* data, size_t size);
void LayoutReader(const uint8_t* data, size_t size);
void TemplateFilling(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder name of its seeds and kept inputs
    void (*run)(const uint8_t*, size_t);
};
const std::vector<Target>& Targets();

}  // namespace FuzzEntry
