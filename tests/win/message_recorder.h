// Replaces the program's message boxes in a test: keeps what would be shown and answers from a
// script.
#pragma once

#include <string>
#include <vector>

#include "common/message_box.h"

struct RecordedBox {
    std::string text;
    std::string caption;
    UINT flags;
    HWND owner;
};

class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    // Answers the next boxes in this order; IDOK once the script is used up.
    void Answer(std::vector<int> answers);
    const std::vector<RecordedBox>& boxes() const { return shown; }
    void Clear() { shown.clear(); }

  private:
    static int Record(const char* text, const char* caption, UINT flags, HWND owner);
    std::vector<RecordedBox> shown;
    std::vector<int> script;
    MessageBoxHandler previous;
};
