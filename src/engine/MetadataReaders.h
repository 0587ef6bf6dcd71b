#pragma once
// Where token expansion and the rotation code get their metadata reader: a new IPTCpicture for each
// call, or what a test puts in its place.
#include "metadata/IPTCpicture.h"

#include <functional>
#include <memory>

using MetadataReaderFactory = std::function<std::unique_ptr<IPTCpicture>()>;

// A new reader for one call.
std::unique_ptr<IPTCpicture> NewMetadataReader();

// Replaces the maker of readers (an empty one restores the plain IPTCpicture) and returns the
// previous one.
MetadataReaderFactory SetMetadataReaderFactory(MetadataReaderFactory factory);
