morvian_test(test_door test_door.cpp DB LINKS morvian_members_door_services)
target_compile_definitions(test_door PRIVATE MORVIAN_EXE="$<TARGET_FILE:morvian-spa>")
add_dependencies(test_door morvian-spa)
