morvian_test(test_branches test_branches.cpp DB)
