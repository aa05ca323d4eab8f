#pragma once

// Waiting on events in tests: the event loop runs until a value becomes what the test expects, and a
// failure says what the value was when the time ran out, instead of a bare "false".

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <ostream>
#include <string>

namespace vkttest {

// How long an expectation may take before it fails (real time). Generous: a loaded machine is slow,
// and a passing test never waits it out.
inline constexpr int kEventuallyMs = 5000;

template <class T>
std::string describe(const T& v) {
  return ::testing::PrintToString(v);
}
inline std::string describe(const QString& v) { return '"' + v.toStdString() + '"'; }
inline std::string describe(const QByteArray& v) { return "bytes " + v.toHex(' ').toStdString(); }

// Handles events until value() == expected or timeoutMs passes.
template <class Value, class Expected>
::testing::AssertionResult becomes(const char* what, const Value& value, const Expected& expected,
                                   int timeoutMs = kEventuallyMs) {
  QDeadlineTimer deadline(timeoutMs);
  auto last = value();
  while (!(last == expected) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    last = value();
  }
  if (last == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " did not become " << describe(expected) << " within " << timeoutMs
                                       << " ms; the last value seen was " << describe(last);
}

// Handles events until pred() holds or timeoutMs passes; a failure shows shown(), the state the
// test cares about, as it was last.
template <class Pred, class Shown>
::testing::AssertionResult holdsSoon(const char* what, const Pred& pred, const Shown& shown,
                                     int timeoutMs = kEventuallyMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!pred() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (pred()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " did not hold within " << timeoutMs << " ms; last seen: "
                                       << describe(shown());
}

}  // namespace vkttest

// EXPECT_EVENTUALLY_EQ(sim.connectionCount(), 2): the expression is evaluated again after each
// round of events until it equals the value.
#define EXPECT_EVENTUALLY_EQ(expr, expected) \
  EXPECT_TRUE(::vkttest::becomes(#expr, [&] { return (expr); }, (expected)))
#define ASSERT_EVENTUALLY_EQ(expr, expected) \
  ASSERT_TRUE(::vkttest::becomes(#expr, [&] { return (expr); }, (expected)))
// EXPECT_EVENTUALLY(cond, shown): cond becomes true; a failure prints `shown` as last evaluated.
#define EXPECT_EVENTUALLY(cond, shown) \
  EXPECT_TRUE(::vkttest::holdsSoon(#cond, [&] { return bool(cond); }, [&] { return (shown); }))
#define ASSERT_EVENTUALLY(cond, shown) \
  ASSERT_TRUE(::vkttest::holdsSoon(#cond, [&] { return bool(cond); }, [&] { return (shown); }))
