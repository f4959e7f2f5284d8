#include "DesktopEntries/ExecLine.h"

#include <utility>

namespace DesktopEntries {
namespace {

constexpr std::string_view quotedEscapes = "\"`$\\";

// An argument with "%%" as "%" and the other field codes kept or taken out; none when the
// argument was field codes alone and they were taken out.
std::optional<std::string> withPercentsResolved(const std::string& argument, FieldCodes fieldCodes) {
  std::string out;
  bool removed = false;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] != '%' || i + 1 == argument.size()) {
      out.push_back(argument[i]);
      continue;
    }
    const char code = argument[++i];
    if (code == '%') {
      out.push_back('%');
    } else if (fieldCodes == FieldCodes::keep) {
      out.push_back('%');
      out.push_back(code);
    } else {
      removed = true;  // %f %F %u %U %i %c %k and the deprecated %d %D %n %N %v %m
    }
  }
  if (removed && out.empty()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> execArguments(std::string_view exec, FieldCodes fieldCodes) {
  std::vector<std::string> arguments;
  std::string current;
  bool inQuotes = false;
  bool started = false;
  auto endArgument = [&] {
    if (!started) return;
    if (auto argument = withPercentsResolved(current, fieldCodes)) arguments.push_back(std::move(*argument));
    current.clear();
    started = false;
  };
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (inQuotes) {
      if (c == '"')
        inQuotes = false;
      else if (c == '\\' && i + 1 < exec.size() && quotedEscapes.find(exec[i + 1]) != std::string_view::npos)
        current.push_back(exec[++i]);
      else
        current.push_back(c);
      continue;
    }
    if (c == ' ' || c == '\t') {
      endArgument();
    } else {
      if (c == '"')
        inQuotes = true;
      else
        current.push_back(c);
      started = true;
    }
  }
  if (inQuotes) return std::nullopt;
  endArgument();
  if (arguments.empty() || arguments.front().empty()) return std::nullopt;
  return arguments;
}

std::string quotedExecProgram(std::string_view program) {
  std::string quoted = "\"";
  for (char c : program) {
    if (quotedEscapes.find(c) != std::string_view::npos) quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The Exec value is a string value as well: its own backslashes are escaped once more, and
  // line breaks and tabs are written as escapes, so the entry keeps the value on its one line.
  std::string value;
  for (char c : quoted) {
    if (c == '\\')
      value += "\\\\";
    else if (c == '\n')
      value += "\\n";
    else if (c == '\r')
      value += "\\r";
    else if (c == '\t')
      value += "\\t";
    else
      value += c;
  }
  return value;
}

}  // namespace DesktopEntries
