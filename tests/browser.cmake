# The exported example site, opened in headless Chromium: the stylesheet applies on every
# page and no link or picture is broken. Skipped only when no Chromium is installed.
find_program(BASH_PROGRAM bash REQUIRED)

add_test(NAME browser.example_site
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/example_site.sh
                 $<TARGET_FILE:tarseldoc> ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/browser/example_site ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(browser.example_site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The same check on copies of the site with one thing broken in each: it must fail and say what.
add_test(NAME browser.broken_site
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/broken_site.sh
                 $<TARGET_FILE:tarseldoc> ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/browser/broken_site)
set_tests_properties(browser.broken_site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# A site of every script (--all-files): the folder navigation opens a page two folders down, whose
# style sheet and picture load.
add_test(NAME browser.all_files_site
         COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/all_files_site.sh
                 $<TARGET_FILE:tarseldoc> ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/browser/all_files_site ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(browser.all_files_site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# A site exported with the include graph: the UML page shows it and a click on a node opens the
# file's page.
if(TARGET tarselgraph)
  add_test(NAME browser.graph_site
           COMMAND ${BASH_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/browser/graph_site.sh
                   $<TARGET_FILE:tarseldoc> ${CMAKE_BINARY_DIR}/browser/graph_site)
  set_tests_properties(browser.graph_site PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# Eight tabs of one live preview: each loads, and each reloads after a save.
if(TARGET tarselpreview)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME browser.preview_tabs
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/browser/preview_tabs.py
                   $<TARGET_FILE:tarseldoc> ${CMAKE_BINARY_DIR}/browser/preview_tabs)
  set_tests_properties(browser.preview_tabs PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       RESOURCE_LOCK preview_ports)
endif()
