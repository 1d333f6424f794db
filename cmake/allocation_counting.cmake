# Lets a benchmark count the C allocation calls of the code linked into it: with the GNU linker
# (MinGW-w64 here) malloc, calloc and realloc are wrapped, and VELLICOR_WRAPPED_MALLOC tells the
# counter to define the wrappers. Elsewhere only operator new is counted.
function(vellicor_count_c_allocations target)
  if(MINGW)
    target_link_options(${target} PRIVATE
      -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
    target_compile_definitions(${target} PRIVATE VELLICOR_WRAPPED_MALLOC=1)
  endif()
endfunction()
