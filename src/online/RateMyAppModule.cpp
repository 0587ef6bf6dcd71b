/*
 * Start has an empty body and returns at once.
 */
#include "online/RateMyAppModule.h"

namespace RateMyAppModule {

void Start()
{
}

} // namespace RateMyAppModule
