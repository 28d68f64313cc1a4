# nuvo_add_qt_tests(LIBS <libs...> [ENV <k=v>...] [EXCLUDE <names...>] [XVFB])
# Makes one Qt Test executable and one CTest test per tst_*.cpp in the calling folder, so that
# adding a test never means editing a shared list. Extra sources of a test go in a folder
# named after it (tst_foo/ beside tst_foo.cpp). With XVFB each test runs on its own Xvfb server
# through OpenGL, as the app draws, since the offscreen platform draws no shader effects.
function(nuvo_add_qt_tests)
  cmake_parse_arguments(ARG "XVFB" "PREFIX" "LIBS;ENV;EXCLUDE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    if(name IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
    set(target ${ARG_PREFIX}${name})
    add_executable(${target} ${src} ${extra})
    target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${target} PRIVATE
      NUVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      NUVO_REALDATA_DIR="${NUVO_REALDATA_DIR}")
    if(ARG_XVFB)
      find_program(XVFB Xvfb REQUIRED)
      add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb -screen 1920x1200x24 $<TARGET_FILE:${target}>)
      set(platform xcb)
    else()
      add_test(NAME ${target} COMMAND ${target})
      set(platform offscreen)
    endif()
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=${platform};${ARG_ENV}"
      TIMEOUT 300)
  endforeach()
endfunction()
