#include <langinfo.h>
#include <locale.h>

#include "platform/Process.h"

namespace platform {

// The user's LC_MEASUREMENT (from LC_ALL, LC_MEASUREMENT or LANG), whether or not the
// program called setlocale. glibc reports 1 for metric and 2 for US customary units;
// a locale that cannot be loaded counts as metric.
bool MeasurementSystemIsUS() {
  locale_t locale = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
  const bool us = measurement != nullptr && measurement[0] == 2;
  freelocale(locale);
  return us;
}

}  // namespace platform
