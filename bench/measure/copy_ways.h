// The ways of bringing the globe's square of the back buffer into a texture, each run the same
// way: a step before the globe pass, an untimed preparation, the copy itself, which the caller
// times, and a texture left bound for the cube.
#pragma once

#include <string>
#include <vector>

#include "common/platform.h"

enum class CopyWay {
    TexImage,    // glCopyTexImage2D into texture object 0, as the program does
    TexSubImage, // glCopyTexSubImage2D into a texture allocated once per edge
    Framebuffer, // the globe drawn straight into a texture through a framebuffer object
    Blit,        // glBlitFramebuffer from the back buffer into a framebuffer on a texture
    ReadPixels,  // glReadPixels into client memory, then glTexSubImage2D from it
    PixelBuffer, // glReadPixels into a pixel buffer object, then glTexSubImage2D from it
};
constexpr int copyWayCount = 6;

// What every way but the program's own keeps between frames, per context.
struct CopyWays {
    GLuint subImageTexture = 0;
    GLuint framebufferTexture = 0;
    GLuint framebuffer = 0;
    GLuint depthBuffer = 0;
    GLuint blitTexture = 0;
    GLuint blitFramebuffer = 0;
    GLuint readTexture = 0;
    std::vector<unsigned char> readPixels;
    GLuint bufferTexture = 0;
    GLuint pixelBuffer = 0;
    int edges[copyWayCount] = {};        // the edge each way's objects are allocated for
    bool firstAtEdge[copyWayCount] = {}; // its first frame at a new edge is being drawn
    std::string failure[copyWayCount];   // why the way failed on this context; empty while not
};

// A test's way of making a way fail as a card may: the framebuffer way gets an incomplete
// attachment, any other leaves a GL error behind its copy. copyWayCount breaks none.
extern int brokenCopyWay;
// With it, the broken way leaves its GL error only after its first frame at edge 512, where the
// checks before the run and after a way's first frame do not look: the end of a block must.
extern bool brokenCopyWayLate;

// Loads the entry points the ways need from the current context; call again for every new one.
void LoadCopyWays();
// Null when the current context offers the way (by its version or extension string, and real
// entry points), else why not, in a few words without commas.
const char* CopyWayMissing(CopyWay way);

// Before the globe pass: the framebuffer way draws into its texture.
void BeforeGlobe(CopyWays* ways, CopyWay way, int edge);
// After the globe pass, outside the timing: allocates and binds what the copy needs.
void PrepareCopy(CopyWays* ways, CopyWay way, int edge);
// The copy of the lower-left edge x edge square, timed by the caller; leaves the texture that holds
// it bound and the window's framebuffer current.
void CopyGlobe(CopyWays* ways, CopyWay way, int edge);
// After a whole frame: where it was the way's first at its edge, reads every GL error left and
// records the first in ways->failure.
void CheckFirstFrame(CopyWays* ways, CopyWay way, int edge);
// Reads every GL error the current context holds; empty when none, else their names.
std::string GlErrors();
// The texture the way's last copy went to (0 is the program's texture object 0).
GLuint CopiedTexture(const CopyWays& ways, CopyWay way);
// Deletes what the ways made; their context must be current.
void ReleaseCopyWays(CopyWays* ways);
