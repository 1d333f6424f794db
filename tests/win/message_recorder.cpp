/*
 * Routes message boxes into the living recorder: the constructor swaps the global handler, whose
 * static replacement finds its object through one file-wide pointer, and the destructor restores
 * it.
 */
#include "tests/win/message_recorder.h"

static MessageRecorder* activeRecorder = nullptr;

MessageRecorder::MessageRecorder() : previous(messageBoxHandler) {
    activeRecorder = this;
    messageBoxHandler = Record;
}

MessageRecorder::~MessageRecorder() {
    messageBoxHandler = previous;
    activeRecorder = nullptr;
}

void MessageRecorder::Answer(std::vector<int> answers) {
    script = std::move(answers);
}

int MessageRecorder::Record(const char* text, const char* caption, UINT flags, HWND owner) {
    MessageRecorder& self = *activeRecorder;
    self.shown.push_back({text, caption, flags, owner});
    if (self.script.empty()) {
        return IDOK;
    }
    // With {IDNO, IDOK} scripted, the first box gets IDNO, the next IDOK.
    const int answer = self.script.front();
    self.script.erase(self.script.begin());
    return answer;
}
