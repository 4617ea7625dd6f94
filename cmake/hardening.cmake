# How the program is linked, and the Release build's hardening. Included before the libraries are defined.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

# The program records only the libraries it uses: Qt's targets bring along libraries that no symbol of the program
# needs (Qt's Wayland client, whose private headers alone the Wayland paste reads), and a library recorded as needed
# is one more a package depends on.
check_linker_flag(CXX LINKER:--as-needed KESTRILO_LINKER_AS_NEEDED)
if(KESTRILO_LINKER_AS_NEEDED)
    add_link_options(LINKER:--as-needed)
endif()

# The Release build is hardened as Debian hardens its packages (dpkg-buildflags with hardening=+all), so that a
# program built from source is as protected as the packaged one. What a distribution passes itself (CXXFLAGS and
# LDFLAGS, which CMake reads into CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS), or what its compiler does by default,
# is left as it is: a flag is added only where neither names it. Not under the sanitizers or libFuzzer, which check
# the program their own way (AddressSanitizer does not see into _FORTIFY_SOURCE's checked functions).
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR KESTRILO_SANITIZE OR KESTRILO_FUZZ)
    return()
endif()
set(given_compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE}")
set(given_link "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_RELEASE}")

# kestrilo_harden_compile(<flag> <regular expression of the flags that decide it already>)
function(kestrilo_harden_compile flag given)
    if(given_compile MATCHES "${given}")
        return()
    endif()
    string(MAKE_C_IDENTIFIER "KESTRILO_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
        add_compile_options(${flag})
    endif()
endfunction()
kestrilo_harden_compile(-fstack-protector-strong "-f(no-)?stack-protector")
kestrilo_harden_compile(-fstack-clash-protection "-f(no-)?stack-clash-protection")
# Control-flow protection exists on x86 only: where the compiler has it.
kestrilo_harden_compile(-fcf-protection "-f(no-)?cf-protection")

# _FORTIFY_SOURCE is a definition for the preprocessor, which distributions pass in CPPFLAGS; CMake reads no CPPFLAGS,
# so it is set here, unless the flags set it or the compiler defines it itself when it optimizes (as some do).
if(NOT given_compile MATCHES "-[DU] *_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE\n#error defined\n#endif\nint main() {}"
                              KESTRILO_FORTIFY_NOT_PREDEFINED)
    unset(CMAKE_REQUIRED_FLAGS)
    if(KESTRILO_FORTIFY_NOT_PREDEFINED)
        add_compile_definitions(_FORTIFY_SOURCE=2)
    endif()
endif()

# A position-independent executable, where the flags do not ask for another.
if(NOT given_compile MATCHES "-f(no-)?(pie|PIE)( |$)" AND NOT given_link MATCHES "-no-pie")
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# Relocations read-only after start, and every symbol bound at start.
foreach(option relro now)
    if(NOT given_link MATCHES "-z[, ]*${option}")
        check_linker_flag(CXX LINKER:-z,${option} KESTRILO_LINKER_Z_${option})
        if(KESTRILO_LINKER_Z_${option})
            add_link_options(LINKER:-z,${option})
        endif()
    endif()
endforeach()
