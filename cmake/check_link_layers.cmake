# Checks, from the file that link_layers.cmake writes (LAYERS), that each library links only the layers below it; that
# it gives its users no include folder in the sources, through which they would reach every layer's headers
# (library_headers.cmake gives each library a folder of its own headers alone); and that its files include a header
# of ours by its path from the sources' top folder ("clipboard/clipboard.h"), or by its bare name beside them, never
# by a path from their own folder ("keeper/...", "../window/..."), which the compiler looks in before the include
# folders and which would reach past them:
#   cmake -DLAYERS=<build>/link_layers.cmake -P check_link_layers.cmake
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()
include(${LAYERS})

# Triples: a library, a pattern that nothing it links may match, and why.
set(rules
    kestrilo_engine "^Qt" "the engine is standard C++ alone"
    kestrilo_engine "^kestrilo_(widgets|clipboard|clipboard_keeper|window|app)$" "the engine is the lowest layer"
    kestrilo_widgets "^kestrilo_(clipboard|clipboard_keeper|window|app)$"
    "the widgets stand below the window, beside the clipboard"
    kestrilo_data_control "^(Qt|kestrilo_)"
    "data-control is libwayland-client's alone, below the clipboard and the keeper"
    kestrilo_clipboard "^kestrilo_(engine|widgets|clipboard_keeper|window|app)$"
    "the clipboard hands over text as it came, below the window and the keeper, beside the engine and the widgets"
    kestrilo_clipboard "^Qt6::Widgets$" "the clipboard needs no widgets: the fields' clipboard commands are the window's"
    kestrilo_clipboard_keeper "^kestrilo_(engine|widgets|window|app)$"
    "the keeper stands on the clipboard alone, below the program's start-up, beside the window"
    kestrilo_window "^kestrilo_(clipboard_keeper|app)$" "the window stands below the program's start-up, beside the keeper")

if(CMAKE_SCRIPT_MODE_FILE)
    foreach(library ${layers})
        message(STATUS "${library} links: ${links_${library}}; includes from: ${includes_${library}}")
    endforeach()
endif()
set(broken)
list(LENGTH rules count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 3)
    math(EXPR at_pattern "${at} + 1")
    math(EXPR at_reason "${at} + 2")
    list(GET rules ${at} library)
    list(GET rules ${at_pattern} pattern)
    list(GET rules ${at_reason} reason)
    if(NOT library IN_LIST layers)
        continue()
    endif()
    foreach(link ${links_${library}})
        if(link MATCHES "${pattern}")
            list(APPEND broken "${library} links ${link}, but ${reason}")
        endif()
    endforeach()
endforeach()
# The build folder may lie inside the sources' folder.
foreach(library ${layers})
    foreach(folder ${includes_${library}})
        cmake_path(IS_PREFIX sources ${folder} NORMALIZE in_sources)
        cmake_path(IS_PREFIX build ${folder} NORMALIZE in_build)
        if(in_sources AND NOT in_build)
            list(APPEND broken "${library} gives its users the source folder ${folder}, and every header in it")
        endif()
    endforeach()
endforeach()
string(JOIN "|" tops ${folders})
foreach(library ${layers})
    foreach(code_file ${code_${library}})
        file(STRINGS ${code_file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            if(header MATCHES "\\.\\." OR (header MATCHES "/" AND NOT header MATCHES "^(${tops})/"))
                list(APPEND broken "${code_file} includes \"${header}\" from its own folder, past its links")
            endif()
        endforeach()
    endforeach()
endforeach()
if(broken)
    list(JOIN broken "\n" broken)
    message(FATAL_ERROR "Layers linked or included the wrong way:\n${broken}")
endif()
