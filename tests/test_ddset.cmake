morvian_test(test_ddset test_ddset.cpp DB)
