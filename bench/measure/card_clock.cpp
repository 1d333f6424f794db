/*
 * Measures how long the card spends on the commands between a start and a stop, through queries
 * whose results are picked up later. The calls must be loaded first, and again for each context,
 * since one table serves the whole program. A start sweeps up finished results, then takes a slot
 * whose destination pointer is null; that pointer is both the mark of a busy slot and the place
 * the milliseconds go. A vector handed in must therefore outlive the collection of its results.
 */
#include "bench/measure/card_clock.h"

#include <cstdint>

#include "bench/measure/gl_offers.h"

CardClockResult cardClockResult = nullptr;

namespace {

constexpr GLenum timeElapsed = 0x88BF;
constexpr GLenum queryResult = 0x8866;
constexpr GLenum queryResultAvailable = 0x8867;

struct Calls {
    void(APIENTRY* genQueries)(GLsizei, GLuint*);
    void(APIENTRY* deleteQueries)(GLsizei, const GLuint*);
    void(APIENTRY* beginQuery)(GLenum, GLuint);
    void(APIENTRY* endQuery)(GLenum);
    void(APIENTRY* getQueryObjectuiv)(GLuint, GLenum, GLuint*);
    void(APIENTRY* getQueryObjectui64v)(GLuint, GLenum, uint64_t*);
};

Calls gl = {};
const char* missing = "no context was asked";

// The core name, else the ARB one (timer queries on a context before 1.5 come so).
template <typename Function> void Load(Function* to, const char* name, const char* arbName) {
    *to = RealEntry<Function>(name);
    if (*to == nullptr) {
        *to = RealEntry<Function>(arbName);
    }
}

// Moves the slot's result to where it goes when the card has it, or waits for it.
void Collect(CardClock* c, int slot, bool wait) {
    // The running slot is skipped because its query has not been ended, and GL refuses to read a
    // query that is still active.
    if (c->into[slot] == nullptr || slot == c->running) {
        return;
    }
    GLuint available = 0;
    if (!wait) {
        gl.getQueryObjectuiv(c->queries[slot], queryResultAvailable, &available);
        if (available == 0) {
            return;
        }
    }
    // With wait set nothing was asked beforehand, so the read itself blocks until the card is
    // done. A result of 2,500,000 ns is appended as 2.5 ms.
    uint64_t nanoseconds = 0;
    (cardClockResult != nullptr ? cardClockResult : gl.getQueryObjectui64v)(
        c->queries[slot], queryResult, &nanoseconds);
    c->into[slot]->push_back(static_cast<double>(nanoseconds) / 1e6);
    c->into[slot] = nullptr;
}

} // namespace

void LoadCardClock() {
    Load(&gl.genQueries, "glGenQueries", "glGenQueriesARB");
    Load(&gl.deleteQueries, "glDeleteQueries", "glDeleteQueriesARB");
    Load(&gl.beginQuery, "glBeginQuery", "glBeginQueryARB");
    Load(&gl.endQuery, "glEndQuery", "glEndQueryARB");
    Load(&gl.getQueryObjectuiv, "glGetQueryObjectuiv", "glGetQueryObjectuivARB");
    // ARB_timer_query names it without a suffix, as OpenGL 3.3 does.
    Load(&gl.getQueryObjectui64v, "glGetQueryObjectui64v", "glGetQueryObjectui64vEXT");
    const bool offered = GlVersionAtLeast(3, 3) || GlExtension("GL_ARB_timer_query");
    const bool calls = gl.genQueries && gl.deleteQueries && gl.beginQuery && gl.endQuery &&
                       gl.getQueryObjectuiv && gl.getQueryObjectui64v;
    missing = !offered ? "the context offers neither OpenGL 3.3 nor GL_ARB_timer_query"
              : !calls ? "the driver lacks the timer query calls it offers"
                       : nullptr;
}

const char* CardClockMissing() {
    return missing;
}

void StartCardTimer(CardClock* c, std::vector<double>* into) {
    // GL never gives out the name 0, so a zero here means no query exists yet; all slots get
    // theirs at once.
    if (c->queries[0] == 0) {
        gl.genQueries(cardClockSlots, c->queries);
    }
    CollectCardTimes(c, false);
    int free = 0;
    while (free < cardClockSlots && c->into[free] != nullptr) {
        ++free;
    }
    if (free == cardClockSlots) {
        // Every slot still waits on the card: wait for one.
        free = 0;
        Collect(c, free, true);
    }
    c->into[free] = into;
    // GL allows one active query per target, so StopCardTimer must have run before the next start.
    c->running = free;
    gl.beginQuery(timeElapsed, c->queries[free]);
}

void StopCardTimer(CardClock* c) {
    gl.endQuery(timeElapsed);
    c->running = -1;
}

void CollectCardTimes(CardClock* c, bool wait) {
    for (int slot = 0; slot < cardClockSlots; ++slot) {
        Collect(c, slot, wait);
    }
}

void ReleaseCardClock(CardClock* c) {
    if (c->queries[0] != 0) {
        gl.deleteQueries(cardClockSlots, c->queries);
    }
    *c = CardClock();
}
