# The layers link downwards only: engine, then widgets and clipboard, then the window and the clipboard keeper, then
# app. What every library links, directly or through another, and the include folders it gives its users, are recorded
# in a file that check_link_layers.cmake checks, at configure time and again as a test.

# Every target <target> links, directly or through another, into <out>.
function(kestrilo_link_closure target out)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        # Imported targets (Qt's, libwayland's) are none of our layers: their name is enough.
        if(NOT TARGET ${item})
            continue()
        endif()
        get_target_property(type ${item} TYPE)
        get_target_property(imported ${item} IMPORTED)
        set(links)
        if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        # A static library's private links reach its users as $<LINK_ONLY:...>: they count. Other generator
        # expressions are conditions of the toolchain's, not links between our layers.
        string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" links "${links}")
        string(GENEX_STRIP "${links}" links)
        list(APPEND queue ${links})
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Records what each of the given libraries links and the folders it includes from into <file>, and checks them.
function(kestrilo_check_link_layers file)
    set(content)
    foreach(library ${ARGN})
        kestrilo_link_closure(${library} closure)
        get_target_property(includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
        string(APPEND content "set(links_${library} \"${closure}\")\nset(includes_${library} \"${includes}\")\n")
    endforeach()
    string(APPEND content "set(layers \"${ARGN}\")\nset(sources \"${PROJECT_SOURCE_DIR}\")\n"
                         "set(build \"${PROJECT_BINARY_DIR}\")\n")
    file(WRITE ${file} "${content}")
    set(LAYERS ${file})
    include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_link_layers.cmake)
endfunction()
