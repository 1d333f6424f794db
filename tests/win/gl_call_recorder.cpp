#include "tests/win/gl_call_recorder.h"

#include <map>
#include <sstream>

#include "scene/sphere_mesh.h"

namespace {

// Each recorded function has a slot: its real address while recording, and its stand-in.
enum Slot {
    Begin,
    End,
    Vertex3f,
    Vertex3fv,
    Normal3f,
    Normal3fv,
    TexCoord2f,
    TexCoord2fv,
    EnableClientState,
    VertexPointer,
    NormalPointer,
    TexCoordPointer,
    InterleavedArrays,
    ArrayElement,
    DrawArrays,
    DrawElements,
    NewList,
    CallList,
    CallLists,
    CopyTexImage2D,
    slotCount
};

struct SlotName {
    // Shared by the forms of one function: glVertex3f and glVertex3fv both record as "glVertex3",
    // so a test need not care which form the code uses.
    const char* recordedAs;
    int pointedFloats; // how many floats a GLfloat pointer argument points at
};
SlotName slotNames[slotCount];
ULONG_PTR realFunctions[slotCount];
std::vector<GlCall>* recording = nullptr;

// Takes the arguments passed by value. A double holds a float or a 32-bit integer exactly, so
// recorded values can be compared with ==.
template <typename Number> void Add(GlCall& call, int, Number value) {
    call.arguments.push_back(static_cast<double>(value));
}
// Copies the floats during the call, as the caller may reuse the memory afterwards. With
// pointedFloats 3, a pointer to {1, 2, 3} records the same as three separate arguments.
void Add(GlCall& call, int pointedFloats, const GLfloat* values) {
    call.arguments.insert(call.arguments.end(), values, values + pointedFloats);
}
// Untyped pointers leave no argument: glVertexPointer(3, GL_FLOAT, 0, p) records only 3, GL_FLOAT
// and 0.
void Add(GlCall&, int, const void*) {}

// The stand-in of the function of type F in slot: records the call, then makes it.
template <Slot slot, typename F> struct StandIn;
// Splits the function type into its arguments, so that Call has the same signature and calling
// convention as the function it replaces. Only functions returning void match.
template <Slot slot, typename... Args> struct StandIn<slot, void APIENTRY(Args...)> {
    static void APIENTRY Call(Args... args) {
        if (recording != nullptr) {
            GlCall call = {slotNames[slot].recordedAs, {}};
            (Add(call, slotNames[slot].pointedFloats, args), ...);
            recording->push_back(call);
        }
        // The call must go through the saved address. By its own name it would use the patched
        // import entry and come back here without end.
        reinterpret_cast<void(APIENTRY*)(Args...)>(realFunctions[slot])(args...);
    }
};

struct Hook {
    Slot slot;
    const char* function;
    SlotName name;
    ULONG_PTR standIn;
};

// The unnamed last parameter serves only to deduce F, the function's type, from the function
// given.
template <Slot slot, typename F> Hook MakeHook(const char* function, SlotName name, F*) {
    return {slot, function, name, reinterpret_cast<ULONG_PTR>(&StandIn<slot, F>::Call)};
}

const Hook hooks[] = {
    MakeHook<Begin>("glBegin", {"glBegin", 0}, glBegin),
    MakeHook<End>("glEnd", {"glEnd", 0}, glEnd),
    MakeHook<Vertex3f>("glVertex3f", {"glVertex3", 0}, glVertex3f),
    MakeHook<Vertex3fv>("glVertex3fv", {"glVertex3", 3}, glVertex3fv),
    MakeHook<Normal3f>("glNormal3f", {"glNormal3", 0}, glNormal3f),
    MakeHook<Normal3fv>("glNormal3fv", {"glNormal3", 3}, glNormal3fv),
    MakeHook<TexCoord2f>("glTexCoord2f", {"glTexCoord2", 0}, glTexCoord2f),
    MakeHook<TexCoord2fv>("glTexCoord2fv", {"glTexCoord2", 2}, glTexCoord2fv),
    MakeHook<EnableClientState>("glEnableClientState", {"glEnableClientState", 0},
                                glEnableClientState),
    MakeHook<VertexPointer>("glVertexPointer", {"glVertexPointer", 0}, glVertexPointer),
    MakeHook<NormalPointer>("glNormalPointer", {"glNormalPointer", 0}, glNormalPointer),
    MakeHook<TexCoordPointer>("glTexCoordPointer", {"glTexCoordPointer", 0}, glTexCoordPointer),
    MakeHook<InterleavedArrays>("glInterleavedArrays", {"glInterleavedArrays", 0},
                                glInterleavedArrays),
    MakeHook<ArrayElement>("glArrayElement", {"glArrayElement", 0}, glArrayElement),
    MakeHook<DrawArrays>("glDrawArrays", {"glDrawArrays", 0}, glDrawArrays),
    MakeHook<DrawElements>("glDrawElements", {"glDrawElements", 0}, glDrawElements),
    MakeHook<NewList>("glNewList", {"glNewList", 0}, glNewList),
    MakeHook<CallList>("glCallList", {"glCallList", 0}, glCallList),
    MakeHook<CallLists>("glCallLists", {"glCallLists", 0}, glCallLists),
    MakeHook<CopyTexImage2D>("glCopyTexImage2D", {"glCopyTexImage2D", 0}, glCopyTexImage2D),
};

// The import address table entry through which this exe calls opengl32.dll's function, or null
// when the exe does not import it (then it cannot call it but through a looked-up address).
IMAGE_THUNK_DATA* ImportEntry(const char* function) {
    // The running exe's own image, to whose base the offsets in its headers are relative. Calls
    // that other modules make go through their own tables and are not recorded.
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        // The loader overwrites the FirstThunk array with addresses, so the names can be read only
        // from OriginalFirstThunk.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "opengl32.dll") != 0 ||
            dll->OriginalFirstThunk == 0) {
            continue;
        }
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        // The two arrays run in parallel: the address of the nth name is the nth entry.
        for (; names->u1.AddressOfData != 0; ++names, ++entries) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return entries;
            }
        }
    }
    return nullptr;
}

// Writes an address into an import entry, whose page is read-only once the exe is loaded.
void Patch(IMAGE_THUNK_DATA* entry, ULONG_PTR address) {
    DWORD previous = 0;
    VirtualProtect(entry, sizeof(*entry), PAGE_READWRITE, &previous);
    entry->u1.Function = address;
    // VirtualProtect needs somewhere to put the old protection, so previous is reused; its value
    // is passed before the call overwrites it.
    VirtualProtect(entry, sizeof(*entry), previous, &previous);
}

} // namespace

GlCallRecorder::GlCallRecorder() {
    for (const Hook& hook : hooks) {
        if (IMAGE_THUNK_DATA* entry = ImportEntry(hook.function)) {
            slotNames[hook.slot] = hook.name;
            realFunctions[hook.slot] = static_cast<ULONG_PTR>(entry->u1.Function);
            Patch(entry, hook.standIn);
        }
    }
    recording = &recorded;
}

GlCallRecorder::~GlCallRecorder() {
    // Stops first, because the list goes away with this object.
    recording = nullptr;
    for (const Hook& hook : hooks) {
        if (IMAGE_THUNK_DATA* entry = ImportEntry(hook.function)) {
            Patch(entry, realFunctions[hook.slot]);
        }
    }
}

// Copies the calls ahead of the first one recorded under name, or all of them if there is none.
// The name is the recorded one: "glVertex3", not "glVertex3f".
std::vector<GlCall> GlCallRecorder::Before(const char* name) const {
    std::vector<GlCall> before;
    for (const GlCall& call : recorded) {
        if (call.name == name) {
            break;
        }
        before.push_back(call);
    }
    return before;
}

namespace {

void BeginStripCall(void* calls) {
    static_cast<std::vector<GlCall>*>(calls)->push_back({"glBegin", {GL_TRIANGLE_STRIP}});
}

// The normal and texture coordinate come before the vertex, as glVertex takes whatever values are
// current.
void VertexCalls(void* calls, const float normal[3], float s, float t, const float position[3]) {
    auto& to = *static_cast<std::vector<GlCall>*>(calls);
    to.push_back({"glNormal3", {normal[0], normal[1], normal[2]}});
    to.push_back({"glTexCoord2", {s, t}});
    to.push_back({"glVertex3", {position[0], position[1], position[2]}});
}

void EndStripCall(void* calls) {
    static_cast<std::vector<GlCall>*>(calls)->push_back({"glEnd", {}});
}

// How many calls of each name, "glBegin 20, glEnd 20, ...", in the order of the names.
std::string Counts(const std::vector<GlCall>& calls) {
    std::map<std::string, int> counts;
    for (const GlCall& call : calls) {
        ++counts[call.name];
    }
    std::string text;
    for (const auto& [name, count] : counts) {
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

// Gives for example "glTexCoord2(0.5, 1)". The stream prints six significant digits, so two
// arguments that differ slightly can look alike.
std::string Written(const GlCall& call) {
    std::ostringstream text;
    text << call.name << "(";
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        text << (i == 0 ? "" : ", ") << call.arguments[i];
    }
    text << ")";
    return text.str();
}

} // namespace

std::vector<GlCall> ImmediateSphereCalls(float radius, int bandsPerHemisphere, int segments) {
    std::vector<GlCall> calls;
    // The last member is the context handed to each callback, which casts it back to the vector.
    const SphereSink toCalls = {BeginStripCall, VertexCalls, EndStripCall, &calls};
    EmitSphere(radius, bandsPerHemisphere, segments, toCalls);
    return calls;
}

::testing::AssertionResult SameCalls(const std::vector<GlCall>& made,
                                     const std::vector<GlCall>& expected) {
    // Equal counts also mean equal lengths, so the loop below can use one index for both lists.
    if (Counts(made) != Counts(expected)) {
        return ::testing::AssertionFailure()
               << "made " << Counts(made) << "; expected " << Counts(expected);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        // Arguments must match exactly, without tolerance.
        if (made[i].name != expected[i].name || made[i].arguments != expected[i].arguments) {
            return ::testing::AssertionFailure() << "call " << i << " is " << Written(made[i])
                                                 << ", expected " << Written(expected[i]);
        }
    }
    return ::testing::AssertionSuccess();
}
