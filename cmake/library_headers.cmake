# A library's headers reach its own code and its users as "<folder>/<header>" from the source root, but through an
# include folder of the library's own in the build folder, which holds links to that library's headers alone: a
# library that does not link another cannot include the other's headers, and what each library may include follows
# what it links, which link_layers.cmake checks.
#   kestrilo_library_headers(<library>)   after its sources, headers among them, are given to add_library()

function(kestrilo_library_headers library)
    set(root ${PROJECT_BINARY_DIR}/include/${library})
    # Made afresh, so that a header taken out of the library is gone from its folder too.
    file(REMOVE_RECURSE ${root})
    get_target_property(sources ${library} SOURCES)
    get_target_property(source_dir ${library} SOURCE_DIR)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE source)
        # Code is compiled, not included; generated headers lie in the build folder (which may lie in the sources'),
        # and reach the users otherwise.
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE in_sources)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} NORMALIZE in_build)
        if(source MATCHES "\\.(cpp|c)$" OR NOT in_sources OR in_build)
            continue()
        endif()
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE header)
        cmake_path(GET header PARENT_PATH folder)
        file(MAKE_DIRECTORY ${root}/${folder})
        file(CREATE_LINK ${source} ${root}/${header} SYMBOLIC)
    endforeach()
    target_include_directories(${library} PUBLIC ${root})
endfunction()
