morvian_test(test_several_desks test_several_desks.cpp DB LINKS morvian_users)
target_compile_definitions(test_several_desks PRIVATE MORVIAN_EXE="$<TARGET_FILE:morvian-spa>")
add_dependencies(test_several_desks morvian-spa)
