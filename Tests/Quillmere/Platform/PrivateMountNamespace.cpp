/*
 * Re-runs the current test in a child process under `unshare` and turns the child's result into
 * the parent's. An environment marker tells the two apart: with it set, the test body goes on;
 * without it, the parent checks for root and a working `unshare`, starts its own executable
 * filtered to this one test, and reads the merged output. A place that cannot mount leads to a
 * skip, and a failing child to failed expectations.
 */
#include "PrivateMountNamespace.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>

#include <filesystem>

namespace PlatformTesting {
namespace {

constexpr const char* kMarker = "TARNWICK_IN_PRIVATE_MOUNT_NAMESPACE";
constexpr int kChildTimeoutMs = 5 * 60 * 1000;

QStringList qtArguments(const std::vector<std::string>& arguments) {
  QStringList out;
  for (const auto& a : arguments) out << QString::fromStdString(a);
  return out;
}

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* output) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QString::fromStdString(program), qtArguments(arguments));
  // A program that outlasts the timeout is killed and also gives -1, as does one that crashes; the
  // output so far is still handed over.
  if (!process.waitForStarted() || !process.waitForFinished(kChildTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    if (output) *output = process.readAll().toStdString();
    return -1;
  }
  if (output) *output = process.readAll().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

NamespaceRun privateMountNamespace() {
  if (qEnvironmentVariableIsSet(kMarker)) return NamespaceRun{true, std::nullopt};
  if (::geteuid() != 0) return NamespaceRun{false, std::string("mounting needs root; this test runs as uid ") +
                                                       std::to_string(::geteuid())};
  std::string why;
  // Tries the same options on `true` first, so that a machine which forbids namespaces gives a
  // skip with the reason and not a failed test.
  if (runProgram("unshare", {"--mount", "--propagation", "private", "true"}, &why) != 0)
    return NamespaceRun{false, "cannot make a private mount namespace here (unshare): " + why};

  // Null outside a running test, so this must be called from a test body.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  auto self = std::filesystem::read_symlink("/proc/self/exe").string();

  QProcess child;
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kMarker, "1");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start("unshare", {"--mount", "--propagation", "private", QString::fromStdString(self),
                          QString::fromStdString(filter)});
  bool finished = child.waitForStarted() && child.waitForFinished(kChildTimeoutMs);
  if (!finished) child.kill();
  child.waitForFinished();
  std::string output = child.readAll().toStdString();

  // A skip counts only when nothing failed as well; with both in the output, the checks below
  // report the failure.
  if (output.find("[  SKIPPED ]") != std::string::npos && output.find("[  FAILED  ]") == std::string::npos) {
    // The child's own skip message is in its output.
    auto at = output.find("Skipped\n");
    // "Skipped\n" is 8 characters long, so the reason starts at `at + 8` and runs to the end of
    // that line. Without the marker the whole output is the reason.
    std::string reason = at == std::string::npos ? output : output.substr(at + 8, output.find('\n', at + 8) - at - 8);
    return NamespaceRun{false, "in the private namespace: " + reason};
  }
  EXPECT_TRUE(finished) << "the re-run in the private namespace did not end";
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << output;
  // A filter that matches no test also exits with 0, so the exit code alone is not enough: one
  // test must have passed.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  // Neither in the child nor skipped: the macro then returns from the test, whose body has already
  // run in the child.
  return NamespaceRun{false, std::nullopt};
}

}  // namespace PlatformTesting
