/*
 * Brings a square of the rendered picture into a texture by one of six interchangeable ways.
 * LoadCopyWays must have run on the context; then each frame goes through BeforeGlobe, the globe
 * pass, PrepareCopy, CopyGlobe and CheckFirstFrame, all with the same way and edge. Objects are
 * made on first use and given new storage when a way's edge differs from the one recorded in
 * CopyWays, so a steady run at one edge reuses them. A failure is kept as text for its way, the
 * first one winning, and the calls carry on.
 */
#include "bench/measure/copy_ways.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/measure/gl_offers.h"

// The count is one past the last way, so by default it equals no way and nothing is broken.
int brokenCopyWay = copyWayCount;
bool brokenCopyWayLate = false;

namespace {

// Framebuffer and buffer objects: the same values under the core, ARB and EXT names.
constexpr GLenum framebufferTarget = 0x8D40;
constexpr GLenum readFramebuffer = 0x8CA8;
constexpr GLenum drawFramebuffer = 0x8CA9;
constexpr GLenum renderbufferTarget = 0x8D41;
constexpr GLenum colorAttachment0 = 0x8CE0;
constexpr GLenum depthAttachment = 0x8D00;
constexpr GLenum depthComponent16 = 0x81A5;
constexpr GLenum framebufferComplete = 0x8CD5;
constexpr GLenum incompleteAttachment = 0x8CD6;
constexpr GLenum missingAttachment = 0x8CD7;
constexpr GLenum unsupportedFramebuffer = 0x8CDD;
constexpr GLenum pixelPackBuffer = 0x88EB;
constexpr GLenum pixelUnpackBuffer = 0x88EC;
// The GL writes the buffer and reads it back: a copy hint keeps it in the card's memory.
constexpr GLenum streamCopy = 0x88E2;
// The order of a 32-bit window's pixels on most drivers, so a read need not reorder them.
constexpr GLenum bgra = 0x80E1;

struct Calls {
    void(APIENTRY* genFramebuffers)(GLsizei, GLuint*);
    void(APIENTRY* bindFramebuffer)(GLenum, GLuint);
    void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    void(APIENTRY* genRenderbuffers)(GLsizei, GLuint*);
    void(APIENTRY* bindRenderbuffer)(GLenum, GLuint);
    void(APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void(APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    GLenum(APIENTRY* checkFramebufferStatus)(GLenum);
    void(APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*);
    void(APIENTRY* deleteRenderbuffers)(GLsizei, const GLuint*);
    void(APIENTRY* blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint,
                                    GLbitfield, GLenum);
    void(APIENTRY* genBuffers)(GLsizei, GLuint*);
    void(APIENTRY* bindBuffer)(GLenum, GLuint);
    void(APIENTRY* bufferData)(GLenum, ptrdiff_t, const void*, GLenum);
    void(APIENTRY* deleteBuffers)(GLsizei, const GLuint*);
};

Calls gl = {};
bool hasFramebuffers = false;
bool hasBlit = false;
bool hasPixelBuffers = false;
const char* framebuffersMissing = nullptr;
const char* pixelBuffersMissing = nullptr;

// Stores the entry point under the core name, else the ARB one, else the EXT one, else null.
template <typename Function> void Load(Function* to, const char* name) {
    PROC found = RealEntryPoint(name);
    for (const char* suffix : {"ARB", "EXT"}) {
        // A name once found stops the later tries. For glGenBuffers they are glGenBuffers,
        // glGenBuffersARB and glGenBuffersEXT, in that order.
        if (found == nullptr) {
            char suffixed[64];
            snprintf(suffixed, sizeof suffixed, "%s%s", name, suffix);
            found = RealEntryPoint(suffixed);
        }
    }
    *to = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// A texture of edge x edge with no pixels yet, bound.
void AllocateTexture(GLuint* name, int edge) {
    if (*name == 0) {
        glGenTextures(1, name);
    }
    glBindTexture(GL_TEXTURE_2D, *name);
    // GL's default minification filter expects mipmaps. With level 0 alone the texture would count
    // as incomplete, so a filter without mipmaps is needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The null pointer reserves storage without filling it, and a call with another edge replaces
    // the old storage under the same name. No pixel unpack buffer may be bound here, or GL would
    // take the null as an offset into that buffer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, edge, edge, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

// Attaches the texture to the framebuffer, made on first use, which is left bound.
void AttachTexture(GLuint* framebuffer, GLuint texture) {
    if (*framebuffer == 0) {
        gl.genFramebuffers(1, framebuffer);
    }
    gl.bindFramebuffer(framebufferTarget, *framebuffer);
    gl.framebufferTexture2D(framebufferTarget, colorAttachment0, GL_TEXTURE_2D, texture, 0);
}

const char* StatusName(GLenum status) {
    switch (status) {
    case incompleteAttachment:
        return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case missingAttachment:
        return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case unsupportedFramebuffer:
        return "GL_FRAMEBUFFER_UNSUPPORTED";
    default:
        return nullptr;
    }
}

// Once the last attachment is made: records why the bound framebuffer is incomplete, if it is.
void CheckComplete(CopyWays* ways, CopyWay way, int edge) {
    const GLenum status = gl.checkFramebufferStatus(framebufferTarget);
    // A failure already recorded stays, so the text names the first edge that went wrong, not the
    // latest.
    if (status == framebufferComplete || !ways->failure[static_cast<int>(way)].empty()) {
        return;
    }
    char text[120];
    const char* name = StatusName(status);
    if (name != nullptr) {
        snprintf(text, sizeof text, "its framebuffer is incomplete at edge %d (%s)", edge, name);
    } else {
        snprintf(text, sizeof text, "its framebuffer is incomplete at edge %d (status 0x%04X)",
                 edge, static_cast<unsigned>(status));
    }
    ways->failure[static_cast<int>(way)] = text;
}

const char* ErrorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case 0x0506:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
        return nullptr;
    }
}

// Whether the way's objects must be made again for this edge; records the edge when so.
bool NewEdge(CopyWays* ways, CopyWay way, int edge) {
    // Edges start at 0, so a way's first real edge counts as new: 64 gives true, 64 again false,
    // then 128 true. Since the question also records the edge, a second call in the same frame
    // would say false; each way is therefore asked about from one place only.
    int& allocated = ways->edges[static_cast<int>(way)];
    const bool changed = allocated != edge;
    allocated = edge;
    return changed;
}

} // namespace

void LoadCopyWays() {
    Load(&gl.genFramebuffers, "glGenFramebuffers");
    Load(&gl.bindFramebuffer, "glBindFramebuffer");
    Load(&gl.framebufferTexture2D, "glFramebufferTexture2D");
    Load(&gl.genRenderbuffers, "glGenRenderbuffers");
    Load(&gl.bindRenderbuffer, "glBindRenderbuffer");
    Load(&gl.renderbufferStorage, "glRenderbufferStorage");
    Load(&gl.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(&gl.checkFramebufferStatus, "glCheckFramebufferStatus");
    Load(&gl.deleteFramebuffers, "glDeleteFramebuffers");
    Load(&gl.deleteRenderbuffers, "glDeleteRenderbuffers");
    Load(&gl.blitFramebuffer, "glBlitFramebuffer");
    Load(&gl.genBuffers, "glGenBuffers");
    Load(&gl.bindBuffer, "glBindBuffer");
    Load(&gl.bufferData, "glBufferData");
    Load(&gl.deleteBuffers, "glDeleteBuffers");
    // Framebuffer objects and the blit come with OpenGL 3.0 or one extension; pixel buffer
    // targets with 2.1 or another: the entry points alone promise neither.
    const bool framebuffersOffered =
        GlVersionAtLeast(3, 0) || GlExtension("GL_ARB_framebuffer_object");
    const bool pixelBuffersOffered =
        GlVersionAtLeast(2, 1) || GlExtension("GL_ARB_pixel_buffer_object");
    const bool framebufferCalls = gl.genFramebuffers && gl.bindFramebuffer &&
                                  gl.framebufferTexture2D && gl.genRenderbuffers &&
                                  gl.bindRenderbuffer && gl.renderbufferStorage &&
                                  gl.framebufferRenderbuffer && gl.checkFramebufferStatus &&
                                  gl.deleteFramebuffers && gl.deleteRenderbuffers;
    const bool bufferCalls = gl.genBuffers && gl.bindBuffer && gl.bufferData && gl.deleteBuffers;
    framebuffersMissing =
        !framebuffersOffered ? "the context offers neither OpenGL 3.0 nor GL_ARB_framebuffer_object"
        : !framebufferCalls  ? "the driver lacks the framebuffer object calls it offers"
                             : nullptr;
    pixelBuffersMissing =
        !pixelBuffersOffered
            ? "the context offers neither OpenGL 2.1 nor GL_ARB_pixel_buffer_object"
        : !bufferCalls ? "the driver lacks the buffer object calls it offers"
                       : nullptr;
    hasFramebuffers = framebuffersMissing == nullptr;
    // The blit is judged apart, so a driver without it loses that way alone and can still draw
    // into a texture.
    hasBlit = hasFramebuffers && gl.blitFramebuffer;
    hasPixelBuffers = pixelBuffersMissing == nullptr;
}

const char* CopyWayMissing(CopyWay way) {
    switch (way) {
    case CopyWay::Framebuffer:
        return framebuffersMissing;
    case CopyWay::Blit:
        return framebuffersMissing != nullptr ? framebuffersMissing
               : hasBlit                      ? nullptr
                                              : "the driver lacks glBlitFramebuffer";
    case CopyWay::PixelBuffer:
        return pixelBuffersMissing;
    // The remaining ways use only calls that OpenGL 1.1 has, so nothing can be missing for them.
    default:
        return nullptr;
    }
}

// This has to come before the globe is drawn, because the framebuffer way redirects the drawing
// itself. For every other way it returns at once and leaves the current framebuffer as it is.
void BeforeGlobe(CopyWays* w, CopyWay way, int edge) {
    if (way != CopyWay::Framebuffer) {
        return;
    }
    if (NewEdge(w, way, edge)) {
        w->firstAtEdge[static_cast<int>(way)] = true;
        // Broken, the texture has no pixels: an attachment no driver can draw into.
        const bool broken = brokenCopyWay == static_cast<int>(way);
        AllocateTexture(&w->framebufferTexture, broken ? 0 : edge);
        if (w->depthBuffer == 0) {
            gl.genRenderbuffers(1, &w->depthBuffer);
        }
        gl.bindRenderbuffer(renderbufferTarget, w->depthBuffer);
        // The window's depth buffer cannot serve a framebuffer object, so this one has its own. It
        // is resized with the texture, since drawing reaches only the area that the attachments
        // share.
        gl.renderbufferStorage(renderbufferTarget, depthComponent16, edge, edge);
        AttachTexture(&w->framebuffer, w->framebufferTexture);
        gl.framebufferRenderbuffer(framebufferTarget, depthAttachment, renderbufferTarget,
                                   w->depthBuffer);
        CheckComplete(w, way, edge);
    }
    // This stands outside the new-edge test because CopyGlobe goes back to the window's
    // framebuffer at the end of each frame.
    gl.bindFramebuffer(framebufferTarget, w->framebuffer);
}

void PrepareCopy(CopyWays* w, CopyWay way, int edge) {
    const bool newEdge = way != CopyWay::Framebuffer && NewEdge(w, way, edge);
    // The flag is or-ed in, not assigned: for the framebuffer way newEdge is false here, and an
    // assignment would wipe the flag BeforeGlobe has just set.
    w->firstAtEdge[static_cast<int>(way)] |= newEdge;
    switch (way) {
    case CopyWay::TexImage:
        // Texture object 0 never passes through AllocateTexture, so its filters are set here. It
        // needs no storage beforehand, as glCopyTexImage2D defines the image itself.
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case CopyWay::Framebuffer:
        break;
    case CopyWay::Blit:
        if (newEdge) {
            AllocateTexture(&w->blitTexture, edge);
            AttachTexture(&w->blitFramebuffer, w->blitTexture);
            CheckComplete(w, way, edge);
            // AttachTexture leaves its framebuffer bound, so the window's is brought back before
            // the copy is timed.
            gl.bindFramebuffer(framebufferTarget, 0);
        }
        break;
    case CopyWay::TexSubImage:
    case CopyWay::ReadPixels:
    case CopyWay::PixelBuffer:
        if (newEdge) {
            // A BGRA pixel takes 4 bytes, so edge 512 needs 4 x 512 x 512 = 1,048,576. Rows of
            // whole 4-byte pixels need no padding at GL's default alignment of 4, which is why the
            // plain product is enough.
            const size_t bytes = 4 * static_cast<size_t>(edge) * static_cast<size_t>(edge);
            GLuint* texture = way == CopyWay::TexSubImage  ? &w->subImageTexture
                              : way == CopyWay::ReadPixels ? &w->readTexture
                                                           : &w->bufferTexture;
            AllocateTexture(texture, edge);
            if (way == CopyWay::ReadPixels) {
                w->readPixels.resize(bytes);
            } else if (way == CopyWay::PixelBuffer) {
                if (w->pixelBuffer == 0) {
                    gl.genBuffers(1, &w->pixelBuffer);
                }
                gl.bindBuffer(pixelPackBuffer, w->pixelBuffer);
                gl.bufferData(pixelPackBuffer, static_cast<ptrdiff_t>(bytes), nullptr, streamCopy);
                // While a pack buffer is bound, glReadPixels takes its pointer as an offset into
                // that buffer. Left bound, it would misdirect the read into client memory that the
                // ReadPixels way does.
                gl.bindBuffer(pixelPackBuffer, 0);
            }
        }
        break;
    }
    // This runs on every frame, even when nothing was allocated. The copies that write through
    // GL_TEXTURE_2D land in the texture bound here; the framebuffer and blit ways need it only so
    // that their texture is the one left bound afterwards.
    glBindTexture(GL_TEXTURE_2D, CopiedTexture(*w, way));
}

void CopyGlobe(CopyWays* w, CopyWay way, int edge) {
    switch (way) {
    case CopyWay::TexImage:
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, edge, edge, 0);
        break;
    case CopyWay::TexSubImage:
        // The pixels go into storage PrepareCopy has already made, whereas glCopyTexImage2D above
        // specifies the whole image anew on each call.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, edge, edge);
        break;
    case CopyWay::Framebuffer:
        // Nothing to copy: what is left is going back to the window's framebuffer.
        gl.bindFramebuffer(framebufferTarget, 0);
        break;
    case CopyWay::Blit:
        gl.bindFramebuffer(readFramebuffer, 0);
        gl.bindFramebuffer(drawFramebuffer, w->blitFramebuffer);
        // Source and destination have the same size, so GL_NEAREST moves pixel for pixel and
        // nothing is scaled.
        gl.blitFramebuffer(0, 0, edge, edge, 0, 0, edge, edge, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binding the common target resets the read and the draw binding together, so both point
        // at the window again.
        gl.bindFramebuffer(framebufferTarget, 0);
        break;
    case CopyWay::ReadPixels:
        // The call returns only once the pixels are in client memory, so the processor waits here
        // for the card to finish drawing.
        glReadPixels(0, 0, edge, edge, bgra, GL_UNSIGNED_BYTE, w->readPixels.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, edge, edge, bgra, GL_UNSIGNED_BYTE,
                        w->readPixels.data());
        break;
    case CopyWay::PixelBuffer:
        gl.bindBuffer(pixelPackBuffer, w->pixelBuffer);
        // With the pack buffer bound, the null means offset 0 in it. The pixels go into the
        // buffer, and the call need not wait for them to arrive.
        glReadPixels(0, 0, edge, edge, bgra, GL_UNSIGNED_BYTE, nullptr);
        gl.bindBuffer(pixelPackBuffer, 0);
        // The same buffer now becomes the source: bound for unpacking, it makes the null in the
        // upload below mean its first byte.
        gl.bindBuffer(pixelUnpackBuffer, w->pixelBuffer);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, edge, edge, bgra, GL_UNSIGNED_BYTE, nullptr);
        // If it stayed bound, later uploads from client memory, and the null in AllocateTexture,
        // would read from this buffer instead.
        gl.bindBuffer(pixelUnpackBuffer, 0);
        break;
    }
    const int broken = brokenCopyWay;
    // BeforeGlobe breaks the framebuffer way by other means, so it is left out here. Without the
    // late flag the error follows each copy of the broken way; with it, only copies at edge 512
    // once CheckFirstFrame has cleared the first-frame flag, so from the second frame there. The
    // comparison with way comes first so that copyWayCount, one past the array's end, is never
    // used as an index.
    if (broken == static_cast<int>(way) && way != CopyWay::Framebuffer &&
        (!brokenCopyWayLate || (edge == 512 && !w->firstAtEdge[broken]))) {
        glEnable(GL_TEXTURE_2D + 0x7000); // no such capability: GL_INVALID_ENUM
    }
}

std::string GlErrors() {
    std::string names;
    // Each call returns and clears one flag; a lost context may never stop answering.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        char unknown[16];
        snprintf(unknown, sizeof unknown, "0x%04X", static_cast<unsigned>(error));
        const char* name = ErrorName(error);
        // Two flags read as "GL_INVALID_ENUM and GL_INVALID_VALUE"; a code ErrorName does not know
        // appears as its hexadecimal number.
        names += (names.empty() ? "" : " and ") + std::string(name != nullptr ? name : unknown);
    }
    return names;
}

void CheckFirstFrame(CopyWays* w, CopyWay way, int edge) {
    bool& first = w->firstAtEdge[static_cast<int>(way)];
    if (!first) {
        return;
    }
    first = false;
    // The flags are read even when a failure is already recorded, so they do not carry over into a
    // later check of another way. A GL flag does not tell which call raised it, so an error
    // pending from before this frame is put down to this way as well.
    const std::string errors = GlErrors();
    std::string& failure = w->failure[static_cast<int>(way)];
    if (!errors.empty() && failure.empty()) {
        failure = errors + " after its first frame at edge " + std::to_string(edge);
    }
}

GLuint CopiedTexture(const CopyWays& w, CopyWay way) {
    switch (way) {
    case CopyWay::TexImage:
        return 0;
    case CopyWay::TexSubImage:
        return w.subImageTexture;
    case CopyWay::Framebuffer:
        return w.framebufferTexture;
    case CopyWay::Blit:
        return w.blitTexture;
    case CopyWay::ReadPixels:
        return w.readTexture;
    case CopyWay::PixelBuffer:
        return w.bufferTexture;
    }
    return 0;
}

void ReleaseCopyWays(CopyWays* w) {
    // The flags and calls are those of the last LoadCopyWays, which must have been for the context
    // that holds these objects. GL ignores the name 0 in its delete calls, so ways that were never
    // used need no test of their own.
    if (hasFramebuffers) {
        const GLuint framebuffers[] = {w->framebuffer, w->blitFramebuffer};
        gl.deleteFramebuffers(2, framebuffers);
        gl.deleteRenderbuffers(1, &w->depthBuffer);
    }
    if (hasPixelBuffers) {
        gl.deleteBuffers(1, &w->pixelBuffer);
    }
    const GLuint textures[] = {w->subImageTexture, w->framebufferTexture, w->blitTexture,
                               w->readTexture, w->bufferTexture};
    glDeleteTextures(5, textures);
    *w = CopyWays();
}
