// A line after each texture edge of the frame benchmark's rounds, with the time the rest will
// take, so that a run of minutes is never silent. One short line each, readable in a console
// and in a file the output is redirected to.
#pragma once

class RunProgress {
  public:
    // Starts the clock for a run over edgeCount edges and says what is coming.
    void Start(int edgeCount);
    // Reports that the edge of the given index (texture edge 2^index) was measured.
    void EdgeDone(int edgeIndex);

  private:
    int edges = 0;
    double startSeconds = 0.0;
};
