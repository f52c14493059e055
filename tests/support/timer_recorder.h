// The one recorder of the main window's timers for every test: each start and
// stop the seam saw, in order, and when each running timer expires on the
// (fake) universal clock, so that a test can also run them.
//
// Expected calls are written as a table in the manner of Wine's message
// sequences, ended by {TimerEnd}:
//     static const TimerStep kArmed[] = {{TimerStop, TimerAlarm}, {TimerStart, TimerAlarm, 2}, {TimerEnd}};
//     EXPECT_TRUE(TimerSequence(kArmed));
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"
#include "tests/support/ticks.h"

struct TimerCall {
    bool start;
    uint32_t id;
    uint32_t ms;  // 0 for a stop
};

struct FakeTimers {
    std::vector<TimerCall> calls;
    std::map<uint32_t, uint64_t> expiry;  // id -> universal instant
};

inline FakeTimers& Timers() {
    static FakeTimers timers;
    return timers;
}
inline void RecordTimerStart(uint32_t id, uint32_t ms) {
    Timers().calls.push_back({true, id, ms});
    Timers().expiry[id] = platform::UniversalNow() + ms * kMs;
}
inline void RecordTimerStop(uint32_t id) {
    Timers().calls.push_back({false, id, 0});
    Timers().expiry.erase(id);
}

// Forgets every call and running timer and puts the recorder in front of the
// system; ClearTimerHooks (platform/timers.h) takes it away.
inline void UseTimerRecorder() {
    Timers() = FakeTimers();
    platform::SetTimerHooks(RecordTimerStart, RecordTimerStop);
}
inline void ClearTimerCalls() { Timers().calls.clear(); }

// "start <id> <ms>" or "stop <id>".
inline std::string TimerCallText(const TimerCall& call) {
    return call.start ? "start " + std::to_string(call.id) + " " + std::to_string(call.ms)
                      : "stop " + std::to_string(call.id);
}
inline std::vector<std::string> TimerCallTexts() {
    std::vector<std::string> texts;
    for (const TimerCall& call : Timers().calls) texts.push_back(TimerCallText(call));
    return texts;
}
inline bool TimerCalled(const std::string& text) {
    for (const TimerCall& call : Timers().calls)
        if (TimerCallText(call) == text) return true;
    return false;
}

inline bool TimerStopped(uint32_t id) {
    for (const TimerCall& call : Timers().calls)
        if (!call.start && call.id == id) return true;
    return false;
}

enum TimerStepKind { TimerEnd, TimerStart, TimerStop, TimerStartAnyMs };
struct TimerStep {
    TimerStepKind kind;
    uint32_t id = 0;
    uint32_t ms = 0;
};

// The calls since the last clear, against a table ended by {TimerEnd}; the
// failure names the first step that differs and lists what was seen.
inline testing::AssertionResult TimerSequence(const TimerStep* expected) {
    const std::vector<TimerCall>& calls = Timers().calls;
    size_t i = 0;
    for (; expected[i].kind != TimerEnd; ++i) {
        const TimerStep& step = expected[i];
        bool same = i < calls.size() && calls[i].id == step.id &&
                    calls[i].start == (step.kind != TimerStop) &&
                    (step.kind != TimerStart || calls[i].ms == step.ms);
        if (!same) break;
    }
    if (expected[i].kind == TimerEnd && i == calls.size()) return testing::AssertionSuccess();
    std::string seen;
    for (const TimerCall& call : calls) seen += TimerCallText(call) + "; ";
    return testing::AssertionFailure() << "timer calls differ at step " << i << "; seen: " << seen;
}
