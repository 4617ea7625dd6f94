# Installs the build into a scratch prefix and checks that the program, its desktop entry and its icon are there.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component Unspecified
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(installed bin/kestrilo share/applications/kestrilo.desktop share/pixmaps/kestrilo.xpm)
    if(NOT EXISTS "${PREFIX}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/kestrilo.desktop" entry)
if(NOT entry MATCHES "Exec=kestrilo" OR NOT entry MATCHES "Icon=kestrilo")
    message(FATAL_ERROR "the desktop entry does not start the program with its icon")
endif()
