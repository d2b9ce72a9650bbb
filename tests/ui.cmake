# The window's tests: Qt Test programs run without a display, and the screenshot program that
# scripts/test.d/40-window-screenshots runs under a virtual X server.
if(NOT TARGET tarselui)
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(tarsel_ui_test_support STATIC ui/layout_check.cc ui/fake_dialogs.h
            ui/window_fixture.h)
target_include_directories(tarsel_ui_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                           ${CMAKE_CURRENT_SOURCE_DIR}/ui)
target_link_libraries(tarsel_ui_test_support PUBLIC tarselui Qt6::Test)
tarsel_warnings(tarsel_ui_test_support)

file(GLOB TARSEL_UI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*_test.cc)
# The include graph's preview exists only where the graph is built, the live preview only where
# the preview is.
if(NOT TARGET tarselgraph)
  list(FILTER TARSEL_UI_TESTS EXCLUDE REGEX ".*/graph_preview_test\\.cc$")
endif()
if(NOT TARGET tarselpreview)
  list(FILTER TARSEL_UI_TESTS EXCLUDE REGEX ".*/preview_menu_test\\.cc$")
endif()
foreach(source ${TARSEL_UI_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(ui_${name} ${source})
  set_target_properties(ui_${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(ui_${name} PRIVATE tarsel_ui_test_support)
  tarsel_warnings(ui_${name})
  if(TARGET tarsel_templates)
    add_dependencies(ui_${name} tarsel_templates)  # the export looks for them beside the program
  endif()
  add_test(NAME ui_${name} COMMAND ui_${name})
  set_tests_properties(ui_${name} PROPERTIES TIMEOUT 120
                       ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endforeach()

add_executable(window_screenshots ui/window_screenshots.cc)
target_link_libraries(window_screenshots PRIVATE tarsel_ui_test_support)
tarsel_warnings(window_screenshots)

# A node's id does not pass for a place in the tree's flat order: the file must not compile with
# the id, and must compile with a place named as one.
foreach(variant refuses_a_node_id takes_a_flat_index)
  set(definitions)
  if(variant STREQUAL refuses_a_node_id)
    set(definitions -DTARSEL_NODE_ID)
  endif()
  add_test(NAME ui_nodeAt_${variant}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${CMAKE_SOURCE_DIR}/src
                   ${definitions} ${CMAKE_CURRENT_SOURCE_DIR}/ui/node_id_as_flat_index.cc)
endforeach()
set_tests_properties(ui_nodeAt_refuses_a_node_id PROPERTIES WILL_FAIL TRUE)
