// The main window's session goes before its pages: a Recorder that outlives its session must not
// touch it (the sanitizer build catches the write into the freed session).
#include <gtest/gtest.h>

#include <memory>

#include "recorder/recorder.h"
#include "scripted_prompter.h"

TEST(RecorderLifetime, OutlivingTheSessionTouchesNothing) {
  vkttest::ScriptedPrompter prompter;
  vkt::RecorderView view;
  auto session = std::make_unique<vkt::Session>(nullptr, &prompter);
  auto recorder = std::make_unique<vkt::Recorder>(*session, view);
  ASSERT_TRUE(session->recorderHandler);
  session.reset();
  recorder.reset();

  // In the usual order the Recorder takes its dispatch back.
  session = std::make_unique<vkt::Session>(nullptr, &prompter);
  recorder = std::make_unique<vkt::Recorder>(*session, view);
  recorder.reset();
  EXPECT_FALSE(session->recorderHandler);
}
