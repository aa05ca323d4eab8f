// A Recorder takes the Recorder dispatch for its lifetime and puts back what it replaced, in any
// order of construction.
#include <gtest/gtest.h>

#include <memory>

#include "recorder/recorder.h"
#include "scripted_prompter.h"

TEST(RecorderLifetime, TheDispatchIsTakenAndPutBack) {
  vkttest::ScriptedPrompter prompter;
  vkt::RecorderView view;
  vkt::Session session(nullptr, &prompter);
  session.setRecorderShown(true);
  EXPECT_FALSE(session.hasRecorderHook());
  {
    vkt::Recorder outer(session, view);
    EXPECT_TRUE(session.hasRecorderHook());
    int innerRecords = 0;
    {
      const auto inner = session.hookRecorder([&](const unsigned char*, std::size_t) {
        ++innerRecords;
        return std::size_t(4);
      });
      session.dispatchFrame(QByteArray::fromHex("0d010000"));
    }
    EXPECT_EQ(innerRecords, 1);
    // The outer Recorder has its dispatch back: a plain reply reaches it as the exchange state.
    session.dispatchFrame(QByteArray::fromHex("78563412"));
    EXPECT_EQ(session.exchangeState(), vkt::ExchangeState::Replied);
    EXPECT_EQ(session.replyCode(), 0x12345678);
  }
  EXPECT_FALSE(session.hasRecorderHook());
}
