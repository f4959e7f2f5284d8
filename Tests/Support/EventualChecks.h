// GoogleTest checks of a state that Qt's event loop brings about: each waits, processing
// events, until its condition holds (five seconds unless a timeout is given), then checks it
// the GoogleTest way. For the Qt tests only.
//
// QtTest's QTRY_VERIFY and QTRY_COMPARE cannot be used under GoogleTest: a failing QtTest
// check only returns from the function, which GoogleTest counts as a pass.
#pragma once

#include <QTest>

#define TARNWICK_WAIT_FOR(condition, milliseconds) \
  QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); }, milliseconds)

#define EXPECT_EVENTUALLY(condition) EXPECT_TRUE(TARNWICK_WAIT_FOR(condition, 5000)) << #condition
#define ASSERT_EVENTUALLY(condition) ASSERT_TRUE(TARNWICK_WAIT_FOR(condition, 5000)) << #condition
#define ASSERT_EVENTUALLY_WITHIN(condition, milliseconds) \
  ASSERT_TRUE(TARNWICK_WAIT_FOR(condition, milliseconds)) << #condition

// Waits for actual == expected, then compares them (so a failure prints both values).
#define EXPECT_EVENTUALLY_EQ(actual, expected)             \
  do {                                                     \
    (void)TARNWICK_WAIT_FOR((actual) == (expected), 5000); \
    EXPECT_EQ(actual, expected);                           \
  } while (false)
