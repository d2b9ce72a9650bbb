# The JSON model of `scan` validated against its schema (docs/scan-model.schema.json) by a real
# validator, python3-jsonschema, and the jq line of docs/json.md checked against `coverage`
# (scripts/deps/json.txt installs both).
if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME cli.scan_json_schema
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli/scan_json_schema.py
                 $<TARGET_FILE:tarseldoc> ${CMAKE_SOURCE_DIR})
set_tests_properties(cli.scan_json_schema PROPERTIES TIMEOUT 120)
