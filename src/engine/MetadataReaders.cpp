/*
 * Hands out metadata readers from one mutex-guarded, process-wide factory, or a new plain
 * IPTCpicture when none is set.
 */
#include "engine/MetadataReaders.h"

#include <mutex>

namespace {
std::mutex g_mutex;
MetadataReaderFactory g_factory;
} // namespace

std::unique_ptr<IPTCpicture> NewMetadataReader()
{
    MetadataReaderFactory factory;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it.
        factory = g_factory;
    }
    return factory ? factory() : std::make_unique<IPTCpicture>();
}

MetadataReaderFactory SetMetadataReaderFactory(MetadataReaderFactory factory)
{
    std::lock_guard lock(g_mutex);
    MetadataReaderFactory previous = std::move(g_factory);
    g_factory = std::move(factory);
    return previous;
}
