#include "JournalLog.h"

#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "WatcherTexts.h"

namespace Dovecrest {

namespace {

// sd_journal_send() reports success when no journal listens at all; without the journal's
// socket the line goes to standard error instead.
constexpr const char* kJournalSocket = "/run/systemd/journal/socket";

}  // namespace

void logErrorLine(std::string_view line) {
  std::string text(line);
  // The text travels as an argument, never as the format.
  int sent = ::access(kJournalSocket, F_OK) != 0
                 ? -1
                 : ::sd_journal_send("MESSAGE=%s", text.c_str(), "PRIORITY=%i", LOG_ERR, "SUBSYSTEM=%s",
                                     texts::applicationIdentifier, "CATEGORY=%s", texts::logCategory,
                                     "SYSLOG_IDENTIFIER=dovecrest", nullptr);
  if (sent >= 0) return;
  text.push_back('\n');
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t wrote = ::write(STDERR_FILENO, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    at += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
}

}  // namespace Dovecrest
