// The watcher's log: an error-level entry in the systemd journal, carrying the application's
// identifier and the watcher's category as the fields SUBSYSTEM and CATEGORY; on standard
// error when no journal runs or it refuses the entry. Any thread.
#pragma once

#include <string_view>

namespace Dovecrest {

void logErrorLine(std::string_view line);

}  // namespace Dovecrest
