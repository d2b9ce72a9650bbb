# The command line, tarseldoc, and what it links: the project file and coverage, which every
# build has, and the include graph and the live preview where they are built (the graph is not
# built on Windows, the preview not without cpp-httplib), and the language server. Its sources name the optional ones only
# behind TARSEL_HAVE_GRAPH, TARSEL_HAVE_PREVIEW and TARSEL_HAVE_LSP, which their libraries define.
file(GLOB TARSEL_CLI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/cli/*.cc)
list(FILTER TARSEL_CLI_SOURCES EXCLUDE REGEX ".*/main\\.cc$")
add_library(tarselcli STATIC ${TARSEL_CLI_SOURCES})
target_link_libraries(tarselcli PUBLIC tarselcore tarselproject tarselcoverage tarselsearch
                      tarselsources)
# The scan's JSON model writes its values through the JSON library.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(tarselcli PRIVATE nlohmann_json::nlohmann_json)
foreach(optional tarselgraph tarselpreview tarsellsp)
  if(TARGET ${optional})
    target_link_libraries(tarselcli PUBLIC ${optional})
  endif()
endforeach()
tarsel_warnings(tarselcli)

add_executable(tarseldoc ${CMAKE_SOURCE_DIR}/src/cli/main.cc)
target_link_libraries(tarseldoc PRIVATE tarselcli)
tarsel_warnings(tarseldoc)
if(TARGET tarselgraph)
  # Graphviz's plugins live in its own folder, which the loader does not search.
  set_property(TARGET tarseldoc APPEND PROPERTY INSTALL_RPATH ${TARSEL_GRAPH_RPATH})
endif()
