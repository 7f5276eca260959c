morvian_test(test_desk test_desk.cpp DB LINKS morvian_desk)
target_link_libraries(test_desk PRIVATE morvian_desk)
