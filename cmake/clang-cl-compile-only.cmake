# For the clang-cl check (cmake/clang-cl-msvc.cmake), read at the end of project(Vellicor): once the
# whole project is configured, every target that would link (executables, DLLs) is left out of
# the build and an object library of the same name with "_objects" appended compiles its sources
# (resource scripts included) with its flags and its libraries' usage requirements. Static
# libraries build as they are; custom targets, such as the release zip, are left out. The
# command-line tools, a native-only folder, are added so that their sources are compiled too.
# Configuring fails if anything compiled is set for the runtime DLLs rather than the static runtime.
function(vellicor_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vellicor_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vellicor_compile_only)
  # After the project's own deferred calls, which make the release zip's target.
  cmake_language(DEFER CALL vellicor_compile_only_objects)
endfunction()

# The object libraries are made in the top folder and take its compile options from there.
function(vellicor_compile_only_objects)
  vellicor_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(compiled)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      # Custom targets, the release zip among them, need the executables.
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(directory ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    list(TRANSFORM sources PREPEND ${directory}/ REGEX "^[^/$]")
    add_library(${target}_objects OBJECT ${sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET ${target}_objects APPEND PROPERTY ${property} ${value})
      endif()
    endforeach()
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    list(APPEND compiled ${target})
  endforeach()
  list(JOIN compiled " " compiled)
  message(STATUS "Compiled only, not linked: ${compiled}")

  # The release needs no Visual C++ runtime DLLs: whatever is compiled takes the static runtime.
  vellicor_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      get_target_property(runtime ${target} MSVC_RUNTIME_LIBRARY)
      if(NOT runtime MATCHES "^MultiThreaded" OR runtime MATCHES "DLL$")
        message(FATAL_ERROR "${target} is compiled for the runtime DLLs, not the static runtime "
                            "(MSVC_RUNTIME_LIBRARY: ${runtime})")
      endif()
    endif()
  endforeach()
endfunction()

add_subdirectory(${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)
cmake_language(DEFER CALL vellicor_compile_only)
