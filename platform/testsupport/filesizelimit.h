// platform/testsupport/filesizelimit.h — runs a save in a child process whose files cannot
// grow past a given size, the way a full disk stops a write part-way.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>

namespace TestSupport {

// Forks; the child ignores SIGXFSZ, limits its files to limitBytes (RLIMIT_FSIZE), runs save and
// exits with its result, so a write past the limit fails with EFBIG there and nowhere else.
// The child's result, or nullopt when it did not exit normally.
std::optional<bool> RunWithFileSizeLimit(std::size_t limitBytes, const std::function<bool()>& save);

}  // namespace TestSupport
