#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace vkt {

class Session;

// Installs a value into a slot of the router (a handler, the route of the running operation) for the
// token's lifetime and puts back what it replaced when it goes, however the owner leaves. The router
// outlives every token: the main window destroys its pages before its session.
template <class T>
class [[nodiscard]] HookToken {
 public:
  HookToken() = default;
  HookToken(T& slot, T value) : m_slot(&slot), m_previous(std::exchange(slot, std::move(value))) {}
  HookToken(HookToken&& o) noexcept : m_slot(std::exchange(o.m_slot, nullptr)), m_previous(std::move(o.m_previous)) {}
  HookToken& operator=(HookToken&& o) noexcept {
    if (this != &o) {
      reset();
      m_slot = std::exchange(o.m_slot, nullptr);
      m_previous = std::move(o.m_previous);
    }
    return *this;
  }
  HookToken(const HookToken&) = delete;
  HookToken& operator=(const HookToken&) = delete;
  ~HookToken() { reset(); }
  void reset() {
    if (m_slot) *std::exchange(m_slot, nullptr) = std::move(m_previous);
  }

 private:
  T* m_slot = nullptr;
  T m_previous{};
};

// Walks each received frame and hands its records to whoever they belong to. While an operation runs,
// its records reach it whichever page is shown (the operation claims its route); what arrives while none
// runs goes to the shown page's handling: the Recorder dispatch on the Recorder page, else the generic one.
// On the Recorder page a grip move goes to the Recorder dispatch (which moves the grip) also while an operation
// of the generic route runs; a scan takes whole frames, whatever their first word.
class FrameRouter {
 public:
  using RecorderHandler = std::function<std::size_t(const unsigned char*, std::size_t)>;  // returns bytes used
  using ScanHandler = std::function<void(const unsigned char*, std::size_t)>;             // the whole frame
  using SlotHandler = std::function<void(const unsigned char*)>;                          // 256 bytes

  // The generic dispatch; the Recorder dispatch (list entries, recording headers and blocks, plain
  // replies as whole words); a scan's handling, which takes whole frames.
  enum class Route { Generic, Recorder, Scan };
  using RouteSlot = std::optional<Route>;

  explicit FrameRouter(Session& session) : m_session(session) {}

  // The window's page change; vktctl shows no page.
  void setRecorderPageShown(bool shown) { m_recorderPage = shown; }
  bool recorderPageShown() const { return m_recorderPage; }

  // The running operation takes its records on this route until the token goes.
  HookToken<RouteSlot> claim(Route route) { return {m_claimed, RouteSlot(route)}; }
  // An operation has claimed the records.
  bool claimed() const { return m_claimed.has_value(); }
  // Where the next record goes.
  Route route() const;

  // The handlers of the features, for the token's lifetime.
  HookToken<RecorderHandler> hookRecorder(RecorderHandler h) { return {m_recorderHandler, std::move(h)}; }
  HookToken<ScanHandler> hookScan(ScanHandler h) { return {m_scanHandler, std::move(h)}; }
  HookToken<SlotHandler> hookSlots(SlotHandler h) { return {m_slotHandler, std::move(h)}; }

  // The versions were asked for by an exchange that does not wait for them: their record is the
  // versions on every route (not a Recorder page's plain reply), once, within the reply time.
  void expectVersions();
  bool versionsExpected() const;

  // One frame's payload.
  void dispatch(QByteArrayView payload);
  // Frames walked so far: a wait can tell the receiver has gone quiet.
  quint64 framesSeen() const { return m_frames; }

 private:
  // One record on the generic route; advances p and n by what it took.
  void genericDispatch(const unsigned char*& p, std::size_t& n);
  // The version record, wherever it arrives.
  void takeVersions(const unsigned char* p);

  Session& m_session;
  bool m_recorderPage = false;
  RouteSlot m_claimed;
  RecorderHandler m_recorderHandler;
  ScanHandler m_scanHandler;
  SlotHandler m_slotHandler;
  bool m_versionsDue = false;
  QElapsedTimer m_versionsAsked;
  quint64 m_frames = 0;
  bool m_slotErrorOpen = false;  // the "Error on reading!" box of the walk is open
};

}  // namespace vkt
