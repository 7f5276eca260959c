morvian_test(test_commandline test_commandline.cpp LINKS morvian_desk)
target_link_libraries(test_commandline PRIVATE morvian_desk)
target_compile_definitions(test_commandline PRIVATE MORVIAN_EXE="$<TARGET_FILE:morvian-spa>")
add_dependencies(test_commandline morvian-spa)
