# The chart program's largest load from disk against a bare read of its files.
add_executable(chart_load chart_load.cpp)
target_include_directories(chart_load PRIVATE ${PROJECT_SOURCE_DIR}/tests/chart)
target_link_libraries(chart_load PRIVATE dezecore zozicore)
set_target_properties(chart_load PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
