# The language server: its framing, lifecycle, positions and answers, driven in-process through
# string streams.
if(NOT TARGET tarsellsp)
  return()
endif()
file(GLOB TARSEL_LSP_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/lsp/*_test.cc)
add_executable(tarsel_lsp_tests ${TARSEL_LSP_TESTS} lsp/lsp_session.cc lsp/lsp_editor.cc
                                 support/temp_folder.cc)
target_include_directories(tarsel_lsp_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarsel_lsp_tests PRIVATE tarselcli GTest::gtest GTest::gtest_main)
tarsel_warnings(tarsel_lsp_tests)
gtest_discover_tests(tarsel_lsp_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# End to end with a real editor: Neovim's built-in client, headless, against the program.
find_program(TARSEL_NVIM nvim)
if(TARSEL_NVIM AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME lsp_neovim COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/lsp/neovim/run.sh ${TARSEL_NVIM}
                                   $<TARGET_FILE:tarseldoc>)
  set_tests_properties(lsp_neovim PROPERTIES TIMEOUT 120)
endif()
