/* The x64 MSVC form of setjmp.h for the clang-cl check (cmake/clang-cl-msvc.cmake): the MinGW-w64
   header it otherwise finds declares _setjmp with two arguments, where clang's MSVC intrinsics
   declare it with one. */
#ifndef VELLICOR_CLANG_CL_SETJMP_H
#define VELLICOR_CLANG_CL_SETJMP_H

typedef struct __declspec(align(16)) _SETJMP_FLOAT128 {
    unsigned __int64 Part[2];
} SETJMP_FLOAT128;
typedef SETJMP_FLOAT128 _JBTYPE;
#define _JBLEN 16
typedef _JBTYPE jmp_buf[_JBLEN];

#ifdef __cplusplus
extern "C" {
#endif
int __cdecl _setjmp(jmp_buf);
__declspec(noreturn) void __cdecl longjmp(jmp_buf, int);
#ifdef __cplusplus
}
#endif
#define setjmp _setjmp

#endif
