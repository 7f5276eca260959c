morvian_test(test_mainshell test_mainshell.cpp LINKS morvian_desk)
