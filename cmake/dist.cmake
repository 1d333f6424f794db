# The release for Windows users: vellicor-VERSION-win64.zip in VELLICOR_DIST_DIR, holding the
# program, its data, a README.txt, the LICENSE.txt and, when it is built, the frame benchmark
# with its frame_bench.txt.
# Built with the rest.
set(VELLICOR_DIST_DIR "${CMAKE_BINARY_DIR}/dist" CACHE PATH "Where the release zip is made")
set(VELLICOR_DIST_ZIP ${VELLICOR_DIST_DIR}/vellicor-${PROJECT_VERSION}-win64.zip)
# For scripts/dist.sh, which names the zip it made.
set(VELLICOR_DIST_ZIP_FILE ${VELLICOR_DIST_ZIP} CACHE INTERNAL "")

function(vellicor_add_dist)
  get_filename_component(name ${VELLICOR_DIST_ZIP} NAME_WLE)
  set(stage ${CMAKE_BINARY_DIR}/dist_stage/${name})
  set(zip ${VELLICOR_DIST_ZIP})
  # Plain text with Windows line ends, for Notepad (older ones show a file of bare line feeds as
  # one long line). README.txt.in and frame_bench.txt.in are UTF-8 with a byte-order mark, so
  # that Notepad shows the accented letters of the boxes README.txt quotes; the other two are
  # ASCII and have no @VARIABLES@.
  set(texts ${CMAKE_BINARY_DIR}/dist_text)
  configure_file(${CMAKE_SOURCE_DIR}/docs/README.txt.in ${texts}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${CMAKE_SOURCE_DIR}/data/init.txt ${texts}/init.txt @ONLY NEWLINE_STYLE CRLF)
  set(programs vellicor)
  set(doc_names README.txt LICENSE.txt)
  if(TARGET frame_bench)
    list(APPEND programs frame_bench)
    configure_file(${CMAKE_SOURCE_DIR}/docs/frame_bench.txt.in ${texts}/frame_bench.txt @ONLY
                   NEWLINE_STYLE CRLF)
    list(APPEND doc_names frame_bench.txt)
  endif()
  list(TRANSFORM doc_names PREPEND ${texts}/ OUTPUT_VARIABLE docs)
  set(copies)
  set(entries)
  foreach(program IN LISTS programs)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${stage}/)
    # Symbols mean nothing to a user and are more than half of the file.
    if(CMAKE_STRIP)
      list(APPEND copies COMMAND ${CMAKE_STRIP} ${stage}/$<TARGET_FILE_NAME:${program}>)
    endif()
    list(APPEND entries $<TARGET_FILE_NAME:${program}>)
  endforeach()
  set(data ${texts}/init.txt ${CMAKE_SOURCE_DIR}/data/earth.bmp ${CMAKE_SOURCE_DIR}/data/font.bmp)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/data ${VELLICOR_DIST_DIR}
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy ${data} ${stage}/data/
    COMMAND ${CMAKE_COMMAND} -E copy ${docs} ${stage}/
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
            ${entries} data ${doc_names}
    DEPENDS ${programs} ${data} ${docs}
    COMMENT "Packing ${name}.zip"
    VERBATIM)
  add_custom_target(dist ALL DEPENDS ${zip})
endfunction()
