// The copy timed on the card's own clock: timer queries (GL_TIME_ELAPSED) around it, each result
// read a frame or more later, once the card says it is there, so that reading it does not hold
// up the pipeline.
#pragma once

#include <cstdint>
#include <vector>

#include "common/platform.h"

constexpr int cardClockSlots = 4; // queries in flight at once

// The queries of one context and where each one's result goes.
struct CardClock {
    GLuint queries[cardClockSlots] = {};
    std::vector<double>* into[cardClockSlots] = {}; // null while the slot is free
    int running = -1;                               // the slot between Start and Stop
};

// The read of a finished query's nanoseconds; null reads the driver's glGetQueryObjectui64v. A
// test sets it to give a known result.
using CardClockResult = void(APIENTRY*)(GLuint query, GLenum name, uint64_t* nanoseconds);
extern CardClockResult cardClockResult;

// Loads the timer query calls from the current context; call again for every new one.
void LoadCardClock();
// Null when the current context has timer queries (OpenGL 3.3 or GL_ARB_timer_query, with real
// entry points), else why not, in a few words without commas.
const char* CardClockMissing();

// Starts timing on the card; the milliseconds go to *into once the card has them. Results
// already there are collected first.
void StartCardTimer(CardClock* clock, std::vector<double>* into);
void StopCardTimer(CardClock* clock);
// Collects every result that is there; with wait, waits for all of them.
void CollectCardTimes(CardClock* clock, bool wait);
// Deletes the queries; their context must be current. Results not yet collected are lost.
void ReleaseCardClock(CardClock* clock);
