#pragma once
// The options file "ikv_options" of the support folder: the output options and the preferences
// kept from one run to the next. Its routines live on App (settings/AppSettings.h).
#include <cstdint>

namespace Prefs {

// The JPEG quality of a row of the options window's quality list: rows 0-5 give 25, 35, 60, 75,
// 85 and 100, any other row 60.
int32_t QualityOfRow(int32_t row);

} // namespace Prefs
