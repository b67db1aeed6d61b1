// One libFuzzer target: FUZZ_ENTRY names the entry of fuzz/fuzzentries.h it drives.
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzzentries.h"

namespace {
const FuzzEntries::Entry* g_entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);  // the Qt texts and files the loaders use
    g_entry = FuzzEntries::Find(FUZZ_ENTRY);
    if (!g_entry) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_entry->Run(std::span<const quint8>(data, size));
    return 0;
}
