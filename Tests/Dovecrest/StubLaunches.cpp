/*
 * Puts the stub application where a test wants it and reads back what its starts recorded. The
 * stub appends to a file beside its own executable, so the path given to installStub() is also the
 * key for reading and waiting. Installing again replaces the program but keeps earlier records.
 */
#include "StubLaunches.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace DovecrestTesting {

std::filesystem::path stubApplication() { return DOVECREST_STUB_APPLICATION; }

void installStub(const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(stubApplication(), to, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                       std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                       std::filesystem::perms::others_exec);
}

// A stub that never ran has no file and gives an empty list. Words split at blanks, so a recorded
// path must contain none; only the first '=' separates name from value.
std::vector<std::map<std::string, std::string>> stubLaunches(const std::filesystem::path& stub) {
  std::vector<std::map<std::string, std::string>> out;
  std::ifstream in(stub.string() + ".launches");
  std::string line;
  while (std::getline(in, line)) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      auto equals = word.find('=');
      if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    out.push_back(std::move(fields));
  }
  return out;
}

// More than count also passes, so a test that needs an exact number checks it afterwards.
bool waitForStubLaunches(const std::filesystem::path& stub, std::size_t count) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stubLaunches(stub).size() < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace DovecrestTesting
