morvian_test(test_headless test_headless.cpp)
target_compile_definitions(test_headless PRIVATE MORVIAN_EXE="$<TARGET_FILE:morvian-spa>")
add_dependencies(test_headless morvian-spa)
