# The link checker (tests/support/link_checker.py) over whole exported sites: every link to a
# file of the site names one that exists, and every fragment an id on its page. Other suites run
# the same checker over the sites they export; its command line is in its header.
if(CMAKE_CROSSCOMPILING OR NOT TARGET tarselsearch)
  return()  # the sites are exported with --search, by a program this machine runs
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(BASH_PROGRAM bash REQUIRED)
set(TARSEL_SITE_LINKS ${CMAKE_CURRENT_SOURCE_DIR}/site_links/site_links.sh)
add_test(NAME site_links.checker
         COMMAND ${BASH_PROGRAM} ${TARSEL_SITE_LINKS} checker ${Python3_EXECUTABLE}
                 ${CMAKE_BINARY_DIR}/site_links/checker)
add_test(NAME site_links.example
         COMMAND ${BASH_PROGRAM} ${TARSEL_SITE_LINKS} example ${Python3_EXECUTABLE}
                 ${CMAKE_BINARY_DIR}/site_links/example $<TARGET_FILE:tarseldoc> ${CMAKE_SOURCE_DIR})
add_test(NAME site_links.odd_names
         COMMAND ${BASH_PROGRAM} ${TARSEL_SITE_LINKS} odd-names ${Python3_EXECUTABLE}
                 ${CMAKE_BINARY_DIR}/site_links/odd_names $<TARGET_FILE:tarseldoc>)
add_test(NAME site_links.two_paths
         COMMAND ${BASH_PROGRAM} ${TARSEL_SITE_LINKS} two-paths ${Python3_EXECUTABLE}
                 ${CMAKE_BINARY_DIR}/site_links/two_paths $<TARGET_FILE:tarseldoc>)
set_tests_properties(site_links.checker site_links.example site_links.odd_names
                     site_links.two_paths PROPERTIES TIMEOUT 120 LABELS site_links)
