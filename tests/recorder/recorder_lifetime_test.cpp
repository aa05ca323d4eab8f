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
  session.router().setRecorderPageShown(true);
  // Without a Recorder the page's records are only walked past.
  auto plainReplyTaken = [&] {
    session.setExchangeState(vkt::ExchangeState::Waiting);
    session.dispatchFrame(QByteArray::fromHex("78563412"));
    return session.exchangeState() == vkt::ExchangeState::Replied;
  };
  EXPECT_FALSE(plainReplyTaken());
  {
    vkt::Recorder outer(session, view);
    EXPECT_TRUE(plainReplyTaken());
    int innerRecords = 0;
    {
      const auto inner = session.router().hookRecorder([&](const unsigned char*, std::size_t) {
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
  EXPECT_FALSE(plainReplyTaken());
}
