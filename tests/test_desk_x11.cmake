# The program itself on a private X server without a window manager.
morvian_test(test_desk_x11 test_desk_x11.cpp)
target_compile_definitions(test_desk_x11 PRIVATE MORVIAN_SPA_BIN="$<TARGET_FILE:morvian-spa>")
add_dependencies(test_desk_x11 morvian-spa)
