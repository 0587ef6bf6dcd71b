#pragma once
// The application object as the application shell sees it: its core values and the settings
// routines that live on it.
#include "engine/AppValues.h"
#include "settings/AppSettings.h"
