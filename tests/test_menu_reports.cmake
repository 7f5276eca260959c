morvian_test(test_menu_reports test_menu_reports.cpp DB)
target_compile_definitions(test_menu_reports PRIVATE MORVIAN_EXE="$<TARGET_FILE:morvian-spa>")
add_dependencies(test_menu_reports morvian-spa)
