morvian_test(test_mainshell test_mainshell.cpp)
