morvian_test(test_startup test_startup.cpp DB)
