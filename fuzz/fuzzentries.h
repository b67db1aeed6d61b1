// fuzz/fuzzentries.h — every file loader of both programs and the correction engine's entry,
// each as one function of raw bytes: the fuzz targets and the corpus replay test call the same
// functions, so what the fuzzer found stays checked in CI.
#pragma once
#include <QtGlobal>
#include <span>

namespace FuzzEntries {

struct Entry {
    const char* Name;  // also the corpus folder's name
    void (*Run)(std::span<const quint8> bytes);
};

// Every entry. Each accepts any bytes: refusing them is fine, a crash, a sanitizer finding or a
// broken promise (a ready correction with a non-finite tap) is a fault; the last aborts.
std::span<const Entry> All();
// The entry of that name; nullptr when there is none.
const Entry* Find(const char* name);

}  // namespace FuzzEntries
