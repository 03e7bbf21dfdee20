# Installation and the Debian package. Included at the end of the top-level list, once every
# program target is defined: each program of ROCK_PROGRAMS that this build has (and each Python
# program of ROCK_PYTHON_PROGRAMS, with the module) is installed to
# bin/ with its man page docs/man/<program>.1, so a new program needs only its page there.
include(GNUInstallDirs)

set(ROCK_PACKAGE_NAME rock-openings)
set(ROCK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${ROCK_PACKAGE_NAME})

set(manual_pages)
foreach(program ${ROCK_PROGRAMS} ${ROCK_PYTHON_PROGRAMS})
  if(TARGET ${program})
    # The programs land at the top of the build tree: build/roka, build/zorplot, ...
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  elseif(program IN_LIST ROCK_PYTHON_PROGRAMS AND TARGET _roka)
    # A Python program, copied to the top of the build tree by python/.
    install(PROGRAMS ${PROJECT_BINARY_DIR}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    continue()
  endif()
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
  if(EXISTS ${page})
    # The page with the package's version, installed compressed, as Debian's manual pages are;
    # -n keeps the bytes reproducible. The source page's header names the package alone, so that
    # it reads well unbuilt (man -l docs/man/PROGRAM.1); the build adds the version there.
    set(versioned ${PROJECT_BINARY_DIR}/man/${program}.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
    file(READ ${page} page_text)
    string(REPLACE "\"${ROCK_PACKAGE_NAME}\"" "\"${ROCK_PACKAGE_NAME} ${PROJECT_VERSION}\""
           versioned_text "${page_text}")
    if(versioned_text STREQUAL page_text)
      message(FATAL_ERROR "${page}: its .TH line does not name \"${ROCK_PACKAGE_NAME}\"")
    endif()
    file(CONFIGURE OUTPUT ${versioned} CONTENT "${versioned_text}" @ONLY)
    set(compressed ${versioned}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${versioned} ${compressed}
      DEPENDS ${versioned}
      VERBATIM)
    list(APPEND manual_pages ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})

install(FILES README.md DESTINATION ${ROCK_DOC_DIR})
# The pages and pictures that the README links to.
file(GLOB rock_doc_pages ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${rock_doc_pages} DESTINATION ${ROCK_DOC_DIR}/docs)
install(DIRECTORY examples/ DESTINATION ${ROCK_DOC_DIR}/examples)
# The licence of plotly.js, which rokamap carries inside its report pages.
if(TARGET rokamap)
  get_filename_component(plotly_folder ${ROKAMAP_PLOTLY_JS} DIRECTORY)
  install(FILES ${plotly_folder}/LICENSE DESTINATION ${ROCK_DOC_DIR} RENAME plotly.js-LICENSE)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ROCK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "boundary element stress analysis of openings in rock (roka), its display (zorplot), export (rokaexport) and maps (rokamap)")
set(CPACK_PACKAGE_CONTACT "rock-openings developers <developers@rock-openings.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The run-time libraries (SDL2, libpng, PLplot, SLEEF, the C++ library) from the programs
# themselves; PLplot loads its cairo devices, which rokamap's figures need, only when it runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# numpy: the Python module hands its values over as numpy arrays.
# distributed and matplotlib: rokastudy's cluster and figures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "plplot-driver-cairo, python3-numpy, python3-distributed, python3-matplotlib")
set(CPACK_STRIP_FILES ON)
include(CPack)
