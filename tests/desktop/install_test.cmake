# Installs the build into a scratch prefix and checks that everything the program installs is there and is what a
# desktop expects: the desktop entry and the metainfo pass their validators, each icon is drawn at its folder's size.
# The installed program carries no run-time search path: it finds Qt's libraries where the system keeps them.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -DLIST=<installed_files.txt> -DREADELF=<readelf> -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

file(STRINGS "${LIST}" expected)
foreach(installed IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()
file(GLOB_RECURSE everything RELATIVE "${PREFIX}" "${PREFIX}/*")
list(REMOVE_ITEM everything ${expected})
if(everything)
    message(FATAL_ERROR "installed but not expected: ${everything}")
endif()

execute_process(COMMAND "${READELF}" --dynamic "${PREFIX}/bin/kestrilo" RESULT_VARIABLE result OUTPUT_VARIABLE dynamic
                ERROR_VARIABLE dynamic)
if(NOT result EQUAL 0 OR NOT dynamic MATCHES "\\(NEEDED\\)")
    message(FATAL_ERROR "${READELF} read no libraries from the installed program: ${result}\n${dynamic}")
endif()
if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)")
    message(FATAL_ERROR "the installed program carries a run-time search path:\n${dynamic}")
endif()

file(READ "${PREFIX}/share/applications/kestrilo.desktop" entry)
if(NOT entry MATCHES "\nExec=kestrilo\n" OR NOT entry MATCHES "\nIcon=kestrilo\n")
    message(FATAL_ERROR "the desktop entry does not start the program with its icon")
endif()
foreach(validate "desktop-file-validate;share/applications/kestrilo.desktop"
                 "appstreamcli;validate;--no-net;--pedantic;share/metainfo/io.github.kestrilo.kestrilo.metainfo.xml")
    list(POP_BACK validate file)
    execute_process(COMMAND ${validate} "${PREFIX}/${file}" RESULT_VARIABLE result OUTPUT_VARIABLE said
                    ERROR_VARIABLE said)
    # desktop-file-validate exits with 0 also on hints: whatever it says is a fault.
    if(NOT result EQUAL 0 OR (validate STREQUAL "desktop-file-validate" AND said))
        message(FATAL_ERROR "${validate} ${file}: ${result}\n${said}")
    endif()
endforeach()

# A PNG's width and height are the two big-endian words after its signature and the header chunk's length and type.
foreach(size 16 32 48 64 128 256)
    file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/kestrilo.png" header HEX OFFSET 16 LIMIT 8)
    string(SUBSTRING "${header}" 0 8 width_hex)
    string(SUBSTRING "${header}" 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "the ${size}x${size} icon is ${width}x${height}")
    endif()
endforeach()
