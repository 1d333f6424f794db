# A check of the MSVC branch on a machine without Visual Studio: Debian's clang-cl compiles every
# source as MSVC would see it (CMake sets MSVC, the flags are cl's, warnings at /W4), with the
# MinGW-w64 headers and GCC's libstdc++ standing in for the Windows SDK and MSVC's library, and
# llvm-rc compiles the resource script. Nothing links: the MSVC libraries are missing here, so
# cmake/clang-cl-compile-only.cmake turns every executable into a library of its objects.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_AR llvm-lib-14)
# Compiler checks build a library, which needs no MSVC library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(mingw_gcc /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++)
# /X drops clang's own search paths; /imsvc marks the stand-ins as system headers, whose warnings
# are not shown. The MSVC setjmp.h comes first.
set(stand_ins
  ${CMAKE_CURRENT_LIST_DIR}/clang-cl
  ${mingw_gcc} ${mingw_gcc}/x86_64-w64-mingw32 ${mingw_gcc}/backward
  /usr/x86_64-w64-mingw32/include)
set(flags "--target=x86_64-pc-windows-msvc /X")
foreach(folder IN LISTS stand_ins)
  string(APPEND flags " /imsvc ${folder}")
endforeach()
# libstdc++ expects a GNU compiler and strict ANSI mode; MinGW-w64 redefines __declspec otherwise.
string(APPEND flags " /clang:-fgnuc-version=4.2.1 -D__STRICT_ANSI__ -D__declspec=__declspec")
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
set(CMAKE_RC_FLAGS_INIT "/I /usr/x86_64-w64-mingw32/include")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_PROJECT_Vellicor_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/clang-cl-compile-only.cmake)

# The Windows SDK has no pthreads, the stand-in headers have them: FindThreads is told so, and
# gives Win32 threads as with Visual Studio (googletest picks its thread code from this).
foreach(check CMAKE_HAVE_LIBC_PTHREAD CMAKE_HAVE_PTHREADS_CREATE CMAKE_HAVE_PTHREAD_CREATE
              THREADS_HAVE_PTHREAD_ARG)
  set(${check} 0 CACHE INTERNAL "")
endforeach()
