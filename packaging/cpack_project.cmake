# Read by cpack when it makes a package. The libraries the program opens while
# it runs (libpng, libchafa) are not among the ones it is linked with, which
# dpkg-shlibdeps reads; their Debian packages and lowest versions come from
# those packages' own shlibs files, as dpkg-shlibdeps would find them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# "<package> (>= <version>)" of the installed library package that holds
# `soname` (libfoo.so.N) for this machine's architecture.
function(ohm_shlibs_dependency soname out)
  if(NOT soname MATCHES "^(.+)\\.so\\.([^/]+)$")
    message(FATAL_ERROR "not a library's soname: ${soname}")
  endif()
  set(library ${CMAKE_MATCH_1})
  set(version ${CMAKE_MATCH_2})
  execute_process(COMMAND dpkg --print-architecture
                  OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REGEX MATCH "(^|\n)([^:\n ,]+):${arch}: [^\n]*/${soname}(\n|$)" found "${owners}")
  if(NOT found)
    message(FATAL_ERROR "no installed package of ${arch} holds ${soname}: its shlibs file names the dependency")
  endif()
  set(package "${CMAKE_MATCH_2}:${arch}")
  execute_process(COMMAND dpkg-query --control-show ${package} shlibs
                  OUTPUT_VARIABLE shlibs RESULT_VARIABLE failed ERROR_QUIET)
  string(REGEX MATCH "(^|\n)${library} ${version} ([^\n]+)" line "${shlibs}")
  if(failed OR NOT line)
    message(FATAL_ERROR "${package} has no shlibs line for ${soname}")
  endif()
  string(STRIP "${CMAKE_MATCH_2}" dependency)
  set(${out} "${dependency}" PARENT_SCOPE)
endfunction()

foreach(field DEPENDS RECOMMENDS)
  set(dependencies)
  foreach(soname IN LISTS CPACK_OHM_OPENED_${field})
    ohm_shlibs_dependency(${soname} dependency)
    list(APPEND dependencies "${dependency}")
  endforeach()
  list(JOIN dependencies ", " dependencies)
  set(CPACK_DEBIAN_PACKAGE_${field} "${dependencies}")
endforeach()
