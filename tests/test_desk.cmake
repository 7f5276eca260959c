morvian_test(test_desk test_desk.cpp DB)
target_link_libraries(test_desk PRIVATE morvian_desk)
