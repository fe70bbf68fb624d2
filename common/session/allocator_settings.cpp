/*
 * Re-executes the running program with the C library's per-thread malloc caches set to zero
 * through GLIBC_TUNABLES, and restores the environment if the exec fails.
 */
#include "session/allocator_settings.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kalmora::platform
{

void RestartWithoutThreadCaches(char *argv[])
{
#if defined(__GLIBC__)
    constexpr const char *kName = "GLIBC_TUNABLES";
    constexpr const char *kSetting = "glibc.malloc.tcache_count";
    const char *current = std::getenv(kName);
    const std::string settings = current ? current : "";
    // Any tcache_count already present stops the restart, so the second start returns here.
    if (settings.find(kSetting) != std::string::npos)
        return;
    // Existing tunables keep their place: "a=1" becomes "a=1:glibc.malloc.tcache_count=0".
    const std::string changed = (settings.empty() ? settings : settings + ':') + kSetting + "=0";
    if (setenv(kName, changed.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Still the first start: the environment as it was, for whatever this program starts.
    if (current)
        setenv(kName, settings.c_str(), 1);
    else
        unsetenv(kName);
#else
    (void)argv;
#endif
}

} // namespace kalmora::platform
