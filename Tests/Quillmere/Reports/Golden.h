// Compares a text the writer produced with its golden file under golden/. With the
// environment variable TARNWICK_UPDATE_GOLDEN=1 a differing golden file is rewritten instead
// (review the change before committing it). Test code; one thread.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ReportTests {

::testing::AssertionResult matchesGolden(const std::string& goldenName, const std::string& actual);

}  // namespace ReportTests
